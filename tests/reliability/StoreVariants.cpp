/*
 * Makes damaged, foreign and oddly placed copies of a progress database, to be laid out in a
 * directory one at a time. Three base stores are written through the real store class first: one
 * closed normally, one whose writer exits without closing it, and a large one. From these a
 * generator derives fixed kinds of damage, then random damage drawn from a seed, and the lists are
 * interleaved up to the wanted count. A variant holds either its own bytes or a pointer to a
 * base's bytes plus a list of edits, applied only when the variant is placed. The base stores must
 * therefore outlive the variants and must not be changed or moved meanwhile.
 */
#include "tests/reliability/StoreVariants.h"

#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

#include "engine/store/ProgressStore.h"
#include "game/progress/ProgressKeys.h"

namespace reliability {
namespace {

namespace fs = std::filesystem;
namespace k = game::keys;

// A WAL is one file header followed by frames, each a frame header and one page. With pages of
// 4096 bytes the frames start at 32, 4152, 8272 and so on, which is the stepping the loops below
// rely on.
constexpr std::size_t walHeaderBytes = 32;
constexpr std::size_t walFrameHeaderBytes = 24;

// What a player's store holds after a while: every kind of key the game writes.
void writeGameKeys(engine::ProgressStore& store, float balance) {
    // The balance is the only value that differs from call to call, so it tells which write a
    // store read back later came from.
    store.setFloat(k::TotalScore, balance);
    store.setFloat(k::BestScore, 912.0f);
    for (int car : {0, 1, 3, 4}) store.setInt(k::Car(car), 1);
    for (int n = 1; n <= 8; ++n) store.setInt(k::Color(n), n % 3 == 0 ? 2 : 1);
    for (int n : {2, 5}) store.setInt(k::GlassColor(n), 1);
    for (int p = 0; p < 4; ++p) store.setInt(k::Level(p), 1);
    store.setInt(k::CurrentCar, 3);
    store.setInt(k::Propertiespanel, 3);
    store.setInt(k::CurrentLevel, 2);
    store.setInt(k::ColorChange, 5);
    store.setInt(k::Audio, 1);
    store.setInt(k::Music, 0);
    store.setInt(k::QualitySettings, 2);
    store.setFloat(k::Sensitivity, 0.75f);
    store.setInt(k::Controls, 1);
    store.setInt(k::Wheel, 2);
    store.setString(k::Tutorial, k::TutorialMarker);
    store.setString(k::StartCount, k::StartCountMarker);
    store.setString(k::CountingPlay, k::CountingPlayMarker);
}

// Reads the page size from bytes 16 and 17 of the database header, high byte first: 0x10 0x00
// gives 4096. The value 1 stands for 65536, which does not fit in two bytes. The casts keep a byte
// of 0x80 or more from being sign-extended. Content too short to hold the field counts as having
// pages of 4096.
std::size_t pageSize(const std::string& store) {
    if (store.size() < 18) return 4096;
    const std::size_t size =
        (static_cast<unsigned char>(store[16]) << 8) | static_cast<unsigned char>(store[17]);
    return size == 1 ? 65536 : size;
}

// Opens the file, creating it if absent, runs all the statements and closes it again, so the
// caller can read the finished bytes from disk. A failing statement throws with SQLite's message
// and the SQL.
void runSql(const fs::path& file, const std::string& sql, bool keepWal = false) {
    sqlite3* db = nullptr;
    if (sqlite3_open(file.c_str(), &db) != SQLITE_OK)
        throw std::runtime_error("cannot open " + file.string());
    // Closing the last connection normally copies the WAL into the database and deletes it. This
    // setting turns that off, so that the -wal file is still there for the caller to read.
    if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    char* error = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        // The message belongs to SQLite, so it is copied before being freed, and the connection is
        // closed before the throw.
        const std::string message = error ? error : "?";
        sqlite3_free(error);
        sqlite3_close(db);
        throw std::runtime_error("variant SQL failed: " + message + " in: " + sql);
    }
    sqlite3_close(db);
}

FileContent ownBytes(std::string bytes) {
    FileContent content;
    content.own = std::move(bytes);
    return content;
}

// Keeps only the address of the string, so many variants of a large store cost little more than
// their edits. The string must stay where it is for as long as the content is used.
FileContent baseFile(const std::string& bytes) {
    FileContent content;
    content.base = &bytes;
    return content;
}

// The new length travels in the edit's position field; the length and bytes fields play no part in
// a truncation.
ByteEdit truncation(std::size_t length) {
    return {ByteEdit::Kind::Truncate, length, 0, {}};
}

// The mask covers one byte: 0xff inverts all of it, 1u << 3 only bit 3.
ByteEdit flip(std::size_t at, unsigned mask) {
    return {ByteEdit::Kind::Xor, at, 1, std::string(1, static_cast<char>(mask))};
}

// The run may reach past the end of the file; it is clipped when the edit is applied.
ByteEdit zeros(std::size_t at, std::size_t length) {
    return {ByteEdit::Kind::Fill, at, length, std::string(1, '\0')};
}

// Builds the variants from the base stores. All random choices come from one generator, and the
// fixed kinds draw from it too, for their random journals. The same seed thus gives the same
// variants only while the calls and their draws keep their order.
class Maker {
public:
    Maker(const std::vector<BaseStore>& bases, fs::path scratch, std::uint64_t seed)
        : bases_(bases), scratch_(std::move(scratch)), random_(seed) {
        fs::create_directories(scratch_);
    }

