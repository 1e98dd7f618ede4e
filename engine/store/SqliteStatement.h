#pragma once
// One prepared statement, kept for reuse. Internal to the store.
#include <cstdint>
#include <string_view>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class SqliteStatement {
public:
    SqliteStatement(sqlite3* db, std::string_view sql);  // throws SqliteFailure
    ~SqliteStatement();
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    // Text and blobs are bound without a copy: they must outlive the step, and a Use must reset
    // the statement before the caller's buffers go away.
    bool bindText(int index, std::string_view text);
    bool bindInt(int index, std::int64_t value);
    bool bindDouble(int index, double value);

    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step();

    std::string_view columnText(int column) const;
    std::int64_t columnInt(int column) const;
    double columnDouble(int column) const;

    // Resets the statement and clears its bindings when the scope ends, so no read transaction
    // stays open and no bound pointer outlives its buffer.
    class Use {
    public:
        explicit Use(SqliteStatement& statement) : statement_(statement) {}
        ~Use();
        Use(const Use&) = delete;
        Use& operator=(const Use&) = delete;

    private:
        SqliteStatement& statement_;
    };

private:
    sqlite3_stmt* statement_ = nullptr;
};

}  // namespace engine
