// The whole compare behind the compare button (scale read, every reference converted, CIEDE2000
// and ranks, file order back, page written) on generated scales of 10,000 to 1,000,000
// references, beside a bare nearest-colour search with Little CMS reading the same file; and a
// batch of 1,000 samples against 10,000 references. No window: the compare module alone.
// Each run reports the process's peak resident memory so far; run one size per process to read
// the peak of that size alone (scripts/bench-compare does).
#include <benchmark/benchmark.h>
#include <lcms2.h>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <cfloat>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "compare.h"
#include "scale_generator.h"

namespace {

// The working folder of the whole run: Data/ with one scale per size, and the page.
QTemporaryDir& WorkingFolder()
{
    static QTemporaryDir folder;
    return folder;
}

QString ScaleName(int references) { return QStringLiteral("scale_bench_%1.txt").arg(references); }

// Written once per size, outside any timing.
std::string GeneratedScaleFile(int references)
{
    const QString path = WorkingFolder().filePath(QStringLiteral("Data/") + ScaleName(references));
    if (!QFile::exists(path)) {
        QDir(WorkingFolder().path()).mkpath(QStringLiteral("Data"));
        std::ofstream(path.toStdString(), std::ios::binary) << GenerateScale(references);
    }
    return path.toStdString();
}

void ReportPeakMemory(benchmark::State& state)
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
}

// 10,000, 30,000 (a large colour library), 100,000 and 1,000,000 references.
const std::vector<int64_t> Sizes{10'000, 30'000, 100'000, 1'000'000};

// Timed by the clock: the compare waits for the disk.
void ScaleSizes(benchmark::internal::Benchmark* benchmark)
{
    benchmark->ArgsProduct({Sizes})->Unit(benchmark::kMillisecond)->UseRealTime();
}

void PinThreads(bool oneCore)
{
    if (oneCore)
        setenv("COLOUR_THREADS", "1", 1);
    else
        unsetenv("COLOUR_THREADS");
}

CompareRequest RequestFor(int references)
{
    GeneratedScaleFile(references);
    QDir::setCurrent(WorkingFolder().path());
    return {QStringLiteral("Data/") + ScaleName(references), 82, 11, 41, QStringLiteral("Sample.html"),
            FramedReferenceCount};
}

// Runs the compare once per iteration; false, with the benchmark skipped, when it fails.
bool Run(benchmark::State& state, const CompareRequest& request, PatchTable& scale, PatchTable& sample)
{
    try {
        benchmark::DoNotOptimize(Compare(request, scale, sample));
        return true;
    } catch (const std::exception& error) {
        state.SkipWithError(error.what());
        return false;
    }
}

// A compare in the window after its first: the window keeps its table from compare to compare,
// so this one does too, and an untimed compare comes first. The second argument 1 pins the
// compare to one thread, 0 lets it use every core.
void BM_CompareCommand(benchmark::State& state)
{
    const int references = static_cast<int>(state.range(0));
    PinThreads(state.range(1) == 1);
    const CompareRequest request = RequestFor(references);
    PatchTable scale;
    PatchTable sample;
    if (!Run(state, request, scale, sample))
        return;
    for (auto _ : state)
        if (!Run(state, request, scale, sample))
            break;
    state.counters["references"] = scale.Count();
    ReportPeakMemory(state);
}
BENCHMARK(BM_CompareCommand)
    ->ArgsProduct({Sizes, {0, 1}})
    ->ArgNames({"references", "one_core"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The first compare after the program starts, on every core: its table is new, so the memory of
// every patch and name is fresh from the system.
void BM_FirstCompare(benchmark::State& state)
{
    PinThreads(false);
    const CompareRequest request = RequestFor(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        auto scale = std::make_unique<PatchTable>();
        PatchTable sample;
        state.ResumeTiming();
        if (!Run(state, request, *scale, sample))
            break;
        state.PauseTiming();
        scale.reset();
        state.ResumeTiming();
    }
    ReportPeakMemory(state);
}
BENCHMARK(BM_FirstCompare)->Apply(ScaleSizes);

// The quality-control batch: a day's 1,000 measured samples against a fan deck of 10,000
// references, ten million differences, each sample's closest two found; no page.
void BM_BatchOfSamples(benchmark::State& state)
{
    constexpr int references = 10'000;
    constexpr int samples = 1'000;
    const QString scalePath = QString::fromStdString(GeneratedScaleFile(references));
    const QString samplesPath = WorkingFolder().filePath(QStringLiteral("samples_bench.txt"));
    if (!QFile::exists(samplesPath))
        std::ofstream(samplesPath.toStdString(), std::ios::binary) << GenerateScale(samples);

    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(CompareBatch(scalePath, samplesPath, FramedReferenceCount));
        } catch (const std::exception& error) {
            state.SkipWithError(error.what());
            break;
        }
    }
    state.SetItemsProcessed(state.iterations() * int64_t(references) * samples);  // differences
    ReportPeakMemory(state);
}
BENCHMARK(BM_BatchOfSamples)->Unit(benchmark::kMillisecond)->UseRealTime();

// The baseline: what a plain C program does to find the nearest reference with Little CMS. It
// reads the same file line by line, skips comments and converts nothing, ranks nothing and
// writes no page.
void BM_LittleCmsNearest(benchmark::State& state)
{
    const std::string path = GeneratedScaleFile(static_cast<int>(state.range(0)));
    const cmsCIELab sample{82, 11, 41};
    char line[512];
    for (auto _ : state) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) {
            state.SkipWithError("cannot open the scale");
            break;
        }
        double nearest = DBL_MAX;
        int count = 0;
        while (std::fgets(line, sizeof line, file)) {
            if (std::strncmp(line, "//", 2) == 0)
                continue;
            char* field = std::strchr(line, '\t');
            if (!field)
                continue;
            cmsCIELab reference;
            reference.L = std::strtod(field + 1, &field);
            reference.a = std::strtod(field + 1, &field);
            reference.b = std::strtod(field + 1, &field);
            const double difference = cmsCIE2000DeltaE(&sample, &reference, 1, 1, 1);
            if (difference < nearest)
                nearest = difference;
            ++count;
        }
        std::fclose(file);
        benchmark::DoNotOptimize(nearest);
        state.counters["references"] = count;
    }
    ReportPeakMemory(state);
}
BENCHMARK(BM_LittleCmsNearest)->Apply(ScaleSizes);

}  // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