    // Every kind, each a list of its own.
    std::vector<std::vector<StoreVariant>> fixedKinds() {
        // The order here is also the order in which the kinds take turns in the final list.
        std::vector<std::vector<StoreVariant>> kinds;
        kinds.push_back(truncatedAtPages());
        kinds.push_back(zeroedPages());
        kinds.push_back(headerBytes());
        kinds.push_back(emptyFiles());
        kinds.push_back(foreignDatabases());
        kinds.push_back(otherSchemas());
        kinds.push_back(typeTags());
        kinds.push_back(valueTypes());
        kinds.push_back(staleJournals());
        kinds.push_back(oddEntries());
        return kinds;
    }

    // Each variant is an untouched base with one sort of damage, in either its store or its WAL.
    // The kind and detail are filled in by the case chosen.
    std::vector<StoreVariant> randomDamage(std::size_t count) {
        std::vector<StoreVariant> list;
        for (std::size_t i = 0; i < count; ++i) {
            const BaseStore& base = bases_[pick(bases_.size())];
            // A base without a WAL always has its store damaged, and no number is drawn for the
            // choice. Otherwise the WAL is hit one time in three.
            const bool inWal = !base.wal.empty() && pick(3) == 0;
            const std::size_t size = (inWal ? base.wal : base.store).size();
            StoreVariant v = from(base, "", "");
            // The WAL content can be dereferenced here because a base with a non-empty WAL always
            // gets one from from().
            FileContent& file = *(inWal ? v.wal : v.store);
            const std::string where = base.name + (inWal ? " WAL" : "");
            switch (pick(4)) {
                case 0: {
                    // Three times in four only one or two bits are flipped; otherwise between 1
                    // and 16.
                    const std::size_t bits = pick(4) == 0 ? 1 + pick(16) : 1 + pick(2);
                    for (std::size_t b = 0; b < bits; ++b)
                        file.edits.push_back(flip(pick(size), 1u << pick(8)));
                    v.kind = "bit flips";
                    v.detail = where + ", " + std::to_string(bits) + " bits";
                    break;
                }
                case 1: {
                    // The length drawn is below the file's size, so at least one byte is lost from
                    // a file that has any; it can be 0, which leaves an empty file.
                    const std::size_t length = pick(size);
                    file.edits.push_back(truncation(length));
                    v.kind = "truncated at random";
                    v.detail = where + " to " + std::to_string(length) + " bytes";
                    break;
                }
                case 2: {
                    const std::size_t at = pick(size);
                    // Between one byte and a whole page of the store, starting anywhere, so the
                    // run can straddle two pages.
                    const std::size_t length = 1 + pick(pageSize(base.store));
                    file.edits.push_back(zeros(at, length));
                    v.kind = "zeroed run";
                    v.detail =
                        where + ", " + std::to_string(length) + " bytes at " + std::to_string(at);
                    break;
                }
                default: {
                    const std::size_t at = pick(size);
                    std::string bytes(1 + pick(64), '\0');
                    for (char& c : bytes) c = static_cast<char>(pick(256));
                    v.kind = "random bytes";
                    v.detail = where + ", " + std::to_string(bytes.size()) + " bytes at " +
                               std::to_string(at);
                    file.edits.push_back({ByteEdit::Kind::Write, at, bytes.size(), bytes});
                    break;
                }
            }
            list.push_back(std::move(v));
        }
        return list;
    }

private:
    // Gives an even choice from 0 to n - 1. Zero is handled apart because n - 1 would wrap round
    // to the largest value and the result would be an arbitrary index.
    std::size_t pick(std::size_t n) {
        return n == 0 ? 0 : std::uniform_int_distribution<std::size_t>(0, n - 1)(random_);
    }

