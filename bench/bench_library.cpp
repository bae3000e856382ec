// Reading a colour library of 30,000 colours, as swatch exchange and as CxF3, beside the same
// colours as a TAB scale: each read from a file and converted as the compare command does.
// Each run reports the process's peak resident memory so far; run one benchmark per process
// (--benchmark_filter) to read the peak of that format alone.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <charconv>
#include <string>
#include <vector>

#include "library_fixtures.h"
#include "scale_file.h"
#include "scale_generator.h"

namespace {

constexpr int kLibraryColours = 30'000;

const QTemporaryDir& Folder()
{
    static const QTemporaryDir folder;
    return folder;
}

std::string Shortest(float value)
{
    char text[32];
    return std::string(text, std::to_chars(std::begin(text), std::end(text), value).ptr);
}

QString Saved(const QString& name, const std::string& bytes)
{
    const QString path = Folder().filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes.data(), qint64(bytes.size())) != qint64(bytes.size()))
        std::abort();
    return path;
}

// The three files, written once outside any timing: the TAB scale, and its colours as the two
// libraries, holding the same numbers.
struct LibraryFiles {
    QString tab, ase, cxf;
};

const LibraryFiles& Files()
{
    static const LibraryFiles files = [] {
        LibraryFiles made;
        made.tab = Saved(QStringLiteral("scale_bench.txt"), GenerateScale(kLibraryColours));
        PatchTable colours;
        ReadScaleEntries(colours, made.tab);
        std::vector<std::string> blocks;
        std::string objects;
        for (int32_t i = 0; i < colours.Count(); ++i) {
            const FPatch& p = colours.Patch(i);
            blocks.push_back(AseColour(QString::fromStdString(p.Name).toStdU16String(), "LAB ", {AseStoredL(p.L), p.a, p.b}));
            objects += CxfObject(p.Name, CxfLab("D50_2", Shortest(p.L), Shortest(p.a), Shortest(p.b)));
        }
        made.ase = Saved(QStringLiteral("bench.ase"), Ase(blocks));
        made.cxf = Saved(QStringLiteral("bench.cxf"), Cxf(objects, CxfSetup("D50_2", "D50", "2_Degree")));
        return made;
    }();
    return files;
}

void LoadFile(benchmark::State& state, const QString& path)
{
    PatchTable table;
    for (auto _ : state)
        LoadScaleFile(table, path);
    if (table.Count() != kLibraryColours)
        state.SkipWithError("not every colour was read");
    state.SetItemsProcessed(state.iterations() * table.Count());
    state.counters["file_MB"] = double(QFile(path).size()) / (1024 * 1024);
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024;  // ru_maxrss is in KiB
}

void BM_LoadTabScale(benchmark::State& state) { LoadFile(state, Files().tab); }
void BM_LoadSwatchExchange(benchmark::State& state) { LoadFile(state, Files().ase); }
void BM_LoadCxf(benchmark::State& state) { LoadFile(state, Files().cxf); }
BENCHMARK(BM_LoadTabScale)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadSwatchExchange)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadCxf)->Unit(benchmark::kMillisecond);

}  // namespace
