#pragma once
// The persistent key-value store that holds the player's progress: ints, floats and strings by
// string key, in one SQLite file `progress.db` inside a data directory.
//
// Durability: every write is its own committed transaction (WAL journal, synchronous=NORMAL), so
// a killed process loses nothing that was written; save() checkpoints the WAL into the main file
// and syncs it, so a power loss after it loses nothing either. Writes that belong together (a
// buy: the debit and the item) go in one Transaction, so a kill keeps all of them or none.
//
// One connection holds the file locked for the store's lifetime (the WAL index then lives in
// memory, which keeps reads near a microsecond); a second store on the same directory, in this or
// another process, fails to open with a StoreError.
//
// Errors: opening throws StoreError when the data directory cannot be created or written, when
// something other than a regular file sits at progress.db (a directory, a FIFO), and when the
// file is locked or cannot be read (an I/O error): a sound file is never moved for those. A file
// that SQLite answers for as not a usable store (not a database, corrupt, a header it does not
// support, a failed full integrity check, another schema, a row that does not read back as its
// type says) is moved aside
// (progress.db.corrupt-<time>, with its -wal and -shm), logged as an error, and a fresh store is
// started. After a successful open nothing throws: a
// write that SQLite refuses (disk full, I/O error) logs an error naming the key and leaves the
// previous value in place; a failed read logs an error and returns the default. Game code never
// has to catch anything.
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

class StoreError : public std::runtime_error {
public:
    using runtime_error::runtime_error;
};

class ProgressStore {
public:
    explicit ProgressStore(const std::filesystem::path& dataDirectory);
    ~ProgressStore();
    ProgressStore(const ProgressStore&) = delete;
    ProgressStore& operator=(const ProgressStore&) = delete;

    // A key that is absent gives the default; a key written with another type gives the default
    // and a warning naming the key and both types. A float that is not finite (only a
    // hand-edited file holds one) gives the default and an error line.
    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string_view defaultValue = {}) const;

    void setInt(std::string_view key, int value);
    // A NaN or infinite value is refused with an error line and not stored.
    void setFloat(std::string_view key, float value);
    void setString(std::string_view key, std::string_view value);

    bool hasKey(std::string_view key) const;
    void deleteKey(std::string_view key);
    void deleteAll();
    // Inside a transaction the save waits for its commit (a rolled-back one saves nothing).
    void save();

    // The writes made while a Transaction lives are committed together by commit(), or rolled
    // back together when it ends without one (an exception out of the operation), so a kill, a
    // failed write or an error part-way leaves the store as before the operation or as after
    // it, never in between. Reads inside see the operation's own writes. A write that fails
    // inside (a full disk) rolls back the whole operation at once and refuses its later writes,
    // with an error line. A transaction begun inside another is a part of it: its rollback
    // undoes its own writes, and only the outermost commit makes anything durable.
    class Transaction {
    public:
        explicit Transaction(ProgressStore& store);
        ~Transaction();
        Transaction(const Transaction&) = delete;
        Transaction& operator=(const Transaction&) = delete;

        // Whether the operation's writes were kept (for an inner transaction: whether they are
        // still part of the outer one); false when they were rolled back. Call it once.
        bool commit();

    private:
        ProgressStore& store_;
        bool ended_ = false;
    };

    // Runs `operation` in one Transaction and commits it: false when its writes were rolled
    // back. An exception out of `operation` rolls them back and goes on to the caller.
    template <class Operation>
    bool atomically(Operation&& operation) {
        Transaction transaction(*this);
        std::forward<Operation>(operation)();
        return transaction.commit();
    }

    const std::filesystem::path& filePath() const;

    // The process-wide store that game code uses; the app opens it at start, tests install their
    // own. setCurrent(nullptr) clears it; a store's destructor clears it when it is the current
    // one.
    static ProgressStore& current();  // throws StoreError("no progress store is open") when none
    static bool hasCurrent();
    static void setCurrent(ProgressStore* store);

private:
    struct Connection;

    std::filesystem::path path_;
    std::unique_ptr<Connection> connection_;
};

// $SIDESLIP_DATA_DIR if set, else $XDG_DATA_HOME/sideslip, else ~/.local/share/sideslip.
std::filesystem::path defaultDataDirectory();

}  // namespace engine