    // Starts a variant as an exact copy of a base, by reference. Its WAL is left unset, rather
    // than empty, when the base has none, so no -wal file is written for it.
    static StoreVariant from(const BaseStore& base, std::string kind, std::string detail) {
        StoreVariant v;
        v.kind = std::move(kind);
        v.detail = std::move(detail);
        v.store = baseFile(base.store);
        if (!base.wal.empty()) v.wal = baseFile(base.wal);
        return v;
    }

    // Relies on the closed store being the first base, which is the order makeBaseStores keeps;
    // the list must not be empty.
    const BaseStore& closed() const { return bases_.front(); }
    // The first base that was left with a WAL. If there is none, the first base stands in, and its
    // WAL is empty.
    const BaseStore& withWal() const {
        for (const BaseStore& base : bases_)
            if (!base.wal.empty()) return base;
        return bases_.front();
    }

    // Cuts each store to every whole number of pages short of its full length: a store of three
    // pages gives cuts to 0, 1 and 2 pages.
    std::vector<StoreVariant> truncatedAtPages() {
        std::vector<StoreVariant> list;
        for (const BaseStore& base : bases_) {
            const std::size_t page = pageSize(base.store);
            for (std::size_t length = 0; length < base.store.size(); length += page) {
                StoreVariant v =
                    from(base, "truncated at a page boundary",
                         base.name + " to " + std::to_string(length / page) + " pages");
                v.store->edits.push_back(truncation(length));
                list.push_back(std::move(v));
            }
            if (base.wal.empty()) continue;
            for (std::size_t length = 0; length < base.wal.size();
                 length = length == 0 ? walHeaderBytes : length + walFrameHeaderBytes + page) {
                StoreVariant v = from(base, "truncated at a page boundary",
                                      base.name + " WAL to " + std::to_string(length) + " bytes");
                v.wal->edits.push_back(truncation(length));
                list.push_back(std::move(v));
            }
        }
        return list;
    }

    // Clears one page at a time, numbering pages from 1 as SQLite does. In the WAL a frame is
    // cleared together with its frame header, while the file header before the first frame stays
    // as it was. An empty WAL gives no turns of the inner loop.
    std::vector<StoreVariant> zeroedPages() {
        std::vector<StoreVariant> list;
        for (const BaseStore& base : bases_) {
            const std::size_t page = pageSize(base.store);
            for (std::size_t at = 0; at < base.store.size(); at += page) {
                StoreVariant v =
                    from(base, "zeroed page", base.name + " page " + std::to_string(at / page + 1));
                v.store->edits.push_back(zeros(at, page));
                list.push_back(std::move(v));
            }
            for (std::size_t at = walHeaderBytes; at < base.wal.size();
                 at += walFrameHeaderBytes + page) {
                StoreVariant v =
                    from(base, "zeroed page", base.name + " WAL frame at " + std::to_string(at));
                v.wal->edits.push_back(zeros(at, walFrameHeaderBytes + page));
                list.push_back(std::move(v));
            }
        }
        return list;
    }

