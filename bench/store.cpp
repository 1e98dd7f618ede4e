// Progress store costs on a real file: one committed write, and the twenty reads a garage start
// makes (eleven car ownership tests, eight swatch values, the balance).
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace {

class ScratchStore {
public:
    ScratchStore() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "sideslip-bench-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
        directory_ = pattern;
        store_.emplace(directory_);
    }
    ~ScratchStore() {
        store_.reset();
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    engine::ProgressStore& store() { return *store_; }

private:
    std::filesystem::path directory_;
    std::optional<engine::ProgressStore> store_;
};

void CommittedWrite(benchmark::State& state) {
    engine::Log::setEcho(false);
    ScratchStore scratch;
    float balance = 10000.0f;
    for (auto _ : state) {
        balance += 6.0f;
        scratch.store().setFloat("TotalScore_", balance);
    }
}
BENCHMARK(CommittedWrite)->Unit(benchmark::kMicrosecond);

void TwentyReads(benchmark::State& state) {
    engine::Log::setEcho(false);
    ScratchStore scratch;
    engine::ProgressStore& store = scratch.store();
    std::vector<std::string> cars;
    std::vector<std::string> colors;
    for (int i = 0; i < 11; ++i) cars.push_back("Car" + std::to_string(i));
    for (int n = 1; n <= 8; ++n) colors.push_back("Color" + std::to_string(n));
    for (int i = 0; i < 11; i += 2) store.setInt(cars[i], 1);
    for (int n = 0; n < 8; n += 3) store.setInt(colors[n], 1);
    store.setFloat("TotalScore_", 12345.0f);
    for (auto _ : state) {
        int unlocked = 0;
        for (const std::string& car : cars) unlocked += store.hasKey(car);
        for (const std::string& color : colors) unlocked += store.getInt(color) == 1;
        benchmark::DoNotOptimize(unlocked);
        benchmark::DoNotOptimize(store.getFloat("TotalScore_", 10000.0f));
    }
}
BENCHMARK(TwentyReads)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
