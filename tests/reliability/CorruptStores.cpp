// Opens thousands of damaged and foreign versions of a real progress store and checks that
// each either opens with exactly what the file holds or is moved aside, as it was, for a fresh
// store; and that nothing crashes or hangs on the way.
//
//   corrupt_stores [--variants N] [--seed S] [--timeout SECONDS] [--verbose]
//
// Every variant (see StoreVariants.h; N defaults to 10,000) is opened in a child process of its
// own with a time limit (default 20 s). Before the store opens it, the child reads a copy of
// the files with SQLite directly: that is what the file holds. Then, when the store opened the
// file, every row must read back through the store as exactly the value it holds (never the
// caller's default) without a complaint in the log; when it moved the file aside, the files
// kept aside must be the variant byte for byte and the new store empty and writable. A
// directory or FIFO in the store's place or in its journal's is refused with a clear error and
// left where it is. Any other ending is a failure.
//
// It prints the outcomes by kind of damage and exits 0 when every variant ended soundly, 1
// otherwise, 2 for a bad command line.
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <iostream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "app/ScratchDirectory.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"
#include "tests/reliability/ProgramOptions.h"
#include "tests/reliability/StoreVariants.h"

namespace {

namespace fs = std::filesystem;
using reliability::StoreVariant;

struct Options {
    std::size_t variants = 10000;
    std::uint64_t seed = 1;
    int timeoutSeconds = 20;
    bool verbose = false;
};

enum class Ending : char { Opened = 'o', MovedAside = 'm', Refused = 'r', Failed = 'f' };

// What the file holds, read with SQLite itself from a copy.
struct Row {
    std::string key;
    std::string type;
    std::string sqliteType;
    std::int64_t integer = 0;
    double real = 0;
    std::string text;
};

std::optional<std::vector<Row>> readRows(const fs::path& directory) {
    const fs::path copy = directory / "raw";
    fs::create_directory(copy);
    for (const char* name : {"progress.db", "progress.db-wal", "progress.db-journal"}) {
        if (fs::is_regular_file(fs::symlink_status(directory / name)))
            fs::copy_file(directory / name, copy / name);
    }
    if (!fs::exists(copy / "progress.db")) return std::vector<Row>{};  // nothing: a fresh store
    sqlite3* db = nullptr;
    std::optional<std::vector<Row>> rows;
    if (sqlite3_open_v2((copy / "progress.db").c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) ==
        SQLITE_OK) {
        sqlite3_stmt* objects = nullptr;
        sqlite3_stmt* query = nullptr;
        if (sqlite3_prepare_v2(db, "SELECT count(*) FROM sqlite_schema", -1, &objects, nullptr) ==
                SQLITE_OK &&
            sqlite3_step(objects) == SQLITE_ROW) {
            if (sqlite3_column_int(objects, 0) == 0) {
                rows.emplace();  // an empty database: the store makes its table in it
            } else if (sqlite3_prepare_v2(db,
                                          "SELECT key, type, typeof(value), value FROM progress",
                                          -1, &query, nullptr) == SQLITE_OK) {
                std::vector<Row> found;
                int rc = SQLITE_ROW;
                while ((rc = sqlite3_step(query)) == SQLITE_ROW) {
                    // As UTF-8, whatever the database's own text encoding.
                    const auto text = [&](int column) {
                        const auto* bytes = reinterpret_cast<const char*>(
                            sqlite3_column_type(query, column) == SQLITE_BLOB
                                ? sqlite3_column_blob(query, column)
                                : sqlite3_column_text(query, column));
                        return bytes ? std::string(bytes, static_cast<std::size_t>(
                                                              sqlite3_column_bytes(query, column)))
                                     : std::string();
                    };
                    Row row;
                    row.key = text(0);
                    row.type = text(1);
                    row.sqliteType = text(2);
                    row.integer = sqlite3_column_int64(query, 3);
                    row.real = sqlite3_column_double(query, 3);
                    row.text = text(3);
                    found.push_back(std::move(row));
                }
                if (rc == SQLITE_DONE) rows = std::move(found);
            }
        }
        sqlite3_finalize(query);
        sqlite3_finalize(objects);
    }
    sqlite3_close(db);
    fs::remove_all(copy);
    return rows;
}

bool movedAside(const fs::path& directory) {
    for (const auto& entry : fs::directory_iterator(directory))
        if (entry.path().filename().string().starts_with("progress.db.corrupt-")) return true;
    return false;
}

// Whether `row` reads back through the store as the value it holds; why not, otherwise.
std::string readsBack(engine::ProgressStore& store, const Row& row) {
    if (!store.hasKey(row.key)) return "hasKey is false";
    // Two different defaults: a read that gives either one back gave a default.
    if (row.type == "int") {
        if (row.sqliteType != "integer") return "an int row holding " + row.sqliteType;
        const int a = store.getInt(row.key, 1);
        const int b = store.getInt(row.key, 2);
        if (a != row.integer || b != row.integer) return "reads " + std::to_string(a);
    } else if (row.type == "float") {
        if (row.sqliteType != "real" && row.sqliteType != "integer")
            return "a float row holding " + row.sqliteType;
        const float a = store.getFloat(row.key, 1.5f);
        const float b = store.getFloat(row.key, 2.5f);
        if (a != static_cast<float>(row.real) || b != a) return "reads " + std::to_string(a);
    } else if (row.type == "string") {
        if (row.sqliteType != "text") return "a string row holding " + row.sqliteType;
        if (store.getString(row.key, "\x01a") != row.text ||
            store.getString(row.key, "\x01b") != row.text)
            return "reads another text";
    } else {
        return "a row of type '" + row.type + "'";
    }
    return {};
}

struct Result {
    Ending ending;
    std::string message;
};

Result examine(const fs::path& directory, const StoreVariant& variant) {
    const bool odd = variant.odd != reliability::OddEntry::None;
    std::optional<std::vector<Row>> rows;
    if (!odd) rows = readRows(directory);
    try {
        engine::ProgressStore store(directory);
        if (movedAside(directory)) {
            if (rows) {
                for (const Row& row : *rows)
                    if (store.hasKey(row.key))
                        return {Ending::Failed, "the new store is not empty"};
            }
            store.setInt("Check", 7);
            if (store.getInt("Check") != 7) return {Ending::Failed, "the new store does not write"};
            return {Ending::MovedAside, {}};
        }
        if (odd) return {Ending::Failed, "opened with an odd entry in place"};
        if (!rows) return {Ending::Failed, "opened a file SQLite cannot read"};
        const std::uint64_t complaints = engine::Log::written(engine::LogLevel::Error) +
                                         engine::Log::written(engine::LogLevel::Warning);
        for (const Row& row : *rows) {
            if (const std::string why = readsBack(store, row); !why.empty())
                return {Ending::Failed, "opened, but key '" + row.key + "': " + why};
        }
        if (engine::Log::written(engine::LogLevel::Error) +
                engine::Log::written(engine::LogLevel::Warning) !=
            complaints)
            return {Ending::Failed, "opened, but a read complained"};
        store.setInt("Check", 7);
        if (store.getInt("Check") != 7) return {Ending::Failed, "opened, but does not write"};
        return {Ending::Opened, {}};
    } catch (const engine::StoreError& error) {
        if (odd) return {Ending::Refused, error.what()};
        return {Ending::Failed, std::string("refused a regular file: ") + error.what()};
    } catch (const std::exception& error) {
        return {Ending::Failed, std::string("threw: ") + error.what()};
    }
}

// The files kept aside must be the variant's, byte for byte, its WAL included. (SQLite may
// delete a rollback journal that is not hot: it holds nothing to roll back.)
std::string checkAside(const fs::path& directory, const StoreVariant& variant) {
    bool storeAside = false;
    bool walAside = false;
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("progress.db.corrupt-")) continue;
        if (name.ends_with("-wal")) {
            walAside = true;
        } else if (!name.ends_with("-shm") && !name.ends_with("-journal")) {
            storeAside = true;
        }
    }
    if (variant.store && !storeAside) return "the file itself is not aside";
    if (variant.wal && !walAside) return "its WAL is not aside";
    for (const auto& entry : fs::directory_iterator(directory)) {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with("progress.db.corrupt-") || name.ends_with("-shm")) continue;
        const std::optional<reliability::FileContent>* expected = &variant.store;
        if (name.ends_with("-wal")) expected = &variant.wal;
        if (name.ends_with("-journal")) expected = &variant.journal;
        if (!*expected) return name + " was not there before";
        if (reliability::readBytes(entry.path()) != (*expected)->bytes())
            return name + " was changed";
    }
    return {};
}