    // The database header is the first 100 bytes; the WAL's the first 32.
    std::vector<StoreVariant> headerBytes() {
        std::vector<StoreVariant> list;
        for (const BaseStore& base : bases_) {
            for (std::size_t at = 0; at < 100 && at < base.store.size(); ++at) {
                // One variant inverts the whole byte and one changes only its lowest bit: 0x10
                // becomes 0xef or 0x11. The second gives values close to the valid one. WAL header
                // bytes are only inverted.
                for (const unsigned mask : {0xffu, 0x01u}) {
                    StoreVariant v = from(
                        base, "header byte",
                        base.name + " byte " + std::to_string(at) + " ^ " + std::to_string(mask));
                    v.store->edits.push_back(flip(at, mask));
                    list.push_back(std::move(v));
                }
            }
            for (std::size_t at = 0; at < walHeaderBytes && at < base.wal.size(); ++at) {
                StoreVariant v =
                    from(base, "header byte", base.name + " WAL byte " + std::to_string(at));
                v.wal->edits.push_back(flip(at, 0xff));
                list.push_back(std::move(v));
            }
        }
        return list;
    }

    std::vector<StoreVariant> emptyFiles() {
        StoreVariant empty;
        empty.kind = "empty file";
        empty.detail = "progress.db of 0 bytes";
        empty.store = ownBytes("");
        StoreVariant emptyWithWal = empty;
        emptyWithWal.detail = "progress.db of 0 bytes beside a WAL";
        emptyWithWal.wal = baseFile(withWal().wal);
        // The store content stays unset here, so no progress.db is written at all, unlike the two
        // variants above, which write one of zero length.
        StoreVariant walOnly;
        walOnly.kind = "empty file";
        walOnly.detail = "no progress.db, a WAL left";
        walOnly.wal = baseFile(withWal().wal);
        return {empty, emptyWithWal, walOnly};
    }

    // Builds a database by SQL: on a copy of the closed store, or from nothing.
    StoreVariant bySql(const std::string& kind, const std::string& sql, bool onStore,
                       bool keepWal = false) {
        // Every database is made under the same name, so whatever the last one left must go first:
        // SQLite would take an old -wal or -journal for part of the new database.
        const fs::path file = scratch_ / "made.db";
        for (const char* suffix : {"", "-wal", "-shm", "-journal"})
            fs::remove(file.string() + suffix);
        if (onStore) writeBytes(file, closed().store);
        runSql(file, sql, keepWal);
        StoreVariant v;
        v.kind = kind;
        v.detail = sql.substr(0, 120);
        // The bytes are read into the variant itself, because the next call overwrites the file. A
        // WAL is there to read when keepWal held back the cleanup on closing.
        v.store = ownBytes(readBytes(file));
        if (fs::exists(file.string() + "-wal")) v.wal = ownBytes(readBytes(file.string() + "-wal"));
        return v;
    }

