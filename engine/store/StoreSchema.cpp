#include "engine/store/StoreSchema.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"

namespace engine {
namespace {

constexpr const char* createTable =
    "CREATE TABLE progress(key TEXT PRIMARY KEY, type TEXT NOT NULL CHECK (type IN "
    "('int','float','string')), value)";

// Steps once; throws on anything but a row or the end.
bool nextRow(SqliteConnection& connection, SqliteStatement& statement) {
    const int rc = statement.step();
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    throw SqliteFailure(rc, connection.lastMessage());
}

std::string singleText(SqliteConnection& connection, std::string_view sql) {
    SqliteStatement statement(connection.handle(), sql);
    SqliteStatement::Use use(statement);
    if (!nextRow(connection, statement)) return {};
    return std::string(statement.columnText(0));
}

void useWriteAheadLog(SqliteConnection& connection) {
    if (singleText(connection, "PRAGMA journal_mode=WAL") == "wal") {
        connection.execute("PRAGMA synchronous=NORMAL");
        return;
    }
    // Some file systems cannot share the WAL index; a rollback journal synced on every commit
    // keeps the same promise, only slower.
    Log::warning("progress store: the WAL journal is not available here; syncing every write");
    connection.execute("PRAGMA synchronous=FULL");
}

// Key text as a log line can show it: bytes outside printable ASCII as \xNN, at most 40 of them.
std::string printableKey(std::string_view key) {
    std::string out;
    for (unsigned char c : key.substr(0, 40)) {
        if (c >= 0x20 && c < 0x7f) {
            out += static_cast<char>(c);
        } else {
            static const char hex[] = "0123456789abcdef";
            out += "\\x";
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    if (key.size() > 40) out += "...";
    return out;
}

// The store writes only rows that read back as their type says; anything else came from outside
// the game (a hand edit, damage the integrity check cannot see), and reading it would give a
// default or a value the file does not hold. Such a file is not a store, so it is kept aside
// whole rather than having the row's value replaced by the game's next write.
std::optional<std::string> checkRows(SqliteConnection& connection) {
    SqliteStatement rows(
        connection.handle(),
        "SELECT quote(key), type, typeof(value) FROM progress WHERE typeof(key) <> 'text' OR NOT ("
        "(type = 'int' AND typeof(value) = 'integer' AND value BETWEEN -2147483648 AND 2147483647)"
        " OR (type = 'float' AND typeof(value) IN ('real', 'integer') AND "
        "value BETWEEN -3.4028234663852886e38 AND 3.4028234663852886e38)"
        " OR (type = 'string' AND typeof(value) = 'text')) LIMIT 1");
    SqliteStatement::Use use(rows);
    if (!nextRow(connection, rows)) return std::nullopt;
    const std::string key = printableKey(rows.columnText(0));
    const std::string_view type = rows.columnText(1);
    const std::string_view stored = rows.columnText(2);
    if (!key.starts_with('\''))
        return "its progress table holds a key that is not text (" + key + ")";
    if (type != "int" && type != "float" && type != "string")
        return "its row " + key + " has the type '" + printableKey(type) + "'";
    const bool number = stored == "integer" || (stored == "real" && type == "float");
    if (type != "string" && number)
        return "its row " + key + " of type " + std::string(type) + " holds a number out of range";
    return "its row " + key + " of type " + std::string(type) + " holds a value of SQLite type " +
           std::string(stored);
}

enum class SchemaState { Empty, Valid };

// Reads only; a file that is not a store must reach the quarantine unchanged.
std::optional<std::string> checkSchema(SqliteConnection& connection, SchemaState& state) {
    SqliteStatement objects(connection.handle(),
                            "SELECT type, name, sql FROM sqlite_schema WHERE substr(name, 1, 7) <> "
                            "'sqlite_'");
    bool empty = true;
    bool hasProgressTable = false;
    bool exactTable = false;
    {
        SqliteStatement::Use use(objects);
        while (nextRow(connection, objects)) {
            empty = false;
            if (objects.columnText(0) == "table" && objects.columnText(1) == "progress") {
                hasProgressTable = true;
                // The table as the store made it: a missing CHECK, another collation or
                // "WITHOUT ROWID" all show in its text, which the store has never changed.
                exactTable = objects.columnText(2) == createTable;
            } else {
                return "it holds a " + std::string(objects.columnText(0)) + " '" +
                       std::string(objects.columnText(1)) + "' that a store does not have";
            }
        }
    }
    state = empty ? SchemaState::Empty : SchemaState::Valid;
    if (empty) return std::nullopt;
    if (!hasProgressTable) return "it has no progress table";
    if (!exactTable) return "its progress table is not the one a store makes";
    return checkRows(connection);
}

bool saysFileIsBroken(const SqliteFailure& failure) {
    return failure.primaryCode() == SQLITE_NOTADB || failure.primaryCode() == SQLITE_CORRUPT;
}

// Failures that say nothing about what the file holds: the file may be sound, so it must not
// be moved aside for them.
bool isAboutTheSurroundings(const SqliteFailure& failure) {
    switch (failure.primaryCode()) {
        case SQLITE_PERM:
        case SQLITE_ABORT:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_READONLY:
        case SQLITE_INTERRUPT:
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_PROTOCOL:
        case SQLITE_NOLFS:
        case SQLITE_AUTH:
            return true;
        default:
            return false;
    }
}

// Reads only: the full integrity check (it also finds index entries missing for table rows,
// which the quick check does not, and after which a read would silently miss a key) and the
// exact schema.
std::optional<std::string> checkStoreContent(SqliteConnection& connection, SchemaState& state) {
    const std::string integrity = singleText(connection, "PRAGMA integrity_check(1)");
    if (integrity != "ok") return "its integrity check failed: " + integrity;
    return checkSchema(connection, state);
}

// "is a directory, not a file" when something other than a regular file sits at `path`.
std::optional<std::string> fileKindProblem(const std::filesystem::path& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) return std::nullopt;  // absent
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "is a directory, not a file";
    if (S_ISFIFO(info.st_mode)) return "is a named pipe (FIFO), not a regular file";
    if (S_ISSOCK(info.st_mode)) return "is a socket, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "is a device, not a regular file";
    return "is not a regular file";
}

}  // namespace

std::optional<std::string> checkStoreFileKind(const std::filesystem::path& file) {
    if (auto kind = fileKindProblem(file)) return "it " + *kind;
    for (const char* suffix : storeJournalSuffixes) {
        std::filesystem::path journal = file;
        journal += suffix;
        if (auto kind = fileKindProblem(journal)) {
            return "its journal '" + journal.string() + "' " + *kind;
        }
    }
    return std::nullopt;
}

std::optional<std::string> checkStoreFileHeader(const std::filesystem::path& file) {
    constexpr std::string_view header{"SQLite format 3\0", 16};
    // Non-blocking, so a FIFO put there after the kind check cannot hang the open.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;  // absent, or unreadable: opening reports that
    // The header string, then the page size and the file format's write and read versions.
    std::array<char, 20> start{};
    struct stat info {};
    ssize_t got = 0;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        got = ::pread(descriptor, start.data(), start.size(), 0);
    }
    ::close(descriptor);
    if (!S_ISREG(info.st_mode) || got < 0) return std::nullopt;  // the kind check reports it
    if (got == 0) return std::nullopt;
    const auto length = static_cast<std::size_t>(got);
    if (length < header.size() || std::string_view(start.data(), header.size()) != header) {
        return "it does not start with the SQLite header";
    }
    // A write version SQLite does not know opens the file read-only: every write of the game
    // would fail while the file looked sound.
    if (length == start.size() && (start[18] < 1 || start[18] > 2)) {
        return "its header names file format write version " +
               std::to_string(static_cast<unsigned char>(start[18]));
    }
    return std::nullopt;
}

std::optional<std::string> prepareStoreSchema(SqliteConnection& connection) {
    try {
        sqlite3_busy_timeout(connection.handle(), 250);
        // SQLite opens a file it may not write read-only, and every write would then fail.
        if (sqlite3_db_readonly(connection.handle(), "main") == 1)
            throw SqliteFailure(SQLITE_READONLY, "it may not be written (its permissions)");
        // Closing a WAL file checkpoints it into the main file and deletes the WAL: a file that
        // fails its checks must reach the quarantine as it was, so that waits until it passed.
        sqlite3_db_config(connection.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
        // The store is this process's alone: holding the file lock for the connection's life
        // keeps the WAL index in memory and saves the shared-memory locking on every read and
        // write (several microseconds each). A second game process gets a clear "locked" error.
        connection.execute("PRAGMA locking_mode=EXCLUSIVE");
        SchemaState state = SchemaState::Empty;
        try {
            if (auto invalid = checkStoreContent(connection, state)) return invalid;
        } catch (const SqliteFailure& failure) {
            // While only reading, any answer but a lock or an I/O failure says the file is not
            // a usable store (a header SQLite does not support gives a plain error, say).
            if (isAboutTheSurroundings(failure)) throw;
            return "SQLite says: " + std::string(failure.what());
        }
        sqlite3_db_config(connection.handle(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
        useWriteAheadLog(connection);
        if (state == SchemaState::Empty) connection.execute(createTable);
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        if (saysFileIsBroken(failure)) return "SQLite says: " + std::string(failure.what());
        throw;
    }
}

}  // namespace engine
