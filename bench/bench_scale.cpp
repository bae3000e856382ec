// Reading scale text: single numbers, and a million-line scale from memory and from a file,
// each converted to display colours as the compare command does.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "number_text.h"
#include "scale_text.h"

namespace {

constexpr int kScaleLines = 1'000'000;

// A fixed linear congruential generator (Numerical Recipes constants), so every run reads the
// same bytes.
class Lcg {
public:
    // A value in [low, high) with two decimals.
    float Next(float low, float high)
    {
        state_ = state_ * 1664525u + 1013904223u;
        const auto hundredths = static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24);
        return low + static_cast<float>(static_cast<int>(hundredths * (high - low) * 100)) / 100;
    }

private:
    uint32_t state_ = 12345u;
};

void AppendNumber(std::string& text, float value)
{
    std::array<char, 32> digits;
    const auto end =
        std::to_chars(digits.data(), digits.data() + digits.size(), value, std::chars_format::fixed, 2)
            .ptr;
    text.append(digits.data(), end);
}

// Entries with names of varying length, a comment every hundred lines, CR LF line ends.
std::string GenerateScale(int lines)
{
    std::string text;
    text.reserve(static_cast<size_t>(lines) * 40);
    Lcg random;
    for (int i = 0; i < lines; ++i) {
        if (i % 100 == 0) {
            text += "// block " + std::to_string(i / 100) + "\r\n";
            continue;
        }
        text += "Reference ";
        text += std::to_string(i);
        text += '\t';
        AppendNumber(text, random.Next(0, 100));
        text += '\t';
        AppendNumber(text, random.Next(-100, 100));
        text += '\t';
        AppendNumber(text, random.Next(-100, 100));
        text += "\r\n";
    }
    return text;
}

const std::string& Scale()
{
    static const std::string scale = GenerateScale(kScaleLines);
    return scale;
}

void LoadIntoTable(std::string_view bytes, PatchTable& table)
{
    table.Clear();
    ParseScaleText(bytes, table, '.');
    table.LabToRgbAll();
}

void BM_ReadNumberText(benchmark::State& state)
{
    const std::string_view texts[] = {"82", "-1.5", "12,25", " 63.125 ", "1e1", "-0.07", "100", "abc"};
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(ReadNumberText(texts[i], '.'));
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

// The whole file read in one go, as the window reads a scale, then parsed and converted.
void BM_LoadScaleFromFile(benchmark::State& state)
{
    const auto path = std::filesystem::temp_directory_path() / "bench_scale_million.txt";
    std::ofstream(path, std::ios::binary) << Scale();

    PatchTable table;
    for (auto _ : state) {
        std::ifstream file(path, std::ios::binary);
        std::string bytes(std::filesystem::file_size(path), '\0');
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        LoadIntoTable(bytes, table);
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(Scale().size()));
    state.counters["entries"] = table.Count();
    std::filesystem::remove(path);
}
BENCHMARK(BM_LoadScaleFromFile)->Unit(benchmark::kMillisecond);

}  // namespace