    std::vector<StoreVariant> foreignDatabases() {
        // Used where the table has the expected name and columns but the file around it differs.
        // The value column has no declared type, so SQLite keeps each value in the type it was
        // given.
        const std::string storeTable =
            "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
            "('int','float','string')), value);";
        std::vector<StoreVariant> list = {
            bySql("foreign database",
                  "CREATE TABLE scores(name TEXT, points REAL); INSERT INTO scores VALUES "
                  "('lap', 61.5), ('drift', 1200)",
                  false),
            bySql("foreign database",
                  "PRAGMA page_size = 512; CREATE TABLE x(y); DROP TABLE x; VACUUM", false),
            bySql("foreign database",
                  "PRAGMA encoding = 'UTF-16le';" + storeTable +
                      "INSERT INTO progress VALUES ('TotalScore_', 'float', 777.0), ('Car2', "
                      "'int', 1), ('tutorial', 'string', 'show')",
                  false),
            bySql("foreign database",
                  "PRAGMA auto_vacuum = FULL;" + storeTable +
                      "INSERT INTO progress VALUES ('TotalScore_', 'float', 5.0)",
                  false),
            bySql("foreign database",
                  "PRAGMA journal_mode = WAL; CREATE TABLE events(at, what); INSERT INTO events "
                  "VALUES (1, 'start')",
                  false, true),
        };
        StoreVariant text;
        text.kind = "foreign database";
        text.detail = "the analytics log in its place";
        text.store = ownBytes("{\"event\":\"level_start\",\"level\":3,\"time\":12.5}\n");
        list.push_back(text);
        return list;
    }

    // Each change runs alone on a fresh copy of the closed store. Some add something beside the
    // table, some rename or drop what is there, and some rebuild the table through p2, since
    // SQLite cannot alter a CHECK, a collation or the use of a rowid in place.
    std::vector<StoreVariant> otherSchemas() {
        const char* changes[] = {
            "ALTER TABLE progress ADD COLUMN extra",
            "CREATE INDEX byValue ON progress(value)",
            "CREATE VIEW everything AS SELECT * FROM progress",
            "CREATE TRIGGER noDeletes BEFORE DELETE ON progress BEGIN SELECT 1; END",
            "CREATE TABLE spare(x)",
            "ALTER TABLE progress RENAME TO progress_old",
            "ALTER TABLE progress RENAME COLUMN value TO amount",
            "CREATE TABLE p2(key TEXT PRIMARY KEY, type TEXT NOT NULL, value); INSERT INTO p2 "
            "SELECT * FROM progress; DROP TABLE progress; ALTER TABLE p2 RENAME TO progress",
            "CREATE TABLE p2(key TEXT PRIMARY KEY COLLATE NOCASE, type TEXT NOT NULL CHECK (type "
            "IN ('int','float','string')), value); INSERT INTO p2 SELECT * FROM progress; DROP "
            "TABLE progress; ALTER TABLE p2 RENAME TO progress",
            "CREATE TABLE p2(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
            "('int','float','string')), value) WITHOUT ROWID; INSERT INTO p2 SELECT * FROM "
            "progress; DROP TABLE progress; ALTER TABLE p2 RENAME TO progress",
            "DROP TABLE progress",
        };
        std::vector<StoreVariant> list;
        for (const char* sql : changes) list.push_back(bySql("other schema", sql, true));
        return list;
    }

    std::vector<StoreVariant> typeTags() {
        std::vector<StoreVariant> list;
        // None of these tags is one of the three the CHECK in the table text above allows, so
        // checking is switched off for the update. Some differ from a valid tag only in case or by
        // a trailing space.
        for (const char* tag : {"bool", "INT", "", "Float", "int "}) {
            list.push_back(bySql("type tag",
                                 std::string("PRAGMA ignore_check_constraints = ON; UPDATE "
                                             "progress SET type = '") +
                                     tag + "' WHERE key = 'Car1'",
                                 true));
        }
        // These three tags are valid in themselves but do not suit the value stored in the row, so
        // the constraint need not be switched off.
        list.push_back(bySql(
            "type tag", "UPDATE progress SET type = 'string' WHERE key = 'TotalScore_'", true));
        list.push_back(
            bySql("type tag", "UPDATE progress SET type = 'float' WHERE key = 'tutorial'", true));
        list.push_back(
            bySql("type tag", "UPDATE progress SET type = 'int' WHERE key = 'Sensitivity'", true));
        return list;
    }

