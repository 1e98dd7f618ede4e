/*
 * Keeps a statement compiled once and run many times: bind, step, read the columns, then let Use
 * reset it. Only preparation throws; binding and stepping report through their return values, so
 * the store can log a failure and carry on.
 */
#include "engine/store/SqliteStatement.h"

#include <sqlite3.h>

#include "engine/store/SqliteConnection.h"

namespace engine {

SqliteStatement::SqliteStatement(sqlite3* db, std::string_view sql) {
    const int rc = sqlite3_prepare_v3(db, sql.data(), static_cast<int>(sql.size()),
                                      SQLITE_PREPARE_PERSISTENT, &statement_, nullptr);
    if (rc != SQLITE_OK) throw SqliteFailure(sqlite3_extended_errcode(db), sqlite3_errmsg(db));
}

SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(statement_);
}

bool SqliteStatement::bindText(int index, std::string_view text) {
    // A non-null pointer even for empty text, so the value is '' and not NULL.
    const char* data = text.data() ? text.data() : "";
    return sqlite3_bind_text64(statement_, index, data, text.size(), SQLITE_STATIC, SQLITE_UTF8) ==
           SQLITE_OK;
}

bool SqliteStatement::bindInt(int index, std::int64_t value) {
    return sqlite3_bind_int64(statement_, index, value) == SQLITE_OK;
}

bool SqliteStatement::bindDouble(int index, double value) {
    return sqlite3_bind_double(statement_, index, value) == SQLITE_OK;
}

int SqliteStatement::step() {
    return sqlite3_step(statement_);
}

// The view points into memory SQLite owns and ends with the next step or reset, so getString
// copies it before its Use goes. Text is fetched before its length because fetching may convert
// the value and change the byte count. A NULL gives an empty view.
std::string_view SqliteStatement::columnText(int column) const {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement_, column));
    if (!text) return {};
    return {text, static_cast<std::size_t>(sqlite3_column_bytes(statement_, column))};
}

std::int64_t SqliteStatement::columnInt(int column) const {
    return sqlite3_column_int64(statement_, column);
}

double SqliteStatement::columnDouble(int column) const {
    return sqlite3_column_double(statement_, column);
}

SqliteStatement::Use::~Use() {
    // Clearing bindings does not reset a statement, so both calls are needed. The reset's result
    // only repeats an error that step() already returned.
    sqlite3_reset(statement_.statement_);
    sqlite3_clear_bindings(statement_.statement_);
}

}  // namespace engine
