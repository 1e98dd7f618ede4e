// The progress store's open path on any bytes where the store looks for its file: the input is
// the file, or (first byte odd) a file of the length in the next three bytes and a WAL of the
// rest. The open never crashes or hangs; it opens the file, moves it aside for a fresh store or
// throws StoreError, and an open store reads, writes an operation and saves.
#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string_view>

#include "engine/store/ProgressStore.h"
#include "fuzz/FuzzScratch.h"

namespace {

void write(const std::filesystem::path& file, std::string_view bytes) {
    std::ofstream(file, std::ios::binary)
        .write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::FuzzScratch& scratch = fuzz::FuzzScratch::get();
    const std::filesystem::path directory = scratch.freshDirectory("store");
    const std::string_view input = fuzz::FuzzScratch::text(data, size);
    if (input.empty()) return 0;
    if (input[0] & 1) {
        std::size_t length = 0;
        for (std::size_t i = 1; i < 4 && i < input.size(); ++i)
            length = (length << 8) | static_cast<unsigned char>(input[i]);
        const std::string_view rest = input.substr(std::min<std::size_t>(4, input.size()));
        write(directory / "progress.db", rest.substr(0, length));
        write(directory / "progress.db-wal", rest.substr(std::min(length, rest.size())));
    } else {
        write(directory / "progress.db", input.substr(1));
    }
    try {
        engine::ProgressStore store(directory);
        const float coins = store.getFloat("TotalScore_", 10000.0f);
        if (!store.hasKey("Car3")) store.getInt("Car3");
        store.getString("tutorial");
        store.atomically([&] {
            store.setFloat("TotalScore_", coins - 1);
            store.setInt("Car3", 1);
        });
        store.save();
    } catch (const engine::StoreError&) {
        // A clear refusal (something is locked, unreadable or not a file) is an answer.
    }
    return 0;
}
