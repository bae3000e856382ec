// Speed of the colour conversion: what one keystroke of the window costs, a large batch beside
// Little CMS, and the price of the overflow check at every rounding point.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdint>
#include <vector>

#include "Unitpatches.h"
#include "float_errors.h"

namespace {

constexpr int32_t BatchSize = 100'000;

// A spread of colours over the whole L*a*b* range, inside sRGB and far outside it.
float BatchL(int32_t i) { return static_cast<float>(i % 101); }
float BatchA(int32_t i) { return static_cast<float>(i * 7 % 241 - 120); }
float BatchB(int32_t i) { return static_cast<float>(i * 13 % 241 - 120); }

// Per keystroke the window sets the working space up again and converts its one sample, from
// L*a*b* or from sRGB. The sample holds the same colour both ways, so every pass repeats the first.
void BM_Keystroke(benchmark::State& state, void (PatchTable::*convert)())
{
    PatchTable table;
    FPatch& sample = table.Patch(table.AddPatch());
    sample.L = 82;
    sample.a = 11;
    sample.b = 41;
    sample.R = 0.9569101f;
    sample.G = 0.7650905f;
    sample.B = 0.4975181f;
    for (auto _ : state) {
        table.SetWorkingSpace(WorkingSpaceSRGB);
        (table.*convert)();
        benchmark::DoNotOptimize(sample);
    }
}
BENCHMARK_CAPTURE(BM_Keystroke, LabToRgb, &PatchTable::LabToRgbAll);
BENCHMARK_CAPTURE(BM_Keystroke, RgbToLab, &PatchTable::RgbToLabAll);

void BM_LabToRgbAllBatch(benchmark::State& state)
{
    PatchTable table;
    for (int32_t i = 0; i < BatchSize; ++i) {
        FPatch& p = table.Patch(table.AddPatch());
        p.L = BatchL(i);
        p.a = BatchA(i);
        p.b = BatchB(i);
    }
    for (auto _ : state) {
        table.LabToRgbAll();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BatchSize);
}
BENCHMARK(BM_LabToRgbAllBatch)->Unit(benchmark::kMillisecond);

// Baseline: Little CMS turning the same batch from L*a*b* (D50) into sRGB floats. It rounds
// nothing to single precision on the way and makes no display colour or hex text.
void BM_LittleCmsLabToRgbBatch(benchmark::State& state)
{
    std::vector<float> lab, rgb(3 * BatchSize);
    for (int32_t i = 0; i < BatchSize; ++i)
        lab.insert(lab.end(), {BatchL(i), BatchA(i), BatchB(i)});
    const cmsHPROFILE labProfile = cmsCreateLab4Profile(nullptr);
    const cmsHPROFILE srgbProfile = cmsCreate_sRGBProfile();
    const cmsHTRANSFORM transform = cmsCreateTransform(labProfile, TYPE_Lab_FLT, srgbProfile, TYPE_RGB_FLT,
                                                       INTENT_RELATIVE_COLORIMETRIC, cmsFLAGS_NOOPTIMIZE);
    for (auto _ : state) {
        cmsDoTransform(transform, lab.data(), rgb.data(), BatchSize);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * BatchSize);
    cmsDeleteTransform(transform);
    cmsCloseProfile(srgbProfile);
    cmsCloseProfile(labProfile);
}
BENCHMARK(BM_LittleCmsLabToRgbBatch)->Unit(benchmark::kMillisecond);

// One rounding point with and without its overflow check. A conversion either way passes 30
// of them per patch, and the set-up of a keystroke 51 more. The checks are off the critical
// path, so the difference per store here, a throughput bound, times those counts and against
// the times above, gives an upper bound of the share the checks take.
template <bool Checked>
void BM_StoreAsFloat(benchmark::State& state)
{
    std::vector<double> values(1024);
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = 0.5 + 1e-3 * static_cast<double>(i);
    for (auto _ : state) {
        for (const double value : values) {
            float stored = Checked ? ToFloat(value) : static_cast<float>(value);
            benchmark::DoNotOptimize(stored);
        }
    }
    state.SetItemsProcessed(state.iterations() * static_cast<int64_t>(values.size()));
}
BENCHMARK(BM_StoreAsFloat<false>)->Name("BM_StoreAsFloat/unchecked");
BENCHMARK(BM_StoreAsFloat<true>)->Name("BM_StoreAsFloat/checked");

}  // namespace
