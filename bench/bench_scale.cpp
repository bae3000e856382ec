// Reading scale text: single numbers, and a scale of a million references from memory and from
// a file, each converted to display colours as the compare command does.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "number_text.h"
#include "scale_generator.h"
#include "scale_text.h"

namespace {

constexpr int kScaleReferences = 1'000'000;

const std::string& Scale()
{
    static const std::string scale = GenerateScale(kScaleReferences);
    return scale;
}

void LoadIntoTable(std::string_view bytes, PatchTable& table)
{
    table.Clear();
    ParseScaleText(bytes, table);
    table.LabToRgbAll();
}

void BM_ReadNumberText(benchmark::State& state)
{
    const std::string_view texts[] = {"82", "-1.5", "12,25", " 63.125 ", "1e1", "-0.07", "100", "abc"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadNumberText(texts[i]));
        i = (i + 1) % std::size(texts);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_ReadNumberText);

void BM_LoadScaleFromMemory(benchmark::State& state)
{
    const std::string& scale = Scale();
    PatchTable table;
    for (auto _ : state)
        LoadIntoTable(scale, table);
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(scale.size()));
    state.counters["entries"] = table.Count();
}
BENCHMARK(BM_LoadScaleFromMemory)->Unit(benchmark::kMillisecond);

// From a file a block at a time, as the window reads a scale, then converted.
void BM_LoadScaleFromFile(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "bench_scale_million.txt";
    std::ofstream(path, std::ios::binary) << Scale();

    PatchTable table;
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        table.Clear();
        ParseScaleBlocks(
            [&](char* buffer, size_t size) {
                file.read(buffer, static_cast<std::streamsize>(size));
                return static_cast<long long>(file.gcount());
            },
            table, 1 << 20);
        table.LabToRgbAll();
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Scale().size()));
    state.counters["entries"] = table.Count();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadScaleFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