Result examineVariant(const StoreVariant& variant, const fs::path& directory) {
    fs::remove_all(directory);
    fs::create_directories(directory);
    reliability::placeVariant(variant, directory);
    Result result = examine(directory, variant);
    if (result.ending == Ending::MovedAside) {
        if (std::string changed = checkAside(directory, variant); !changed.empty())
            result = {Ending::Failed, "moved aside, but " + changed};
    }
    if (result.ending == Ending::Refused && movedAside(directory))
        result = {Ending::Failed, "refused, yet moved aside: " + result.message};
    return result;
}

const char* endingName(Ending ending) {
    switch (ending) {
        case Ending::Opened:
            return "opened with its content";
        case Ending::MovedAside:
            return "moved aside, fresh store";
        case Ending::Refused:
            return "refused, left in place";
        case Ending::Failed:
            return "failed";
    }
    return "?";
}

struct Tally {
    std::map<std::string, std::map<std::string, int>> byKind;  // kind → ending → count
    int failed = 0;
};

void record(Tally& tally, const StoreVariant& variant, const std::string& ending,
            const std::string& failure) {
    tally.byKind[variant.kind][ending]++;
    if (ending != "failed" && ending != "crash" && ending != "hang") return;
    if (++tally.failed <= 20)
        std::cerr << variant.kind << " (" << variant.detail << "): " << ending << ": " << failure
                  << "\n";
}

