#pragma once
// Turns an open connection into a ready progress store. Internal to the store.
#include <filesystem>
#include <optional>
#include <string>

namespace engine {

class SqliteConnection;

// The journals SQLite opens beside the store, a write-ahead log or a rollback journal: a stale
// one would be replayed into whatever file sits there, so they stay with their store.
inline constexpr const char* storeJournalSuffixes[] = {"-wal", "-journal"};

// What sits at the store's path, or at one of its journals' paths, when it is not a regular file
// ("it is a directory, not a file", "its journal '…-wal' is a named pipe (FIFO), …"); nothing
// when each is a regular file or absent. SQLite would hang on a FIFO and give a bare "unable to
// open database file" for a directory.
std::optional<std::string> checkStoreFileKind(const std::filesystem::path& file);

// Looks at the first bytes before SQLite opens the file: SQLite would reset the -wal and -shm
// beside a file it cannot read, and those belong with the broken file. Returns why the file
// cannot be a store, or nothing when it is absent, empty or starts like a database.
std::optional<std::string> checkStoreFileHeader(const std::filesystem::path& file);

// Checks the file's integrity (the full check), its schema (the progress table exactly as the
// store creates it, nothing else) and every row (a text key, one of the three types, a value of
// the SQLite type and range that type reads), then sets the journal (WAL, synchronous=NORMAL) and
// creates the progress table in an empty file; a file that is not a store is only read, never
// changed, and its WAL is left as it was. Returns why the file is not a valid store, or nothing
// when it is one. Throws SqliteFailure for failures that say nothing about the file's content (I/O,
// locks, permissions), so a sound file is never taken for a broken one; any other failure while the
// file is checked is an answer about the file.
std::optional<std::string> prepareStoreSchema(SqliteConnection& connection);

}  // namespace engine
