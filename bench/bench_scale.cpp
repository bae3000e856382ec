// Reading scale text: single numbers, and a scale of a million references from memory and from
// a file, each converted to display colours as the compare command does; CGATS files with
// L*a*b* and with spectra.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "cgats_scale.h"
#include "number_text.h"
#include "scale_generator.h"
#include "scale_text.h"

namespace {

constexpr int kScaleReferences = 1'000'000;

// Generated on the first call and kept until the process ends. Both callers first ask for it ahead
// of their timed loop, so the generation is not measured.
const std::string& Scale()
{
    static const std::string scale = GenerateScale(kScaleReferences);
    return scale;
}

void LoadIntoTable(std::string_view bytes, PatchTable& table)
{
    // One table serves every pass, so it is emptied first to leave the count of a single scale at
    // the end.
    table.Clear();
    ParseScaleText(bytes, table);
    table.LabToRgbAll();
}

void BM_ReadNumberText(benchmark::State& state)
{
    // Whole numbers, a decimal comma, surrounding spaces, an exponent and a text that is no number
    // take turns, one per iteration, so the reported time is a mean over the eight.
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
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before the first pass opens it.
    std::ofstream(path, std::ios::binary) << Scale();

    PatchTable table;
    for (auto _ : state) {
        // A new stream per pass starts again at the first byte, so opening the file is part of the
        // measured time.
        std::ifstream file(path, std::ios::binary);
        table.Clear();
        ParseScaleBlocks(
            [&](char* buffer, size_t size) {
                file.read(buffer, static_cast<std::streamsize>(size));
                // The last block is usually short: read then sets the fail bit, but gcount still
                // gives the bytes that arrived, and 0 on a further call.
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

// ---- CGATS: 30,000 measured colours with L*a*b* alone, and the same rows as 36 bands of
// reflectance (380 to 730 nm) whose L*a*b* is computed under D50/2° ----

constexpr int kCgatsRows = 30'000;

// The declared field count must match the names and the values per row: 37 is SAMPLE_ID and 36
// bands, 4 is SAMPLE_ID and three coordinates.
std::string CgatsRows(bool spectral)
{
    std::string text = "CGATS.17\nNUMBER_OF_FIELDS " + std::to_string(spectral ? 37 : 4) + "\nBEGIN_DATA_FORMAT\nSAMPLE_ID";
    for (int band = 0; band < (spectral ? 36 : 0); ++band)
        text += " SPECTRAL_NM" + std::to_string(380 + 10 * band);
    text += spectral ? "" : " LAB_L LAB_A LAB_B";
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + std::to_string(kCgatsRows) + "\nBEGIN_DATA\n";
    char number[16];
    for (int row = 0; row < kCgatsRows; ++row) {
        text += "P" + std::to_string(row);
        for (int band = 0; band < (spectral ? 36 : 3); ++band) {
            // Spectral values run from 500 to 9499, written 0.0500 to 0.9499; the others from 0 to
            // 8999, written 0.00 to 89.99. Row 1, band 2 gives 763 and " 0.0763", or 195 and "
            // 1.95".
            const int value = spectral ? (row * 37 + band * 113) % 9000 + 500 : (row * 53 + band * 71) % 9000;
            // The spectral format uses only the first value; C evaluates and ignores the surplus
            // argument.
            std::snprintf(number, sizeof number, spectral ? " 0.%04d" : " %d.%02d", spectral ? value : value / 100, value % 100);
            text += number;
        }
        text += "\n";
    }
    return text + "END_DATA\n";
}

void LoadCgats(benchmark::State& state, bool spectral)
{
    // Built before the loop, so only parsing and conversion are timed.
    const std::string text = CgatsRows(spectral);
    PatchTable table;
    for (auto _ : state) {
        table.Clear();
        ParseCgatsText(text, table);
        table.LabToRgbAll();
    }
    state.counters["rows"] = table.Count();
}

void BM_CgatsLabOnly(benchmark::State& state)
{
    LoadCgats(state, false);
}
BENCHMARK(BM_CgatsLabOnly)->Unit(benchmark::kMillisecond);

void BM_CgatsSpectral36Bands(benchmark::State& state)
{
    LoadCgats(state, true);
}
BENCHMARK(BM_CgatsSpectral36Bands)->Unit(benchmark::kMillisecond);

}  // namespace