    // Every row of the closed store with a value of each wrong SQLite type.
    std::vector<StoreVariant> valueTypes() {
        std::vector<std::pair<std::string, std::string>> rows;  // key, type
        {
            const fs::path file = scratch_ / "rows.db";
            writeBytes(file, closed().store);
            sqlite3* db = nullptr;
            sqlite3_open(file.c_str(), &db);
            sqlite3_stmt* query = nullptr;
            sqlite3_prepare_v2(db, "SELECT key, type FROM progress", -1, &query, nullptr);
            while (sqlite3_step(query) == SQLITE_ROW) {
                // SQLite's text pointers last only until the next step, so both columns are copied
                // into strings at once.
                rows.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                                  reinterpret_cast<const char*>(sqlite3_column_text(query, 1)));
            }
            sqlite3_finalize(query);
            sqlite3_close(db);
            fs::remove(file);
        }
        std::vector<StoreVariant> list;
        for (const auto& [key, type] : rows) {
            // NULL and a blob are wrong for every type. The others suit the row's tag less
            // plainly: 8589934592 is 2^33 and does not fit in 32 bits, 1e39 is beyond the largest
            // float of about 3.4e38, and -9e999 overflows a double to minus infinity.
            std::vector<std::string> values = {"NULL", "x'00ff'"};
            if (type == "int") values.insert(values.end(), {"'1'", "1.5", "8589934592"});
            if (type == "float") values.insert(values.end(), {"'12345'", "1e39", "-9e999"});
            if (type == "string") values.insert(values.end(), {"7", "2.5"});
            for (const std::string& value : values) {
                // The key goes between the quotes as it stands, so this depends on keys without a
                // single quote in them.
                list.push_back(bySql(
                    "value of the wrong SQLite type",
                    "UPDATE progress SET value = " + value + " WHERE key = '" + key + "'", true));
            }
        }
        return list;
    }

    // Draws once per byte from the shared generator, so changing a count here also changes the
    // random damage made afterwards for the same seed.
    std::string randomBytes(std::size_t count) {
        std::string bytes(count, '\0');
        for (char& c : bytes) c = static_cast<char>(pick(256));
        return bytes;
    }

    std::vector<StoreVariant> staleJournals() {
        std::vector<StoreVariant> list;
        const BaseStore& killed = withWal();
        StoreVariant otherGeneration =
            from(closed(), "stale journal", "the killed store's WAL beside the closed store");
        otherGeneration.wal = baseFile(killed.wal);
        list.push_back(otherGeneration);
        StoreVariant garbage = from(closed(), "stale journal", "a WAL of random bytes");
        garbage.wal = ownBytes(randomBytes(8192));
        list.push_back(garbage);
        // The cut takes away all the frames, and with them the writes that had not yet reached the
        // killed store's main file.
        StoreVariant headerOnly = from(killed, "stale journal", "a WAL of its header alone");
        headerOnly.wal->edits.push_back(truncation(walHeaderBytes));
        list.push_back(headerOnly);
        StoreVariant foreign = from(closed(), "stale journal", "another database's WAL");
        // Only the WAL of this new database is kept. It has to be made with keepWal, or closing
        // the database would delete the very file wanted here.
        foreign.wal =
            bySql("", "PRAGMA journal_mode = WAL; CREATE TABLE t(x); INSERT INTO t VALUES (1)",
                  false, true)
                .wal;
        list.push_back(foreign);
        StoreVariant journal =
            from(closed(), "stale journal", "a rollback journal of random bytes");
        journal.journal = ownBytes(randomBytes(4096));
        list.push_back(journal);
        // Header bytes 18 and 19 at 1: a rollback-journal file, which does read a hot journal.
        StoreVariant legacy = journal;
        legacy.detail = "a rollback journal beside a store in rollback mode";
        legacy.store->edits.push_back({ByteEdit::Kind::Write, 18, 2, std::string("\x01\x01")});
        list.push_back(legacy);
        return list;
    }

