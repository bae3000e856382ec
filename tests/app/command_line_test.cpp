// The program run with arguments, as a separate process with no display: every option, the
// errors and their exit statuses, the three formats, the page against the window's, the batch
// against the pages of its samples.
#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <vector>
#include <gtest/gtest.h>

#include "Unit1.h"
#include "common/file_size_limit.h"
#include "open_recorder.h"
#include "page_lines.h"
#include "system_locale.h"
#include "working_folder.h"

namespace {

// File order differs from the order by difference. The names bring what the formats must keep
// or escape: a comma, Windows-1251 bytes, a backslash and a control character; Back\slash and
// Light lie equally far from L* 50.
const QByteArray ScaleText = "// test scale\r\n"
                             "Ink\t10\t0\t0\r\n"
                             "\"Sand, dark\"\t71.6\t-4.5\t20.49\r\n"
                             "Twin\t82\t11\t41\r\n"
                             "\xC1\xE5\xEB\t30\t0\t0\r\n"
                             "Back\\slash\x01" "ctl\t40\t0\t0\r\n"
                             "Light\t60\t0\t0\r\n";

const QByteArray SamplesText = "// measured today\n"
                               "Mid\t50\t0\t0\n"
                               "Warm\t82\t11\t41\n"
                               "Olive\t60.5\t-20.25\t30\n";

// CGATS spectra at 380 to 730 nm every 10 nm, a row per name: the values of `fields` (if any),
// then the reflectance at each wavelength.
struct SpectralRow {
    QByteArray name;
    QByteArray values;
    std::vector<double> reflectance;
};

QByteArray SpectralCgats(const QByteArray& keywords, const QByteArray& fields, const std::vector<SpectralRow>& rows)
{
    QByteArray text = "CGATS.17\n" + keywords + "NUMBER_OF_FIELDS " + QByteArray::number(1 + fields.count(' ') + 36) +
                      "\nBEGIN_DATA_FORMAT\nSAMPLE_NAME" + fields;
    for (int nm = 380; nm <= 730; nm += 10)
        text += " SPECTRAL_NM" + QByteArray::number(nm);
    text += "\nEND_DATA_FORMAT\nNUMBER_OF_SETS " + QByteArray::number(qsizetype(rows.size())) + "\nBEGIN_DATA\n";
    for (const SpectralRow& row : rows) {
        text += row.name + row.values;
        for (const double value : row.reflectance)
            text += " " + QByteArray::number(value, 'f', 4);
        text += "\n";
    }
    return text + "END_DATA\n";
}

std::vector<double> Flat(double factor)
{
    return std::vector<double>(36, factor);
}

// A red: 5 % in the blue rising to 75 % around 590 nm.
std::vector<double> Rose()
{
    std::vector<double> values;
    for (int nm = 380; nm <= 730; nm += 10)
        values.push_back(0.05 + 0.7 / (1 + std::exp(-(nm - 590) / 15.0)));
    return values;
}

// Rose plus a wave the D50/2° observer does not see (a metameric black): the same colour under
// D50, another under tungsten light and the fluorescent lamp.
const std::vector<double> Metamer = {
    0.0501, 0.1043, 0.1422, 0.1534, 0.1402, 0.1083, 0.0709, 0.0323, 0.0071, 0.0021, 0.0236, 0.0645,
    0.1121, 0.1452, 0.1523, 0.1332, 0.0972, 0.0630, 0.0553, 0.0968, 0.1989, 0.3504, 0.5187, 0.6649,
    0.7638, 0.8082, 0.8050, 0.7678, 0.7166, 0.6718, 0.6497, 0.6583, 0.6955, 0.7498, 0.8040, 0.8409};

// The scale's own L*a*b* is right for Grey and wrong for Rose.
const QByteArray SpectralScaleText = SpectralCgats("MEASUREMENT_SOURCE \"Illumination=D50 ObserverAngle=2\"\n",
                                                   " LAB_L LAB_A LAB_B", {{"Grey", " 76.07 0 0", Flat(0.5)}, {"Rose", " 50 0 0", Rose()}});
const QByteArray SpectralSamplesText = SpectralCgats("", "", {{"Pale", "", Flat(0.48)}, {"Pink", "", Metamer}});

// A CxF3 library with one colour and one Object measured only as a spectrum, which is skipped.
const QByteArray FanDeckText = "<CxF xmlns='http://colorexchangeformat.com/CxF3-core'><Resources><ObjectCollection>"
                               "<Object Name='Spectrum only'><ColorValues><ReflectanceSpectrum>0.5</ReflectanceSpectrum></ColorValues></Object>"
                               "<Object Name='Warm'><ColorValues><ColorCIELab><L>82</L><A>11</A><B>41</B></ColorCIELab></ColorValues>"
                               "</Object></ObjectCollection></Resources></CxF>";

struct Finished {
    int status = -1;
    QByteArray out;
    QByteArray err;
};

// No display of any kind and no offscreen platform: the command line must need none. The
// locale is fixed unless a test asks for another.
QProcessEnvironment WithoutDisplay(const QString& locale = QStringLiteral("C.UTF-8"))
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    environment.insert(QStringLiteral("LC_ALL"), locale);
    return environment;
}

