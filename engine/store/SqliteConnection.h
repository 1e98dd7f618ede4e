#pragma once
// One open SQLite connection, closed on destruction. Internal to the store.
#include <filesystem>
#include <stdexcept>
#include <string>

struct sqlite3;

namespace engine {

// A SQLite call failed; `code` is the extended result code.
class SqliteFailure : public std::runtime_error {
public:
    SqliteFailure(int code, const std::string& message);
    int code;
    // The primary result code (SQLITE_CORRUPT, SQLITE_FULL, ...).
    int primaryCode() const { return code & 0xff; }
};

class SqliteConnection {
public:
    explicit SqliteConnection(const std::filesystem::path& file);  // throws SqliteFailure
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    sqlite3* handle() const { return db_; }
    // Runs SQL that returns no rows we need; throws SqliteFailure.
    void execute(const char* sql);
    // Rows changed by the last INSERT, UPDATE or DELETE.
    int changes() const;
    // The message of the last failed call on this connection.
    std::string lastMessage() const;

private:
    sqlite3* db_ = nullptr;
};

}  // namespace engine