    std::vector<StoreVariant> oddEntries() {
        std::vector<StoreVariant> list;
        const std::pair<OddEntry, const char*> entries[] = {
            {OddEntry::StoreDirectory, "a directory in the place of progress.db"},
            {OddEntry::StoreFifo, "a FIFO in the place of progress.db"},
            {OddEntry::WalDirectory, "a directory in the place of its WAL"},
            {OddEntry::WalFifo, "a FIFO in the place of its WAL"},
            {OddEntry::JournalFifo, "a FIFO in the place of its rollback journal"},
        };
        for (const auto& [entry, detail] : entries) {
            StoreVariant v = from(closed(), "directory or FIFO", detail);
            // A directory or FIFO that takes the store's own name leaves no room for its content,
            // so that is dropped. For the WAL and journal entries the closed store stays in place
            // beside them.
            if (entry == OddEntry::StoreDirectory || entry == OddEntry::StoreFifo) v.store.reset();
            v.odd = entry;
            list.push_back(std::move(v));
        }
        return list;
    }

    // Held by reference, and the variants point into the same strings, so the list must outlive
    // both.
    const std::vector<BaseStore>& bases_;
    fs::path scratch_;
    std::mt19937_64 random_;
};

}  // namespace

// Applies the edits in order to a fresh copy, each seeing the result of the one before. No edit
// makes the file longer: positions at or past the current end have no effect, so bytes cut off by
// a truncation are not brought back by a later write.
std::string FileContent::bytes() const {
    std::string out = base ? *base : own;
    for (const ByteEdit& edit : edits) {
        switch (edit.kind) {
            case ByteEdit::Kind::Truncate:
                out.resize(std::min(out.size(), edit.at));
                break;
            case ByteEdit::Kind::Xor:
                if (edit.at < out.size())
                    out[edit.at] = static_cast<char>(out[edit.at] ^ edit.bytes[0]);
                break;
            case ByteEdit::Kind::Fill:
                // Zeroing 200 bytes from 4000 in a file of 4096 clears 4000 to 4095 and stops
                // there.
                for (std::size_t i = edit.at; i < std::min(out.size(), edit.at + edit.length); ++i)
                    out[i] = edit.bytes[0];
                break;
            case ByteEdit::Kind::Write:
                for (std::size_t i = 0; i < edit.bytes.size() && edit.at + i < out.size(); ++i)
                    out[edit.at + i] = edit.bytes[i];
                break;
        }
    }
    return out;
}

// A file that cannot be opened reads as an empty string, so callers that must tell absent from
// empty check for existence themselves.
std::string readBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const fs::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + file.string());
}

// Makes the bases in a fixed order, the closed store first, since the generator takes the first as
// its plain starting point.
std::vector<BaseStore> makeBaseStores(const fs::path& scratch) {
    std::vector<BaseStore> bases;
    // Reads the files as they lie on disk, so it may run only once the writer is gone. The WAL
    // stays empty when there is no -wal file.
    const auto take = [&](const std::string& name, const fs::path& directory) {
        BaseStore base{name, readBytes(directory / "progress.db"), {}};
        if (fs::exists(directory / "progress.db-wal"))
            base.wal = readBytes(directory / "progress.db-wal");
        bases.push_back(std::move(base));
    };

    const fs::path closed = scratch / "closed";
    {
        // The inner block destroys the store, and so closes it, before its files are read.
        engine::ProgressStore store(closed);
        writeGameKeys(store, 12345.5f);
    }
    take("closed store", closed);

    // Killed after its last writes: they are in the WAL only.
    const fs::path killed = scratch / "killed";
    // The writer runs in a child process so that it can end without the store's destructor: _exit
    // skips destructors and exit handlers, and the database is never closed.
    const pid_t child = fork();
    if (child == 0) {
        engine::ProgressStore store(killed);
        writeGameKeys(store, 8000.0f);
        // Writes made before and after this call carry different balances, 8000 and 9100, so the
        // two states can be told apart.
        store.save();
        writeGameKeys(store, 9100.0f);
        for (int i = 0; i < 40; ++i) store.setInt("Extra" + std::to_string(i), i);
        _exit(0);
    }
    int status = 0;
    waitpid(child, &status, 0);
    // A child ended by a signal may have stopped at any point of its writing, so its store is not
    // taken as a base.
    if (!WIFEXITED(status)) throw std::runtime_error("the killed store's writer failed");
    take("killed store", killed);

    const fs::path large = scratch / "large";
    {
        engine::ProgressStore store(large);
        writeGameKeys(store, 250000.0f);
        // Spreads the store over many pages, with the three types in turn. String lengths run from
        // 0 to 39: entry 2 holds two characters, entry 80 an empty string.
        for (int i = 0; i < 3000; ++i) {
            const std::string key = "Extra" + std::to_string(i);
            if (i % 3 == 0) store.setInt(key, i);
            if (i % 3 == 1) store.setFloat(key, static_cast<float>(i) / 7);
            if (i % 3 == 2)
                store.setString(key, std::string(static_cast<std::size_t>(i % 40), 'v'));
        }
    }
    take("large store", large);
    return bases;
}