Finished RunProgram(const QStringList& arguments, const QProcessEnvironment& environment = WithoutDisplay(),
                    const QByteArray& input = QByteArray())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(COLOUR_COMPARE_PROGRAM), arguments);
    // Standard input is a pipe that ends after the input, as after `printf ... |`.
    process.write(input);
    process.closeWriteChannel();
    EXPECT_TRUE(process.waitForFinished(30'000));
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1, process.readAllStandardOutput(),
            process.readAllStandardError()};
}

class CommandLineFolder : public WorkingFolder {
protected:
    CommandLineFolder()
    {
        QDir().mkdir(QStringLiteral("Data"));
        Write(QStringLiteral("Data/scale_test.txt"), ScaleText);
        Write(QStringLiteral("samples.txt"), SamplesText);
        Write(QStringLiteral("Data/scale_spectral.txt"), SpectralScaleText);
        Write(QStringLiteral("spectral_samples.txt"), SpectralSamplesText);
        Write(QStringLiteral("Data/fan.cxf"), FanDeckText);
        Write(QStringLiteral("Data/cut.ase"), QByteArray("ASEF\0\1", 6));
    }
};

struct Case {
    const char* label;
    QStringList arguments;
    int status;
    QByteArray out;  // exact
    QByteArray err;  // exact, or for status 2 the first line before the usage
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.label;
}

const QStringList Scale = {"--scale", "Data/scale_test.txt"};

