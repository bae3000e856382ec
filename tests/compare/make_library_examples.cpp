// Writes the shipped 24-colour chart, scale_chart24.txt, as a colour library in three formats
// beside it: chart24.ase, chart24.cxf and chart24.icc. Run by hand from the source folder:
//   build/tests/make_library_examples Data
// The swatch file and the CxF3 file hold the chart's numbers exactly; the ICC profile holds the
// nearest its 16-bit connection values can.
#include <QFile>
#include <QString>

#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "library_fixtures.h"
#include "scale_file.h"

namespace {

// The shortest decimal text that reads back as the same float.
std::string Shortest(float value)
{
    char text[32];
    const auto end = std::to_chars(std::begin(text), std::end(text), value).ptr;
    return std::string(text, end);
}

bool Save(const QString& path, const std::string& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size());
}

}  // namespace

int main(int argc, char** argv)
{
    const QString folder = QString::fromLocal8Bit(argc > 1 ? argv[1] : "Data") + QLatin1Char('/');
    PatchTable chart;
    ReadScaleEntries(chart, folder + QStringLiteral("scale_chart24.txt"));

    std::vector<std::string> blocks = {AseBlock(0xC001, AseName(u"Chart of 24 colours"))};
    std::string objects;
    std::vector<NamedColour> named;
    for (int32_t i = 0; i < chart.Count(); ++i) {
        const FPatch& p = chart.Patch(i);
        blocks.push_back(AseColour(QString::fromStdString(p.Name).toStdU16String(), "LAB ", {AseStoredL(p.L), p.a, p.b}));
        objects += CxfObject(p.Name, CxfLab("D50_2", Shortest(p.L), Shortest(p.a), Shortest(p.b)));
        named.push_back({"", p.Name, "", {p.L, p.a, p.b}});
    }
    blocks.push_back(AseBlock(0xC002, ""));

    const bool saved = Save(folder + QStringLiteral("chart24.ase"), Ase(blocks)) &&
                       Save(folder + QStringLiteral("chart24.cxf"), Cxf(objects, CxfSetup("D50_2", "D50", "2_Degree"))) &&
                       Save(folder + QStringLiteral("chart24.icc"), NamedColourProfile(named, 4.3, cmsSigLabData));
    if (!saved)
        std::fputs("Cannot write the examples\n", stderr);
    return saved ? 0 : 1;
}
