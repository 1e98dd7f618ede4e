#pragma once
// Damaged and foreign versions of a real progress store: what a phone's storage, a hand edit or
// another program can leave where the game looks for its store.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace reliability {

// What sits where the store or one of its journals should be, when it is not a file.
enum class OddEntry { None, StoreDirectory, StoreFifo, WalDirectory, WalFifo, JournalFifo };

// One change to a file's bytes.
struct ByteEdit {
    enum class Kind { Truncate, Xor, Fill, Write } kind;
    std::size_t at = 0;      // offset; for Truncate the new length
    std::size_t length = 0;  // bytes filled
    std::string bytes;       // Xor: the mask byte; Fill: the byte; Write: what is written
};

// A file's content: a base store's file with edits, or bytes of its own. Variants of the big
// bases are kept as edits, so ten thousand of them take little memory.
struct FileContent {
    const std::string* base = nullptr;  // not owned; the bases outlive the variants
    std::string own;                    // the content when there is no base
    std::vector<ByteEdit> edits;
    std::string bytes() const;
};

struct StoreVariant {
    std::string kind;                    // "bit flips", "truncated at a page boundary", ...
    std::string detail;                  // which base and where
    std::optional<FileContent> store;    // progress.db; nothing: absent
    std::optional<FileContent> wal;      // progress.db-wal
    std::optional<FileContent> journal;  // progress.db-journal
    OddEntry odd = OddEntry::None;
};

// Real stores written through ProgressStore in `scratch`: one closed cleanly, one whose writer
// was killed after its last writes (so its WAL holds them) and one grown to a few thousand keys.
struct BaseStore {
    std::string name;
    std::string store;
    std::string wal;  // empty when closed cleanly
};
std::vector<BaseStore> makeBaseStores(const std::filesystem::path& scratch);

// `count` variants of the bases, in an order in which every kind comes early (a short run
// tries each kind): every page boundary, page and header byte, the SQL-made faults (foreign
// databases, other schemas, type tags, values of the wrong SQLite type), stale journals, odd
// entries, then seeded random bit flips, truncations and zeroed runs up to `count`.
std::vector<StoreVariant> makeStoreVariants(const std::vector<BaseStore>& bases,
                                            const std::filesystem::path& scratch,
                                            std::uint64_t seed, std::size_t count);

// Writes the variant's files into the empty directory `directory`.
void placeVariant(const StoreVariant& variant, const std::filesystem::path& directory);

std::string readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::string& bytes);

}  // namespace reliability
