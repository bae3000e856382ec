// CIEDE2000 per pair against Little CMS, each other formula per pair beside it, and a whole
// compare's differences and ranks by CIEDE2000 and by CMC.
#include <benchmark/benchmark.h>
#include <lcms2.h>

#include <cstdint>
#include <random>
#include <vector>

#include "Unitpatches.h"
#include "difference_formulas.h"

namespace {

struct Lab {
    float L, a, b;
};

// Reproducible colours spread over L* 0..100 and a*, b* -128..128. minstd_rand is defined to
// the bit by the C++ standard, unlike the standard distributions, so we scale by hand.
std::vector<Lab> PseudoRandomLabs(size_t count, uint32_t seed)
{
    std::minstd_rand engine(seed);
    const auto uniform = [&](double lo, double hi) {
        const double unit = double(engine() - std::minstd_rand::min())
                            / double(std::minstd_rand::max() - std::minstd_rand::min());
        return float(lo + (hi - lo) * unit);
    };
    std::vector<Lab> labs(count);
    for (Lab& lab : labs)
        lab = {uniform(0, 100), uniform(-128, 128), uniform(-128, 128)};
    return labs;
}

constexpr size_t pairCount = 4096;  // small enough to stay in cache: measures arithmetic only
const std::vector<Lab> firsts = PseudoRandomLabs(pairCount, 1);
const std::vector<Lab> seconds = PseudoRandomLabs(pairCount, 2);
constexpr Lab sample = {82, 11, 41};

cmsCIELab ToLittleCms(const Lab& lab)
{
    return {lab.L, lab.a, lab.b};
}

// One pair per iteration, cycling through the same pairs for both implementations.
template <typename Difference>
void RunPairs(benchmark::State& state, Difference difference)
{
    size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(difference(firsts[k], seconds[k]));
        k = (k + 1) % pairCount;
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_DeltaE2000(benchmark::State& state)
{
    RunPairs(state, [](const Lab& first, const Lab& second) {
        return PatchTable::DeltaE2000(first.L, first.a, first.b, second.L, second.a, second.b);
    });
}
BENCHMARK(BM_DeltaE2000);

void BM_LittleCmsDeltaE2000(benchmark::State& state)
{
    RunPairs(state, [](const Lab& first, const Lab& second) {
        const cmsCIELab lab1 = ToLittleCms(first);
        const cmsCIELab lab2 = ToLittleCms(second);
        return cmsCIE2000DeltaE(&lab1, &lab2, 1, 1, 1);
    });
}
BENCHMARK(BM_LittleCmsDeltaE2000);

// Each formula through the per-pair dispatch the compare uses, the references as the standard.
void BM_Difference(benchmark::State& state, const char* spelling)
{
    const DifferenceFormula formula = ParseFormula(spelling);
    RunPairs(state, [&](const Lab& standard, const Lab& batch) {
        return Difference(formula, standard.L, standard.a, standard.b, batch.L, batch.a, batch.b);
    });
}
BENCHMARK_CAPTURE(BM_Difference, de2000, "de2000");
BENCHMARK_CAPTURE(BM_Difference, de2000_2_1_1, "de2000:2:1:1");
BENCHMARK_CAPTURE(BM_Difference, cmc, "cmc");
BENCHMARK_CAPTURE(BM_Difference, de94, "de94");
BENCHMARK_CAPTURE(BM_Difference, de94t, "de94t");
BENCHMARK_CAPTURE(BM_Difference, de76, "de76");

void ScaleSizes(benchmark::internal::Benchmark* run)
{
    run->Arg(10'000)->Arg(100'000)->Arg(1'000'000)->Unit(benchmark::kMillisecond);
}

// A scale of the given size in file order, as the compare command sees it.
void BM_ComputeDeltaE(benchmark::State& state, const char* spelling)
{
    const DifferenceFormula formula = ParseFormula(spelling);
    const std::vector<Lab> references = PseudoRandomLabs(size_t(state.range(0)), 3);
    PatchTable table;
    for (const Lab& reference : references) {
        FPatch& patch = table.Patch(table.AddPatch());
        patch.L = reference.L;
        patch.a = reference.a;
        patch.b = reference.b;
    }
    for (auto _ : state)
        table.ComputeDeltaE(sample.L, sample.a, sample.b, formula);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK_CAPTURE(BM_ComputeDeltaE, de2000, "de2000")->Apply(ScaleSizes);
BENCHMARK_CAPTURE(BM_ComputeDeltaE, cmc, "cmc")->Apply(ScaleSizes);

// Little CMS over the same references: the differences alone, no ranks, no patch table.
void BM_LittleCmsOverReferences(benchmark::State& state)
{
    const std::vector<Lab> references = PseudoRandomLabs(size_t(state.range(0)), 3);
    std::vector<double> deltaEs(references.size());
    const cmsCIELab given = ToLittleCms(sample);
    for (auto _ : state) {
        for (size_t i = 0; i < references.size(); ++i) {
            const cmsCIELab reference = ToLittleCms(references[i]);
            deltaEs[i] = cmsCIE2000DeltaE(&given, &reference, 1, 1, 1);
        }
        benchmark::DoNotOptimize(deltaEs.data());
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_LittleCmsOverReferences)->Apply(ScaleSizes);

}  // namespace
