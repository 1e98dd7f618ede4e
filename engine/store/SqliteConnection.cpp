/*
 * Owns one SQLite handle and turns a failed open or execute() into a SqliteFailure. Statements
 * made on handle() must be finalized first, since sqlite3_close refuses to close while one
 * remains; ProgressStore::Connection ensures this by declaring its database before its statements.
 */
#include "engine/store/SqliteConnection.h"

#include <sqlite3.h>

namespace engine {

SqliteFailure::SqliteFailure(int resultCode, const std::string& message)
    : std::runtime_error(message), code(resultCode) {}

SqliteConnection::SqliteConnection(const std::filesystem::path& file) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE;
    const int rc = sqlite3_open_v2(file.c_str(), &db_, flags, nullptr);
    if (rc != SQLITE_OK) {
        // The handle is allocated even on failure (except out of memory) and holds the message.
        std::string message = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        // The message was copied first because its text belongs to the handle. The destructor does
        // not run when a constructor throws, so the handle is closed here.
        sqlite3_close(db_);
        db_ = nullptr;
        throw SqliteFailure(rc, message);
    }
}

SqliteConnection::~SqliteConnection() {
    sqlite3_close(db_);
}

void SqliteConnection::execute(const char* sql) {
    char* error = nullptr;
    const int rc = sqlite3_exec(db_, sql, nullptr, nullptr, &error);
    if (rc != SQLITE_OK) {
        std::string message = error ? error : sqlite3_errstr(rc);
        sqlite3_free(error);
        throw SqliteFailure(sqlite3_extended_errcode(db_), message);
    }
}

// Zero after the store's UPDATE means no row had that key and type, which sends the write on to
// the insert.
int SqliteConnection::changes() const {
    return sqlite3_changes(db_);
}

std::string SqliteConnection::lastMessage() const {
    return sqlite3_errmsg(db_);
}

}  // namespace engine