const Case Cases[] = {
    {"LabDefaultTopTwoAsTsv", Scale + QStringList{"--lab", "82,11,41"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n"
     "1\tTwin\t82.00\t11.00\t41.00\t0.00\n"
     "2\tSand, dark\t71.60\t-4.50\t20.49\t16.26\n",
     ""},
    {"LabWithSignsAndDecimals", Scale + QStringList{"--lab=+71.6,-4.5,20.49", "--top", "1"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tSand, dark\t71.60\t-4.50\t20.49\t0.00\n", ""},
    {"TopBeyondTheScaleGivesAll", Scale + QStringList{"--lab", "82,11,41", "--top", "50"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n"
     "1\tTwin\t82.00\t11.00\t41.00\t0.00\n"
     "2\tSand, dark\t71.60\t-4.50\t20.49\t16.26\n"
     "3\tLight\t60.00\t0.00\t0.00\t27.63\n"
     "4\tBack\\slash\x01" "ctl\t40.00\t0.00\t0.00\t42.52\n"
     "5\t\xC1\xE5\xEB\t30.00\t0.00\t0.00\t53.22\n"
     "6\tInk\t10.00\t0.00\t0.00\t72.62\n",
     ""},
    // sRGB 236, 198, 121 shows as L*a*b* 81, 5, 43 in the window, which is what it compares.
    {"RgbComparesTheWholeNumberLab", Scale + QStringList{"--rgb", "236,198,121"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n"
     "1\tTwin\t82.00\t11.00\t41.00\t4.65\n"
     "2\tSand, dark\t71.60\t-4.50\t20.49\t13.83\n",
     ""},
    {"CsvQuotesAsRfc4180", Scale + QStringList{"--lab", "82,11,41", "--format", "csv", "--top", "3"}, 0,
     "rank,name,L,a,b,deltaE\r\n"
     "1,Twin,82.00,11.00,41.00,0.00\r\n"
     "2,\"Sand, dark\",71.60,-4.50,20.49,16.26\r\n"
     "3,Light,60.00,0.00,0.00,27.63\r\n",
     ""},
    {"JsonEscapesAndKeepsTheBytes", Scale + QStringList{"--lab", "35,0,0", "--format", "json", "--top", "2"}, 0,
     "{\"references\":6,\"closest\":["
     "{\"rank\":1,\"name\":\"\\ufffd\\ufffd\\ufffd\",\"name_bytes\":\"c1e5eb\",\"L\":30,\"a\":0,\"b\":0,\"deltaE\":3.99},"
     "{\"rank\":2,\"name\":\"Back\\\\slash\\u0001ctl\",\"L\":40,\"a\":0,\"b\":0,\"deltaE\":4.25}]}\n",
     ""},
    {"BatchAsTsvInSampleOrder", Scale + QStringList{"--samples", "samples.txt"}, 0,
     "sample\trank\tname\tL\ta\tb\tdeltaE\n"
     "Mid\t1\tLight\t60.00\t0.00\t0.00\t9.47\n"
     "Mid\t2\tBack\\slash\x01" "ctl\t40.00\t0.00\t0.00\t9.47\n"
     "Warm\t1\tTwin\t82.00\t11.00\t41.00\t0.00\n"
     "Warm\t2\tSand, dark\t71.60\t-4.50\t20.49\t16.26\n"
     "Olive\t1\tSand, dark\t71.60\t-4.50\t20.49\t13.74\n"
     "Olive\t2\tLight\t60.00\t0.00\t0.00\t21.21\n",
     ""},
    {"BatchAsCsv", Scale + QStringList{"--samples", "samples.txt", "--top", "1", "--format", "csv"}, 0,
     "sample,rank,name,L,a,b,deltaE\r\n"
     "Mid,1,Light,60.00,0.00,0.00,9.47\r\n"
     "Warm,1,Twin,82.00,11.00,41.00,0.00\r\n"
     "Olive,1,\"Sand, dark\",71.60,-4.50,20.49,13.74\r\n",
     ""},
    {"BatchAsJson", Scale + QStringList{"--samples", "samples.txt", "--top", "1", "--format", "json"}, 0,
     "{\"references\":6,\"samples\":[\n"
     "{\"sample\":\"Mid\",\"closest\":[{\"rank\":1,\"name\":\"Light\",\"L\":60,\"a\":0,\"b\":0,\"deltaE\":9.47}]},\n"
     "{\"sample\":\"Warm\",\"closest\":[{\"rank\":1,\"name\":\"Twin\",\"L\":82,\"a\":11,\"b\":41,\"deltaE\":0.00}]},\n"
     "{\"sample\":\"Olive\",\"closest\":[{\"rank\":1,\"name\":\"Sand, dark\",\"L\":71.6,\"a\":-4.5,\"b\":20.49,"
     "\"deltaE\":13.74}]}]}\n",
     ""},
    // A flat grey is the same grey under every light: only the conditions' name changes.
    {"SpectraUnderTheChosenLightAndObserver",
     {"--scale", "Data/scale_spectral.txt", "--lab", "76,0,0", "--illuminant", "d65", "--observer", "10", "--format", "json", "--top", "1"}, 0,
     "{\"references\":2,\"conditions\":\"D65/10°\",\"closest\":[{\"rank\":1,\"name\":\"Grey\",\"L\":76.06926,\"a\":0,\"b\":0,\"deltaE\":0.05}]}\n",
     ""},
    {"MetamerMatchesUnderD50OnlyWithAlso",
     {"--scale", "Data/scale_spectral.txt", "--samples", "spectral_samples.txt", "--top", "1", "--also", "A,F11"}, 0,
     "sample\trank\tname\tL\ta\tb\tdeltaE\tdeltaE A\tdeltaE F11\n"
     "Pale\t1\tGrey\t76.07\t0.00\t0.00\t0.90\t0.90\t0.90\n"
     "Pink\t1\tRose\t56.06\t53.89\t50.20\t0.02\t1.46\t3.36\n",
     ""},
    // Under the light of the main column, the column of --also repeats it, by the same formula.
    {"AlsoComparesByTheChosenFormula",
     {"--scale", "Data/scale_spectral.txt", "--samples", "spectral_samples.txt", "--top", "1", "--formula", "cmc", "--also", "D50,A"}, 0,
     "sample\trank\tname\tL\ta\tb\tdeltaE\tdeltaE D50\tdeltaE A\n"
     "Pale\t1\tGrey\t76.07\t0.00\t0.00\t0.47\t0.47\t0.47\n"
     "Pink\t1\tRose\t56.06\t53.89\t50.20\t0.03\t0.03\t2.06\n",
     ""},
    {"CheckOwnLabUnderTheDeclaredConditions", {"--check", "Data/scale_spectral.txt", "--illuminant", "A"}, 0,
     "Data/scale_spectral.txt: 2 colours, their own L*a*b* against their spectra under D50/2° (as the file declares): "
     "largest ΔE00 28.43 (Rose), mean 14.21\n",
     ""},
    // The shipped chart as colour libraries, and a library with an entry it skips.
    {"SwatchExchangeScale", {"--scale", COLOUR_DATA_DIR "/chart24.ase", "--lab", "95.82,-0.15,0.48", "--top", "1"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tWhite\t95.82\t-0.15\t0.48\t0.00\n", ""},
    {"CxfScale", {"--scale", COLOUR_DATA_DIR "/chart24.cxf", "--lab", "95.82,-0.15,0.48", "--top", "1"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tWhite\t95.82\t-0.15\t0.48\t0.00\n", ""},
    // The profile holds the nearest its 16-bit connection values can.
    {"IccNamedColourScale", {"--scale", COLOUR_DATA_DIR "/chart24.icc", "--lab", "95.82,-0.15,0.48", "--top", "1"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tWhite\t95.82\t-0.15\t0.48\t0.00\n", ""},
    {"GimpPaletteScale", {"--scale", COLOUR_DATA_DIR "/web16.gpl", "--rgb", "250,5,5", "--top", "1"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tred\t53.87\t80.77\t68.77\t1.97\n", ""},
    {"LibrarySkipsAnEntry", {"--scale", "Data/fan.cxf", "--lab", "82,11,41"}, 0, "rank\tname\tL\ta\tb\tdeltaE\n1\tWarm\t82.00\t11.00\t41.00\t0.00\n",
     "Data/fan.cxf: skipped 1 of its entries, with no L*a*b* or sRGB (CMYK, spectra only)\n"},
    {"LibraryAsSamples", Scale + QStringList{"--samples", "Data/fan.cxf", "--top", "1"}, 0,
     "sample\trank\tname\tL\ta\tb\tdeltaE\nWarm\t1\tTwin\t82.00\t11.00\t41.00\t0.00\n",
     "Data/fan.cxf: skipped 1 of its entries, with no L*a*b* or sRGB (CMYK, spectra only)\n"},
    // CMC takes the reference as the standard; the components are the sample's from the reference.
    {"CmcWithComponentsAndATolerancePassed", Scale + QStringList{"--lab", "80,12,40", "--formula", "CMC", "--components", "--tolerance", "2"}, 0,
     "rank\tname\tL\ta\tb\tdeltaE\tdL\tdC\tdH\tpass\n"
     "1\tTwin\t82.00\t11.00\t41.00\t1.31\t-2.00\t-0.69\t-1.24\tyes\n"
     "2\tSand, dark\t71.60\t-4.50\t20.49\t18.50\t8.40\t20.78\t-14.86\tno\n",
     ""},
    {"ToleranceFailedExitsWithThree", Scale + QStringList{"--lab", "80,12,40", "--formula", "de94t", "--top", "1", "--format", "json", "--components", "--tolerance", "1"}, 3,
     "{\"references\":6,\"formula\":\"de94t\",\"closest\":[{\"rank\":1,\"name\":\"Twin\",\"L\":82,\"a\":11,\"b\":41,"
     "\"deltaE\":1.29,\"dL\":-2.00,\"dC\":-0.69,\"dH\":-1.24,\"pass\":false}]}\n",
     ""},
    {"BatchFailsWhenOneSampleIsBeyond", Scale + QStringList{"--samples", "samples.txt", "--formula", "de2000:2:1:1", "--tolerance", "10", "--top", "1"}, 3,
     "sample\trank\tname\tL\ta\tb\tdeltaE\tpass\n"
     "Mid\t1\tLight\t60.00\t0.00\t0.00\t4.74\tyes\n"
     "Warm\t1\tTwin\t82.00\t11.00\t41.00\t0.00\tyes\n"
     "Olive\t1\tSand, dark\t71.60\t-4.50\t20.49\t11.31\tno\n",
     ""},
    {"BatchWithinTheToleranceAsJson", Scale + QStringList{"--samples", "samples.txt", "--formula", "de76", "--tolerance", "30", "--top", "1", "--format", "json"}, 0,
     "{\"references\":6,\"formula\":\"de76\",\"samples\":[\n"
     "{\"sample\":\"Mid\",\"closest\":[{\"rank\":1,\"name\":\"Light\",\"L\":60,\"a\":0,\"b\":0,\"deltaE\":10.00,\"pass\":true}]},\n"
     "{\"sample\":\"Warm\",\"closest\":[{\"rank\":1,\"name\":\"Twin\",\"L\":82,\"a\":11,\"b\":41,\"deltaE\":0.00,\"pass\":true}]},\n"
     "{\"sample\":\"Olive\",\"closest\":[{\"rank\":1,\"name\":\"Sand, dark\",\"L\":71.6,\"a\":-4.5,\"b\":20.49,\"deltaE\":21.49,\"pass\":true}]}]}\n",
     ""},
    {"GraphicArtsCie94AsCsv", Scale + QStringList{"--lab", "80,12,40", "--formula", "de94", "--format", "csv", "--top", "1"}, 0,
     "rank,name,L,a,b,deltaE\r\n1,Twin,82.00,11.00,41.00,2.15\r\n", ""},
    {"DefaultFormulaNamedInJson", Scale + QStringList{"--lab", "80,12,40", "--formula", "de2000", "--top", "1", "--format", "json"}, 0,
     "{\"references\":6,\"formula\":\"de2000:1:1:1\",\"closest\":[{\"rank\":1,\"name\":\"Twin\",\"L\":82,\"a\":11,\"b\":41,\"deltaE\":1.66}]}\n",
     ""},
    {"Version", {"--version"}, 0, "ColourCompare " COLOUR_COMPARE_VERSION "\n", ""},

    {"MissingScale", {"--scale", "Data/missing.txt", "--lab", "1,2,3"}, 1, "", "Cannot open file Data/missing.txt\n"},
    {"FolderAsScale", {"--scale", "Data", "--lab", "1,2,3"}, 1, "", "Cannot open file Data\n"},
    {"MissingSamples", Scale + QStringList{"--samples", "none.txt"}, 1, "", "Cannot open file none.txt\n"},
    {"AbsurdSample", Scale + QStringList{"--lab", "3e38,0,0"}, 1, "", "Floating point overflow\n"},
    {"AlsoWithoutSpectra", Scale + QStringList{"--samples", "samples.txt", "--also", "A"}, 1, "",
     "the differences under other lights need spectra in the scale and in the samples file\n"},
    {"CheckWithoutSpectra", {"--check", "Data/scale_test.txt"}, 1, "",
     "Cannot read file Data/scale_test.txt: it has no spectra beside L*a*b* to check\n"},
    {"CorruptLibrary", {"--scale", "Data/cut.ase", "--lab", "1,2,3"}, 1, "", "Cannot read file Data/cut.ase: the header ends early\n"},
    {"PageInAMissingFolder", Scale + QStringList{"--lab", "1,2,3", "--page", "no/Sample.html"}, 1, "",
     "Cannot create file no/Sample.html\n"},

    {"NoScale", {"--lab", "1,2,3"}, 2, "", "ColourCompare: --scale is missing\n"},
    {"NoSample", Scale, 2, "", "ColourCompare: give one of --lab, --rgb and --samples\n"},
    {"TwoSamples", Scale + QStringList{"--lab", "1,2,3", "--rgb", "1,2,3"}, 2, "",
     "ColourCompare: give one of --lab, --rgb and --samples\n"},
    {"TwoNumbers", Scale + QStringList{"--lab", "1,2"}, 2, "",
     "ColourCompare: --lab needs three numbers separated by commas, not \"1,2\"\n"},
    {"NotANumber", Scale + QStringList{"--rgb", "1,x,3"}, 2, "",
     "ColourCompare: --rgb needs three numbers separated by commas, not \"1,x,3\"\n"},
    {"BlanksInsideANumber", Scale + QStringList{"--lab", "82, 1 1, 41"}, 2, "",
     "ColourCompare: --lab needs three numbers separated by commas, not \"82, 1 1, 41\"\n"},
    {"BeyondTheFloatRange", Scale + QStringList{"--lab", "1e39,0,0"}, 2, "",
     "ColourCompare: --lab needs three numbers separated by commas, not \"1e39,0,0\"\n"},
    {"PageWithBatch", Scale + QStringList{"--samples", "samples.txt", "--page", "p.html"}, 2, "",
     "ColourCompare: --page and --open show one sample; they do not go with --samples\n"},
    {"OpenWithoutPage", Scale + QStringList{"--lab", "1,2,3", "--open"}, 2, "", "ColourCompare: --open needs --page\n"},
    {"TopZero", Scale + QStringList{"--lab", "1,2,3", "--top", "0"}, 2, "",
     "ColourCompare: --top needs a whole number of 1 or more, not \"0\"\n"},
    {"UnknownFormat", Scale + QStringList{"--lab", "1,2,3", "--format", "xml"}, 2, "",
     "ColourCompare: --format is tsv, csv or json, not \"xml\"\n"},
    {"UnknownFormula", Scale + QStringList{"--lab", "1,2,3", "--formula", "cie2000"}, 2, "",
     "ColourCompare: --formula: unknown formula \"cie2000\": de2000, cmc, de94, de94t or de76\n"},
    {"WrongNumberOfFactors", Scale + QStringList{"--lab", "1,2,3", "--formula", "cmc:2"}, 2, "",
     "ColourCompare: --formula: cmc takes 2 factors, not 1: \"cmc:2\"\n"},
    {"FactorNotPositive", Scale + QStringList{"--lab", "1,2,3", "--formula", "de2000:2:0:1"}, 2, "",
     "ColourCompare: --formula: a factor is a positive number, not \"0\"\n"},
    {"NegativeTolerance", Scale + QStringList{"--lab", "1,2,3", "--tolerance", "-1"}, 2, "",
     "ColourCompare: --tolerance needs a number of 0 or more, not \"-1\"\n"},
    {"UnknownIlluminant", Scale + QStringList{"--lab", "1,2,3", "--illuminant", "D75"}, 2, "",
     "ColourCompare: --illuminant takes D50, D65, A, F2 or F11, not \"D75\"\n"},
    {"UnknownObserver", Scale + QStringList{"--lab", "1,2,3", "--observer", "5"}, 2, "",
     "ColourCompare: --observer is 2 or 10, not \"5\"\n"},
    {"UnknownSecondLight", Scale + QStringList{"--samples", "samples.txt", "--also", "A,X"}, 2, "",
     "ColourCompare: --also takes D50, D65, A, F2 or F11, not \"X\"\n"},
    {"AlsoWithoutSamples", Scale + QStringList{"--lab", "1,2,3", "--also", "A"}, 2, "",
     "ColourCompare: --also compares the spectra of a samples file; it needs --samples\n"},
    {"CheckWithAScale", Scale + QStringList{"--check", "Data/scale_test.txt"}, 2, "",
     "ColourCompare: --check goes with --illuminant and --observer only, not --scale\n"},
    {"UnknownOption", {"--colour"}, 2, "", "ColourCompare: Unknown option 'colour'.\n"},
    {"MissingValue", {"--scale"}, 2, "", "ColourCompare: Missing value after '--scale'.\n"},
    {"StrayArgument", Scale + QStringList{"--lab", "1,2,3", "extra"}, 2, "", "ColourCompare: unexpected argument \"extra\"\n"},
};

class CommandLineCase : public CommandLineFolder, public ::testing::WithParamInterface<Case> {};

TEST_P(CommandLineCase, PrintsAndExitsAsExpected)
{
    const Case& c = GetParam();
    const Finished run = RunProgram(c.arguments);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.toStdString(), c.out.toStdString());
    if (c.status == 2) {
        // The message, a blank line, then the usage.
        EXPECT_TRUE(run.err.startsWith(c.err + "\nUsage:\n")) << run.err.toStdString();
    } else {
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());
    }
    EXPECT_FALSE(QFile::exists(QStringLiteral("Sample.html"))) << "no page unless asked for";
}

INSTANTIATE_TEST_SUITE_P(Options, CommandLineCase, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.label); });

// Files and habits met outside: chart references named by their place on the chart, references
// read from XYZ, a pipe into standard input, values pasted with blanks after the commas.
// A ColorChecker reference as colour-management software ships it: the patch's place, XYZ and
// L*a*b*, of which L*a*b* is read.
const QByteArray ChartByPlace = "CTI3\n\n"
                                "DESCRIPTOR \"ColorChecker Passport reference\"\n"
                                "KEYWORD \"SAMPLE_LOC\"\n"
                                "NUMBER_OF_FIELDS 7\n"
                                "BEGIN_DATA_FORMAT\nSAMPLE_LOC XYZ_X XYZ_Y XYZ_Z LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                                "NUMBER_OF_SETS 3\n"
                                "BEGIN_DATA\n"
                                "A1 12.0 10.5 7.1 38.7 13.5 14.3\n"
                                "A2 41.0 37.0 27.0 65.71 18.13 17.81\n"
                                "A3 18.0 19.5 34.0 49.93 -4.88 -21.93\n"
                                "END_DATA\n";

const QByteArray UnnamedRows = "CGATS.17\nNUMBER_OF_FIELDS 3\n"
                               "BEGIN_DATA_FORMAT\nLAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
                               "NUMBER_OF_SETS 2\nBEGIN_DATA\n82 11 41\n50.5 0 0\nEND_DATA\n";

const QByteArray MeasuredXyz = "CGATS.17\nNUMBER_OF_FIELDS 4\n"
                               "BEGIN_DATA_FORMAT\nSAMPLE_ID XYZ_X XYZ_Y XYZ_Z\nEND_DATA_FORMAT\n"
                               "NUMBER_OF_SETS 2\nBEGIN_DATA\nOrange 40.1 33.2 6.5\nPaper 90 93 80\nEND_DATA\n";

// Several of the reader's blocks, the one exact match last.
QByteArray ManyBlocksOfReferences()
{
    QByteArray text;
    for (int i = 0; text.size() < 3 * 64 * 1024; ++i)
        text += "Far " + QByteArray::number(i) + "\t" + QByteArray::number(20 + i % 10) + "\t30\t30\n";
    return text + "Exact\t50\t0\t0\n";
}

struct HabitCase {
    const char* label;
    QStringList arguments;
    QByteArray input;  // on standard input
    int status;
    QByteArray out;  // exact
    QByteArray err;  // exact, or for status 2 the first line
};

void PrintTo(const HabitCase& c, std::ostream* out)
{
    *out << c.label;
}

const HabitCase HabitCases[] = {
    {"ChartNamedBySampleLoc", {"--scale", "chart.txt", "--lab", "50,-5,-22"}, "", 0,
     "rank\tname\tL\ta\tb\tdeltaE\n"
     "1\tA3\t49.93\t-4.88\t-21.93\t0.13\n"
     "2\tA1\t38.70\t13.50\t14.30\t32.46\n",
     ""},
    {"RowsWithoutNamesGoByNumber", {"--scale", "unnamed.txt", "--lab", "50,0,0"}, "", 0,
     "rank\tname\tL\ta\tb\tdeltaE\n"
     "1\t2\t50.50\t0.00\t0.00\t0.50\n"
     "2\t1\t82.00\t11.00\t41.00\t34.00\n",
     ""},
    {"XyzWithTwoDecimalsAsTsv", {"--scale", "xyz.txt", "--lab", "64,30,60", "--top", "1"}, "", 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tOrange\t64.32\t27.00\t52.74\t2.09\n", ""},
    {"XyzWithTwoDecimalsAsCsv", {"--scale", "xyz.txt", "--lab", "64,30,60", "--top", "1", "--format", "csv"}, "", 0,
     "rank,name,L,a,b,deltaE\r\n1,Orange,64.32,27.00,52.74,2.09\r\n", ""},
    // JSON is for programs: the stored floats, whole (the conversion itself is checked against
    // Little CMS with the CGATS reader).
    {"XyzFromStandardInputAsJson", {"--scale", "-", "--lab", "64,30,60", "--top", "1", "--format", "json"}, MeasuredXyz,
     0,
     "{\"references\":2,\"closest\":[{\"rank\":1,\"name\":\"Orange\",\"L\":64.322525,\"a\":27.000069,"
     "\"b\":52.743713,\"deltaE\":2.09}]}\n",
     ""},
    {"SamplesFromStandardInput", {"--scale", "Data/scale_test.txt", "--samples", "-", "--top", "1"}, SamplesText, 0,
     "sample\trank\tname\tL\ta\tb\tdeltaE\n"
     "Mid\t1\tLight\t60.00\t0.00\t0.00\t9.47\n"
     "Warm\t1\tTwin\t82.00\t11.00\t41.00\t0.00\n"
     "Olive\t1\tSand, dark\t71.60\t-4.50\t20.49\t13.74\n",
     ""},
    {"LargeScaleFromStandardInput", {"--scale", "-", "--lab", "50,0,0", "--top", "1"}, ManyBlocksOfReferences(), 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tExact\t50.00\t0.00\t0.00\t0.00\n", ""},
    {"EmptyStandardInput", {"--scale", "-", "--lab", "50,0,0"}, "", 0, "rank\tname\tL\ta\tb\tdeltaE\n", ""},
    {"RefusedChartOnStandardInput", {"--scale", "-", "--lab", "50,0,0"},
     "CGATS.17\nNUMBER_OF_FIELDS 1\nBEGIN_DATA_FORMAT\nSAMPLE_ID\nEND_DATA_FORMAT\nNUMBER_OF_SETS 1\nBEGIN_DATA\nx\nEND_DATA\n", 1, "",
     "Cannot read file -: no LAB_L, LAB_A, LAB_B, XYZ_X, XYZ_Y, XYZ_Z or spectral fields\n"},
    {"BothFromStandardInput", {"--scale", "-", "--samples", "-"}, SamplesText, 2, "",
     "ColourCompare: --scale and --samples cannot both read standard input\n"},
    {"BlanksAroundTheCommas", {"--scale", "Data/scale_test.txt", "--lab", "82, 11 ,\t41", "--top", "1"}, "", 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tTwin\t82.00\t11.00\t41.00\t0.00\n", ""},
    {"BlanksAroundRgb", {"--scale", "Data/scale_test.txt", "--rgb", " 236, 198, 121 ", "--top", "1"}, "", 0,
     "rank\tname\tL\ta\tb\tdeltaE\n1\tTwin\t82.00\t11.00\t41.00\t4.65\n", ""},
};

class CommandLineHabit : public CommandLineFolder, public ::testing::WithParamInterface<HabitCase> {
protected:
    CommandLineHabit()
    {
        Write(QStringLiteral("chart.txt"), ChartByPlace);
        Write(QStringLiteral("unnamed.txt"), UnnamedRows);
        Write(QStringLiteral("xyz.txt"), MeasuredXyz);
    }
};

TEST_P(CommandLineHabit, PrintsAndExitsAsExpected)
{
    const HabitCase& c = GetParam();
    const Finished run = RunProgram(c.arguments, WithoutDisplay(), c.input);
    EXPECT_EQ(run.status, c.status);
    EXPECT_EQ(run.out.toStdString(), c.out.toStdString());
    if (c.status == 2)
        EXPECT_TRUE(run.err.startsWith(c.err + "\nUsage:\n")) << run.err.toStdString();
    else
        EXPECT_EQ(run.err.toStdString(), c.err.toStdString());

    // Standard input reads as a file of the same bytes would.
    if (c.status == 0 && c.arguments.contains(QStringLiteral("-"))) {
        Write(QStringLiteral("input.txt"), c.input);
        QStringList fromFile = c.arguments;
        fromFile.replaceInStrings(QRegularExpression(QStringLiteral("^-$")), QStringLiteral("input.txt"));
        EXPECT_EQ(RunProgram(fromFile).out.toStdString(), run.out.toStdString());
    }
}

INSTANTIATE_TEST_SUITE_P(PeoplesFiles, CommandLineHabit, ::testing::ValuesIn(HabitCases),
                         [](const auto& info) { return std::string(info.param.label); });

TEST_F(CommandLineFolder, HelpPrintsTheUsageOfEveryOption)
{
    const Finished run = RunProgram({"--help"});
    EXPECT_EQ(run.status, 0);
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_TRUE(run.out.startsWith("Usage:\n")) << run.out.toStdString();
    for (const char* option : {"--scale", "--lab", "--rgb", "--samples", "--top", "--page", "--open", "--format",
                               "--formula", "--tolerance", "--components", "--illuminant", "--observer", "--also",
                               "--check", "--help", "--version"})
        EXPECT_TRUE(run.out.contains(option)) << option;
}

// A comma locale changes the page's numbers, as in the window, and nothing of the output.
TEST_F(CommandLineFolder, OutputKeepsTheDecimalPointInACommaLocale)
{
    const QStringList arguments = Scale + QStringList{"--lab", "82,11,41", "--top", "3"};
    const Finished point = RunProgram(arguments);
    const Finished comma = RunProgram(arguments + QStringList{"--page", "p.html"}, WithoutDisplay("de_DE.UTF-8"));
    EXPECT_EQ(comma.status, 0);
    EXPECT_EQ(comma.out, point.out);
    EXPECT_TRUE(Read(QStringLiteral("p.html")).contains("dE&nbsp;=&nbsp;16,26")) << "the page follows the locale";
}

// The window's page and the command line's for the same sample and scale, html.inc included,
// under either decimal separator.
class PageLikeTheWindow : public CommandLineFolder {
protected:
    PageLikeTheWindow()
    {
        Write(QStringLiteral("html.inc"), "<p>Fan deck \xC2\xB7 spring</p>\n<hr>");
        QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "open");
    }
    ~PageLikeTheWindow() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
        SetSystemDecimalPointOverride(std::nullopt);
    }

    // The page the compare button writes after the texts were typed into the L*a*b* or the sRGB group.
    QByteArray WindowPage(const QString& separator, bool rgb, const std::array<const char*, 3>& texts)
    {
        SetSystemDecimalPointOverride(separator);
        TForm1 form(folder.filePath(QStringLiteral("settings.ini")));
        (rgb ? form.RBSRGB : form.RBLab)->setChecked(true);
        const std::array<QLineEdit*, 3> fields =
            rgb ? std::array{form.EditR, form.EditG, form.EditB} : std::array{form.Edit_L1, form.Edit_a1, form.Edit_b1};
        for (size_t i = 0; i < fields.size(); ++i)
            fields[i]->setText(QString::fromUtf8(texts[i]));
        form.CBScale->setEditText(QStringLiteral("scale_test.txt"));
        form.Button2->click();
        return Read(QStringLiteral("Sample.html"));
    }

    OpenRecorder opener;
};

TEST_F(PageLikeTheWindow, SameBytesForLabAndRgbSamples)
{
    const struct {
        const char* option;
        const char* value;
        std::array<const char*, 3> texts;
    } samples[] = {
        {"--lab", "82,11,41", {"82", "11", "41"}},
        {"--lab", "50.5,-20.25,0.49", {"50.5", "-20.25", "0.49"}},
        {"--rgb", "236,198,121", {"236", "198", "121"}},
    };
    for (const auto& [separator, locale] : {std::pair{".", "C.UTF-8"}, std::pair{",", "de_DE.UTF-8"}}) {
        for (const auto& sample : samples) {
            SCOPED_TRACE(std::string(sample.value) + " with " + separator);
            const Finished run = RunProgram(Scale + QStringList{sample.option, sample.value, "--page", "cli.html"},
                                       WithoutDisplay(QString::fromLatin1(locale)));
            ASSERT_EQ(run.status, 0) << run.err.toStdString();
            const QByteArray window =
                WindowPage(QString::fromLatin1(separator), std::string_view(sample.option) == "--rgb", sample.texts);
            EXPECT_EQ(opener.urls.size(), 1);
            opener.urls.clear();
            EXPECT_FALSE(window.isEmpty());
            EXPECT_EQ(Read(QStringLiteral("cli.html")), window);
        }
    }
}

// For each sample of a batch, the closest two and their differences are those the page of that
// sample frames: class a for the closest, class b for the second, ties included.
TEST_F(PageLikeTheWindow, BatchGivesTheReferencesEachSamplesPageFrames)
{
    const Finished batch = RunProgram(Scale + QStringList{"--samples", "samples.txt"});
    ASSERT_EQ(batch.status, 0) << batch.err.toStdString();
    QList<QByteArray> rows = batch.out.split('\n');
    rows.removeFirst();  // the header
    rows.removeLast();   // after the last line end

    const std::array<const char*, 3> samples[] = {{"50", "0", "0"}, {"82", "11", "41"}, {"60.5", "-20.25", "30"}};
    ASSERT_EQ(rows.size(), 2 * qsizetype(std::size(samples)));
    for (size_t i = 0; i < std::size(samples); ++i) {
        SCOPED_TRACE(i);
        const auto lines = PageLines(WindowPage(QStringLiteral("."), false, samples[i]));
        for (const char* frame : {"<tr class=a>", "<tr class=b>"}) {
            const auto row = std::find(lines.begin(), lines.end(), frame);
            ASSERT_NE(row, lines.end()) << frame;
            // "<th>name<br>dE&nbsp;=&nbsp;16.26</th>" against "sample, rank, name, L, a, b, deltaE".
            const std::string nameLine = row[6];
            const QList<QByteArray> cells = rows[qsizetype(2 * i) + (frame[10] == 'a' ? 0 : 1)].split('\t');
            ASSERT_EQ(cells.size(), 7);
            EXPECT_EQ(nameLine, "<th>" + cells[2].toStdString() + "<br>dE&nbsp;=&nbsp;" + cells[6].toStdString() + "</th>");
        }
    }
}

TEST_F(PageLikeTheWindow, OpenHandsThePageToTheDesktop)
{
    // A stand-in for xdg-open that records what it is given.
    QDir().mkdir(QStringLiteral("bin"));
    Write(QStringLiteral("bin/xdg-open"), "#!/bin/sh\nprintf '%s\\n' \"$1\" >>\"$(dirname \"$0\")/opened\"\n");
    QFile::setPermissions(QStringLiteral("bin/xdg-open"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcessEnvironment environment = WithoutDisplay();
    environment.insert(QStringLiteral("PATH"), folder.filePath(QStringLiteral("bin")) + u':' + environment.value("PATH"));

    const Finished run = RunProgram(Scale + QStringList{"--lab", "82,11,41", "--page", "Sample.html", "--open"}, environment);
    ASSERT_EQ(run.status, 0) << run.err.toStdString();
    const QString opened = QStringLiteral("bin/opened");
    // The opener runs apart, as the window's does; its file exists before its line is written.
    for (int tries = 0; tries < 100 && !Read(opened).endsWith('\n'); ++tries)
        QThread::msleep(50);
    EXPECT_EQ(Read(opened), QUrl::fromLocalFile(folder.filePath(QStringLiteral("Sample.html"))).toEncoded() + "\n");
}

TEST_F(CommandLineFolder, OutputThatCannotBeWrittenFails)
{
    QProcess process;
    process.setProcessEnvironment(WithoutDisplay());
    process.setStandardOutputFile(QStringLiteral("/dev/full"));
    process.start(QStringLiteral(COLOUR_COMPARE_PROGRAM), Scale + QStringList{"--samples", "samples.txt"});
    ASSERT_TRUE(process.waitForFinished(30'000));
    EXPECT_EQ(process.exitCode(), 1);
    EXPECT_EQ(process.readAllStandardError(), "Cannot write to standard output\n");
}

// A page that cannot be replaced, or written whole, stays as it was, and nothing is printed.
TEST_F(CommandLineFolder, FailedPageLeavesTheEarlierOne)
{
    const QString longName = QString(250, u'p');  // no room for the temporary name beside it
    const struct {
        QString name;
        std::optional<rlim_t> room;
        QByteArray err;
    } cases[] = {
        {longName, std::nullopt, "Cannot create file " + longName.toUtf8() + "\n"},
        {QStringLiteral("Sample.html"), 1000, "Cannot create file Sample.html: File too large\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err.toStdString());
        Write(c.name, "<html>earlier page</html>\r\n");
        std::optional<FileSizeLimit> limit;
        if (c.room)
            limit.emplace(*c.room);
        const Finished run = RunProgram(Scale + QStringList{"--lab", "82,11,41", "--page", c.name});
        limit.reset();
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.out, QByteArray());
        EXPECT_EQ(run.err, c.err);
        EXPECT_EQ(Read(c.name), QByteArray("<html>earlier page</html>\r\n"));
    }
}

}  // namespace
