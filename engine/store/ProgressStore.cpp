#include "engine/store/ProgressStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/store/DataDirectory.h"
#include "engine/store/SqliteConnection.h"
#include "engine/store/SqliteStatement.h"
#include "engine/store/StoreQuarantine.h"
#include "engine/store/StoreSchema.h"

namespace engine {
namespace {

constexpr std::string_view intType = "int";
constexpr std::string_view floatType = "float";
constexpr std::string_view stringType = "string";

ProgressStore* currentStore = nullptr;

std::string inQuotes(std::string_view text) {
    std::string quoted;
    quoted.reserve(text.size() + 2);
    quoted += '\'';
    quoted += text;
    quoted += '\'';
    return quoted;
}

// Opens `file` as a store. Returns nothing, with `problem` set, when the file is not a valid
// store; throws StoreError when it cannot be opened at all.
std::unique_ptr<SqliteConnection> openStore(const std::filesystem::path& file,
                                            std::string& problem) {
    // Something else than a file is never ours to move: say what it is.
    if (auto notAFile = checkStoreFileKind(file)) {
        throw StoreError("cannot open the progress store " + inQuotes(file.string()) + ": " +
                         *notAFile);
    }
    if (auto invalid = checkStoreFileHeader(file)) {
        problem = *invalid;
        return nullptr;
    }
    std::filesystem::path wal = file;
    wal += "-wal";
    std::error_code ignored;
    const bool hadWal = std::filesystem::exists(wal, ignored);
    try {
        {
            auto connection = std::make_unique<SqliteConnection>(file);
            auto invalid = prepareStoreSchema(*connection);
            if (!invalid) return connection;
            problem = *invalid;
        }
        // Reading a WAL-mode file makes an empty WAL beside it, which is not the file's: only
        // what was found goes aside with it.
        if (!hadWal && std::filesystem::is_regular_file(wal, ignored) &&
            std::filesystem::file_size(wal, ignored) == 0)
            std::filesystem::remove(wal, ignored);
        return nullptr;
    } catch (const SqliteFailure& failure) {
        const std::string reason = failure.primaryCode() == SQLITE_BUSY
                                       ? "it is already open, in this or another process"
                                       : std::string(failure.what());
        throw StoreError("cannot open the progress store " + inQuotes(file.string()) + ": " +
                         reason);
    }
}

void syncDirectory(const std::filesystem::path& directory) {
    const int descriptor = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0 || ::fsync(descriptor) != 0) {
        Log::error("progress store: could not sync the directory " + inQuotes(directory.string()));
    }
    if (descriptor >= 0) ::close(descriptor);
}

int toInt(std::int64_t stored) {
    // Only a hand-edited file holds more than 32 bits.
    if (stored > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (stored < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(stored);
}

}  // namespace

struct ProgressStore::Connection {
    explicit Connection(std::unique_ptr<SqliteConnection> opened)
        : database(std::move(opened)),
          read(database->handle(), "SELECT type, value FROM progress WHERE key = ?1"),
          exists(database->handle(), "SELECT 1 FROM progress WHERE key = ?1"),
          update(database->handle(), "UPDATE progress SET value = ?3 WHERE key = ?1 AND type = ?2"),
          write(database->handle(),
                "INSERT INTO progress(key, type, value) VALUES (?1, ?2, ?3) "
                "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"),
          erase(database->handle(), "DELETE FROM progress WHERE key = ?1"),
          eraseAll(database->handle(), "DELETE FROM progress"),
          savepoint(database->handle(), "SAVEPOINT operation"),
          release(database->handle(), "RELEASE operation"),
          rollbackTo(database->handle(), "ROLLBACK TO operation"),
          rollback(database->handle(), "ROLLBACK") {}

    // Positions `read` on the key's value when it is stored with `type`; otherwise the caller
    // uses its default (absent key, wrong type with a warning, or a failed read with an error).
    bool find(const std::filesystem::path& file, std::string_view key, std::string_view type) {
        if (!read.bindText(1, key)) {
            Log::error("progress store: could not read " + inQuotes(key) + ": " +
                       database->lastMessage());
            return false;
        }
        const int rc = read.step();
        if (rc == SQLITE_DONE) return false;
        if (rc != SQLITE_ROW) {
            Log::error("progress store: could not read " + inQuotes(key) + " from " +
                       inQuotes(file.string()) + ": " + database->lastMessage() +
                       "; using the default");
            return false;
        }
        const std::string_view storedType = read.columnText(0);
        if (storedType != type) {
            Log::warning("progress store: " + inQuotes(key) + " is stored as " +
                         std::string(storedType) + ", read as " + std::string(type) +
                         "; using the default");
            return false;
        }
        return true;
    }

    // Runs a statement whose parameters are bound; a failure is logged, never thrown, and the
    // store keeps its previous content (outside a transaction each statement is its own; inside
    // one, the failure rolls the whole operation back).
    bool commit(SqliteStatement& statement, bool bound, const std::filesystem::path& file,
                std::string_view action, std::string_view key = {}) {
        // After a failed write the operation is already rolled back: a later write of it alone
        // would be a torn operation.
        if (!operationFailed && bound && statement.step() == SQLITE_DONE) return true;
        std::string line = "progress store: could not ";
        line += action;
        if (!key.empty()) line += ' ' + inQuotes(key);
        line += " in " + inQuotes(file.string()) + ": ";
        line += operationFailed ? "an earlier write of the same operation failed"
                                : database->lastMessage();
        Log::error(line);
        if (depth > 0) abandonOperation();
        return false;
    }

    bool run(SqliteStatement& statement) {
        SqliteStatement::Use use(statement);
        return statement.step() == SQLITE_DONE;
    }

    // Undoes every write of the open operation at once. SQLite may have rolled it back itself
    // already (after a full disk or an I/O error).
    void abandonOperation() {
        operationFailed = true;
        if (!sqlite3_get_autocommit(database->handle()) && !run(rollback)) {
            Log::error("progress store: could not roll back an operation: " +
                       database->lastMessage());
        }
    }

    void beginOperation(const std::filesystem::path& file) {
        ++depth;
        if (operationFailed) return;  // a part of an operation that is rolled back already
        if (!run(savepoint)) {
            Log::error("progress store: could not begin an operation in " +
                       inQuotes(file.string()) + ": " + database->lastMessage());
            abandonOperation();
        }
    }

    // Ends the innermost operation, keeping its writes (the outermost commits them) or undoing
    // them. Returns whether they were kept.
    bool endOperation(const std::filesystem::path& file, bool keep) {
        --depth;
        bool kept = false;
        if (!operationFailed) {
            if (keep) {
                kept = run(release);
                if (!kept) {
                    Log::error("progress store: could not commit an operation in " +
                               inQuotes(file.string()) + ": " + database->lastMessage());
                    abandonOperation();
                }
            } else if (!(run(rollbackTo) && run(release))) {
                abandonOperation();
            }
        }
        if (depth > 0) return kept;
        if (operationFailed) {
            Log::error(
                "progress store: an operation was rolled back after a failed write; "
                "the store holds what it held before it");
        } else if (!keep) {
            Log::error("progress store: an operation that ended with an error was rolled back");
        }
        operationFailed = false;
        if (saveAfterCommit && kept) checkpoint(file);
        saveAfterCommit = false;
        return kept;
    }

    // With synchronous=NORMAL a checkpoint syncs the WAL before and the main file after copying;
    // TRUNCATE then empties the WAL, so everything is in the synced main file.
    void checkpoint(const std::filesystem::path& file) {
        const int rc = sqlite3_wal_checkpoint_v2(database->handle(), nullptr,
                                                 SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
        if (rc != SQLITE_OK) {
            Log::error("progress store: could not save " + inQuotes(file.string()) + ": " +
                       database->lastMessage());
            return;
        }
        // The file's own directory entry must be durable too (the first save after creating it).
        syncDirectory(file.parent_path());
    }

    // The schema's CHECK on `type` costs a temporary table each time it runs, and SQLite only
    // runs it when `type` changes; so a key that keeps its type is updated in place, and only a
    // new key or a change of type goes through the insert.
    template <class BindValue>
    void store(const std::filesystem::path& file, std::string_view key, std::string_view type,
               BindValue bindValue) {
        {
            SqliteStatement::Use use(update);
            const bool bound =
                update.bindText(1, key) && update.bindText(2, type) && bindValue(update);
            if (!commit(update, bound, file, "write", key)) return;
            if (database->changes() > 0) return;
        }
        SqliteStatement::Use use(write);
        const bool bound = write.bindText(1, key) && write.bindText(2, type) && bindValue(write);
        commit(write, bound, file, "write", key);
    }

    std::unique_ptr<SqliteConnection> database;
    SqliteStatement read;
    SqliteStatement exists;
    SqliteStatement update;
    SqliteStatement write;
    SqliteStatement erase;
    SqliteStatement eraseAll;
    SqliteStatement savepoint;
    SqliteStatement release;
    SqliteStatement rollbackTo;
    SqliteStatement rollback;
    int depth = 0;                 // transactions open, inner ones included
    bool operationFailed = false;  // a write of the open operation failed: it is rolled back
    bool saveAfterCommit = false;  // save() was asked for inside the open operation
};

ProgressStore::ProgressStore(const std::filesystem::path& dataDirectory)
    : path_(prepareDataDirectory(dataDirectory) / "progress.db") {
    std::string problem;
    std::unique_ptr<SqliteConnection> database = openStore(path_, problem);
    if (!database) {
        const std::filesystem::path aside = moveStoreAside(path_);
        Log::error("progress store " + inQuotes(path_.string()) + " is not a valid store (" +
                   problem + "); moved it aside to " + inQuotes(aside.string()) +
                   " and started a fresh store");
        database = openStore(path_, problem);
        if (!database) {
            throw StoreError("cannot start a fresh progress store at " + inQuotes(path_.string()) +
                             ": " + problem);
        }
    }
    try {
        connection_ = std::make_unique<Connection>(std::move(database));
    } catch (const SqliteFailure& failure) {
        throw StoreError("cannot prepare the progress store " + inQuotes(path_.string()) + ": " +
                         failure.what());
    }
}

ProgressStore::~ProgressStore() {
    if (currentStore == this) currentStore = nullptr;
}

int ProgressStore::getInt(std::string_view key, int defaultValue) const {
    SqliteStatement::Use use(connection_->read);
    if (!connection_->find(path_, key, intType)) return defaultValue;
    return toInt(connection_->read.columnInt(1));
}

float ProgressStore::getFloat(std::string_view key, float defaultValue) const {
    SqliteStatement::Use use(connection_->read);
    if (!connection_->find(path_, key, floatType)) return defaultValue;
    // Stored as a double that came from a float, so the conversion back is exact. Only a
    // hand-edited file holds more than a float can: refused, as a write of it would be.
    const double stored = connection_->read.columnDouble(1);
    if (!std::isfinite(stored) || std::fabs(stored) > std::numeric_limits<float>::max()) {
        Log::error("progress store: " + inQuotes(key) + " holds " + std::to_string(stored) +
                   ", not a finite float; using the default");
        return defaultValue;
    }
    return static_cast<float>(stored);
}

std::string ProgressStore::getString(std::string_view key, std::string_view defaultValue) const {
    SqliteStatement::Use use(connection_->read);
    if (!connection_->find(path_, key, stringType)) return std::string(defaultValue);
    return std::string(connection_->read.columnText(1));
}

void ProgressStore::setInt(std::string_view key, int value) {
    connection_->store(path_, key, intType,
                       [value](SqliteStatement& write) { return write.bindInt(3, value); });
}

void ProgressStore::setFloat(std::string_view key, float value) {
    if (!std::isfinite(value)) {
        Log::error("progress store: refused to store the non-finite float " +
                   std::to_string(value) + " under " + inQuotes(key));
        return;
    }
    connection_->store(path_, key, floatType,
                       [value](SqliteStatement& write) { return write.bindDouble(3, value); });
}

void ProgressStore::setString(std::string_view key, std::string_view value) {
    connection_->store(path_, key, stringType,
                       [value](SqliteStatement& write) { return write.bindText(3, value); });
}

bool ProgressStore::hasKey(std::string_view key) const {
    SqliteStatement& exists = connection_->exists;
    SqliteStatement::Use use(exists);
    if (!exists.bindText(1, key)) return false;
    const int rc = exists.step();
    if (rc == SQLITE_ROW) return true;
    if (rc != SQLITE_DONE) {
        Log::error("progress store: could not look up " + inQuotes(key) + ": " +
                   connection_->database->lastMessage());
    }
    return false;
}

void ProgressStore::deleteKey(std::string_view key) {
    SqliteStatement& erase = connection_->erase;
    SqliteStatement::Use use(erase);
    connection_->commit(erase, erase.bindText(1, key), path_, "delete", key);
}

void ProgressStore::deleteAll() {
    SqliteStatement::Use use(connection_->eraseAll);
    connection_->commit(connection_->eraseAll, true, path_, "delete every key");
}

void ProgressStore::save() {
    if (connection_->depth > 0) {
        connection_->saveAfterCommit = true;
        return;
    }
    connection_->checkpoint(path_);
}

ProgressStore::Transaction::Transaction(ProgressStore& store) : store_(store) {
    store_.connection_->beginOperation(store_.path_);
}

ProgressStore::Transaction::~Transaction() {
    if (!ended_) store_.connection_->endOperation(store_.path_, false);
}

bool ProgressStore::Transaction::commit() {
    if (ended_) return false;
    ended_ = true;
    return store_.connection_->endOperation(store_.path_, true);
}

const std::filesystem::path& ProgressStore::filePath() const {
    return path_;
}

ProgressStore& ProgressStore::current() {
    if (!currentStore) throw StoreError("no progress store is open");
    return *currentStore;
}

bool ProgressStore::hasCurrent() {
    return currentStore != nullptr;
}

void ProgressStore::setCurrent(ProgressStore* store) {
    currentStore = store;
}

}  // namespace engine
