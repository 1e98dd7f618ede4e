#include "engine/store/StoreSchema.h"

#include <sqlite3.h>

#include <array>
#include <fstream>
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

}  // namespace

std::optional<std::string> checkStoreFileHeader(const std::filesystem::path& file) {
    constexpr std::string_view header{"SQLite format 3\0", 16};
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;  // absent, or unreadable: opening reports that
    std::array<char, header.size()> start{};
    in.read(start.data(), start.size());
    const auto got = static_cast<std::size_t>(in.gcount());
    if (got == 0) return std::nullopt;
    if (got < header.size() || std::string_view(start.data(), got) != header) {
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
        const std::string integrity = singleText(connection, "PRAGMA quick_check");
        if (integrity != "ok") return "its integrity check failed: " + integrity;
        SchemaState state = SchemaState::Empty;
        if (auto invalid = checkSchema(connection, state)) return invalid;
        useWriteAheadLog(connection);
        if (state == SchemaState::Empty) connection.execute(createTable);
        return std::nullopt;
    } catch (const SqliteFailure& failure) {
        if (saysFileIsBroken(failure)) return "SQLite says: " + std::string(failure.what());
        throw;
    }
}

}  // namespace engine
