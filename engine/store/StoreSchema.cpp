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

struct ExpectedColumn {
    std::string_view name;
    std::string_view type;
    bool notNull;
    bool primaryKey;
};

constexpr ExpectedColumn expectedColumns[] = {
    {"key", "TEXT", false, true},
    {"type", "TEXT", true, false},
    {"value", "", false, false},
};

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

std::optional<std::string> checkProgressTable(SqliteConnection& connection) {
    SqliteStatement columns(connection.handle(), "PRAGMA table_info(progress)");
    SqliteStatement::Use use(columns);
    std::size_t count = 0;
    while (nextRow(connection, columns)) {
        if (count == std::size(expectedColumns)) return "its progress table has extra columns";
        const ExpectedColumn& expected = expectedColumns[count++];
        // table_info rows: cid, name, type, notnull, dflt_value, pk
        if (columns.columnText(1) != expected.name || columns.columnText(2) != expected.type ||
            (columns.columnInt(3) != 0) != expected.notNull ||
            (columns.columnInt(5) != 0) != expected.primaryKey) {
            return "its progress table has other columns";
        }
    }
    if (count != std::size(expectedColumns)) return "its progress table has other columns";
    return std::nullopt;
}

enum class SchemaState { Empty, Valid };

// Reads only; a file that is not a store must reach the quarantine unchanged.
std::optional<std::string> checkSchema(SqliteConnection& connection, SchemaState& state) {
    SqliteStatement objects(connection.handle(),
                            "SELECT type, name FROM sqlite_schema WHERE substr(name, 1, 7) <> "
                            "'sqlite_'");
    bool empty = true;
    bool hasProgressTable = false;
    {
        SqliteStatement::Use use(objects);
        while (nextRow(connection, objects)) {
            empty = false;
            if (objects.columnText(0) == "table" && objects.columnText(1) == "progress") {
                hasProgressTable = true;
            } else {
                return "it holds a " + std::string(objects.columnText(0)) + " '" +
                       std::string(objects.columnText(1)) + "' that a store does not have";
            }
        }
    }
    state = empty ? SchemaState::Empty : SchemaState::Valid;
    if (empty) return std::nullopt;
    if (!hasProgressTable) return "it has no progress table";
    return checkProgressTable(connection);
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

}  // namespace

std::optional<std::string> checkStoreFileKind(const std::filesystem::path& file) {
    struct stat info {};
    if (::stat(file.c_str(), &info) != 0) return std::nullopt;  // absent: a fresh store
    if (S_ISREG(info.st_mode)) return std::nullopt;
    if (S_ISDIR(info.st_mode)) return "it is a directory, not a file";
    if (S_ISFIFO(info.st_mode)) return "it is a named pipe (FIFO), not a regular file";
    if (S_ISSOCK(info.st_mode)) return "it is a socket, not a regular file";
    if (S_ISCHR(info.st_mode) || S_ISBLK(info.st_mode)) return "it is a device, not a regular file";
    return "it is not a regular file";
}

std::optional<std::string> checkStoreFileHeader(const std::filesystem::path& file) {
    constexpr std::string_view header{"SQLite format 3\0", 16};
    // Non-blocking, so a FIFO put there after the kind check cannot hang the open.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) return std::nullopt;  // absent, or unreadable: opening reports that
    std::array<char, header.size()> start{};
    struct stat info {};
    ssize_t got = 0;
    if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode)) {
        got = ::read(descriptor, start.data(), start.size());
    }
    ::close(descriptor);
    if (!S_ISREG(info.st_mode) || got < 0) return std::nullopt;  // the kind check reports it
    if (got == 0) return std::nullopt;
    const auto length = static_cast<std::size_t>(got);
    if (length < header.size() || std::string_view(start.data(), length) != header) {
        return "it does not start with the SQLite header";
    }
    return std::nullopt;
}

std::optional<std::string> prepareStoreSchema(SqliteConnection& connection) {
    try {
        sqlite3_busy_timeout(connection.handle(), 250);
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
        useWriteAheadLog(connection);
        if (state == SchemaState::Empty) connection.execute(createTable);
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        if (saysFileIsBroken(failure)) return "SQLite says: " + std::string(failure.what());
        throw;
    }
}

}  // namespace engine