// A child examines the variants from `first` on, one line per variant ("index ending message"),
// each within the time limit; the parent starts another after a crash or a hang.
class Runner {
public:
    Runner(const std::vector<StoreVariant>& variants, fs::path directory, const Options& options)
        : variants_(variants), directory_(std::move(directory)), options_(options) {}

    Tally run() {
        std::size_t next = 0;
        while (next < variants_.size()) next = runChild(next);
        return tally_;
    }

private:
    [[noreturn]] void childLoop(std::size_t first, int fd) {
        engine::Log::setEcho(options_.verbose);
        for (std::size_t i = first; i < variants_.size(); ++i) {
            alarm(static_cast<unsigned>(options_.timeoutSeconds));
            const Result result = examineVariant(variants_[i], directory_);
            std::string message = result.message;
            std::replace(message.begin(), message.end(), '\n', ' ');
            const std::string line =
                std::to_string(i) + ' ' + static_cast<char>(result.ending) + message + '\n';
            if (write(fd, line.data(), line.size()) != static_cast<ssize_t>(line.size())) _exit(3);
        }
        _exit(0);
    }

    // Returns the first variant the next child examines.
    std::size_t runChild(std::size_t first) {
        int ends[2];
        if (pipe(ends) != 0) throw std::runtime_error("pipe failed");
        const pid_t child = fork();
        if (child < 0) throw std::runtime_error("fork failed");
        if (child == 0) {
            close(ends[0]);
            childLoop(first, ends[1]);
        }
        close(ends[1]);
        std::size_t current = first;
        std::string pending;
        bool hung = false;
        for (;;) {
            pollfd watch{ends[0], POLLIN, 0};
            if (poll(&watch, 1, (options_.timeoutSeconds + 5) * 1000) == 0) {
                hung = true;
                kill(child, SIGKILL);
                break;
            }
            char buffer[4096];
            const ssize_t got = read(ends[0], buffer, sizeof buffer);
            if (got <= 0) break;
            pending.append(buffer, static_cast<std::size_t>(got));
            for (std::size_t end; (end = pending.find('\n')) != std::string::npos;) {
                const std::string line = pending.substr(0, end);
                pending.erase(0, end + 1);
                const std::size_t space = line.find(' ');
                const std::size_t index = std::stoul(line.substr(0, space));
                const auto ending = static_cast<Ending>(line[space + 1]);
                record(tally_, variants_[index], endingName(ending), line.substr(space + 2));
                current = index + 1;
            }
        }
        close(ends[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (current >= variants_.size()) return current;
        if (hung || (WIFSIGNALED(status) && WTERMSIG(status) == SIGALRM)) {
            record(tally_, variants_[current], "hang", "no answer within the time limit");
        } else {
            record(tally_, variants_[current], "crash", "status " + std::to_string(status));
        }
        return current + 1;
    }

    const std::vector<StoreVariant>& variants_;
    fs::path directory_;
    Options options_;
    Tally tally_;
};

std::optional<Options> parse(int argc, char** argv) {
    Options options;
    const reliability::ProgramOptions known{
        {{"--variants", reliability::wholeNumber(options.variants, 1)},
         {"--seed", reliability::wholeNumber(options.seed, 0)},
         {"--timeout", reliability::wholeNumber(options.timeoutSeconds, 1)}},
        {{"--verbose", &options.verbose}}};
    if (!known.parse(argc, argv, "corrupt_stores")) return std::nullopt;
    return options;
}

int run(const Options& options) {
    const app::ScratchDirectory scratchDirectory;
    const fs::path& scratch = scratchDirectory.path();
    const auto bases = reliability::makeBaseStores(scratch / "bases");
    const std::vector<StoreVariant> variants =
        reliability::makeStoreVariants(bases, scratch / "made", options.seed, options.variants);
    const Tally tally = Runner(variants, scratch / "variant", options).run();

    std::cout << "variants: " << variants.size() << "\n";
    std::map<std::string, int> totals;
    for (const auto& [kind, endings] : tally.byKind) {
        std::cout << "  " << kind << ":";
        for (const auto& [ending, count] : endings) {
            std::cout << " " << ending << " " << count << ";";
            totals[ending] += count;
        }
        std::cout << "\n";
    }
    std::cout << "outcomes:";
    for (const auto& [ending, count] : totals) std::cout << " " << ending << " " << count << ";";
    std::cout << "\nfailures: " << tally.failed << "\n";
    return tally.failed == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    return reliability::runProgram("corrupt_stores",
                                   "[--variants N] [--seed S] [--timeout SECONDS] [--verbose]",
                                   parse(argc, argv), run);
}
