// Progress store costs on a real file: one committed write, the twenty reads a garage start
// makes (eleven car ownership tests, eight swatch values, the balance), and opening a store,
// whose full integrity check is measured beside the quick check it replaced.
#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ScratchStore.h"
#include "engine/core/Log.h"
#include "engine/store/ProgressStore.h"

namespace {

using bench::ScratchStore;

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

// A closed store holding `keys` keys; the game's own key table holds about fifty.
void fill(ScratchStore& scratch, int keys) {
    for (int i = 0; i < keys; ++i) scratch.store().setInt("Key" + std::to_string(i), i);
    scratch.store().save();
    scratch.close();
}

void OpenStore(benchmark::State& state) {
    engine::Log::setEcho(false);
    ScratchStore scratch;
    fill(scratch, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        engine::ProgressStore store(scratch.directory());
        benchmark::DoNotOptimize(store.getInt("Key0"));
    }
}
BENCHMARK(OpenStore)->Arg(50)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// The check alone, on the same file.
void Check(benchmark::State& state, const char* pragma) {
    engine::Log::setEcho(false);
    ScratchStore scratch;
    fill(scratch, static_cast<int>(state.range(0)));
    const std::string file = (scratch.directory() / "progress.db").string();
    for (auto _ : state) {
        sqlite3* db = nullptr;
        sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
        sqlite3_exec(db, pragma, nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK_CAPTURE(Check, Full, "PRAGMA integrity_check(1)")
    ->Arg(50)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Check, Quick, "PRAGMA quick_check")
    ->Arg(50)
    ->Arg(1000)
    ->Arg(10000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