// Returns exactly count variants. The random list is made long enough to fill whatever the fixed
// kinds leave open.
std::vector<StoreVariant> makeStoreVariants(const std::vector<BaseStore>& bases,
                                            const fs::path& scratch, std::uint64_t seed,
                                            std::size_t count) {
    Maker maker(bases, scratch, seed);
    std::vector<std::vector<StoreVariant>> kinds = maker.fixedKinds();
    std::size_t fixed = 0;
    for (const auto& kind : kinds) fixed += kind.size();
    // Random damage gets at least a quarter of count even when the fixed kinds would suffice. With
    // 300 fixed variants, a count of 1000 makes 700 random ones and a count of 200 makes 50. The
    // comparison comes before the subtraction because the sizes are unsigned and would wrap.
    kinds.push_back(maker.randomDamage(std::max(count > fixed ? count - fixed : 0, count / 4)));

    // One of each kind in turn, so a short run tries every kind.
    std::vector<StoreVariant> variants;
    for (std::size_t round = 0; variants.size() < count; ++round) {
        bool any = false;
        for (auto& kind : kinds) {
            // A list that has run out is passed over while longer ones go on, and a full result
            // stops the round partway.
            if (round >= kind.size() || variants.size() == count) continue;
            variants.push_back(std::move(kind[round]));
            any = true;
        }
        if (!any) break;
    }
    return variants;
}

// Writes the variant's files, then puts any odd entry in place. Files the variant lacks are not
// removed, so the directory must exist and hold no earlier store files.
void placeVariant(const StoreVariant& variant, const fs::path& directory) {
    const fs::path store = directory / "progress.db";
    if (variant.store) writeBytes(store, variant.store->bytes());
    if (variant.wal) writeBytes(directory / "progress.db-wal", variant.wal->bytes());
    if (variant.journal) writeBytes(directory / "progress.db-journal", variant.journal->bytes());
    const auto fifo = [](const fs::path& path) {
        // mkfifo fails if the name is taken, which is why the WAL cases remove the file first;
        // removing one that is not there is no error.
        if (mkfifo(path.c_str(), 0600) != 0) throw std::runtime_error("mkfifo failed");
    };
    switch (variant.odd) {
        case OddEntry::None:
            break;
        case OddEntry::StoreDirectory:
            fs::create_directory(store);
            break;
        case OddEntry::StoreFifo:
            fifo(store);
            break;
        case OddEntry::WalDirectory:
            fs::remove(directory / "progress.db-wal");
            fs::create_directory(directory / "progress.db-wal");
            break;
        case OddEntry::WalFifo:
            fs::remove(directory / "progress.db-wal");
            fifo(directory / "progress.db-wal");
            break;
        case OddEntry::JournalFifo:
            fifo(directory / "progress.db-journal");
            break;
    }
}

}  // namespace reliability
