/*
 * Turns the program's arguments into one compare, batch or check and prints its result as text.
 * The arguments pass through QCommandLineParser into a Command, which one of RunCheck, RunSingle
 * and RunBatch carries out, handing back the whole output together with an exit status. Wrong
 * arguments travel as UsageError and end in status 2 with the usage text; other standard
 * exceptions end in status 1 with their message alone. OpensWindow answers separately, from the
 * raw arguments, whether there is a command to run at all.
 */
#include "command_line.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <stdexcept>
#include <utility>

#include "compare.h"
#include "match_output.h"
#include "number_text.h"
#include "platform.h"
#include "scale_file.h"
#include "spectral_compare.h"

namespace {

// %1 stands for the program's file name.
const char* const UsageText = R"(Usage:
  %1                                    open the window
  %1 --scale FILE --lab L,a,b [--top N] [--page FILE [--open]] [--format F] [DIFFERENCE] [LIGHT]
  %1 --scale FILE --rgb R,G,B [--top N] [--page FILE [--open]] [--format F] [DIFFERENCE] [LIGHT]
  %1 --scale FILE --samples FILE [--top N] [--format F] [DIFFERENCE] [LIGHT] [--also LIGHTS]
  %1 --check FILE [LIGHT]
  %1 --help | --version
  DIFFERENCE: [--formula F] [--tolerance T] [--components]
  LIGHT: [--illuminant I] [--observer O]

Compares a colour sample with every reference of a colour scale by CIEDE2000 (or the formula
chosen) and prints the closest references: rank (1 for the closest), name, L*, a*, b* and the
difference.

  --scale FILE     the scale: one reference a line, name, L*, a*, b* separated by TABs, a
                   CGATS.17 / IT8 file with L*a*b*, XYZ or reflectance spectra, named by
                   SAMPLE_NAME, SAMPLE_ID or SAMPLE_LOC, or a colour library: Adobe swatch
                   exchange (.ase), CxF3, an ICC named-colour profile or a GIMP palette;
                   - reads standard input
  --lab L,a,b      the sample in CIE L*a*b*, numbers with a decimal point; blanks may stand
                   around the commas
  --rgb R,G,B      the sample in sRGB, 0 to 255, compared as the window compares it: by the
                   whole-number L*a*b* it converts to
  --samples FILE   samples in the scale's format: the closest references of each, in file order;
                   - reads standard input
  --top N          how many of the closest references to print (default 2)
  --page FILE      also write the comparison page, with html.inc from the current folder
  --open           hand the page to the desktop's viewer (with --page)
  --format F       tsv (default), csv or json
  --formula F      the difference, in any letter case: de2000 (default; de2000:kL:kC:kH with
                   factors, 2:1:1 for textiles), cmc (CMC 2:1; cmc:l:c, 1:1 for
                   perceptibility), de94 (CIE94, graphic arts), de94t (CIE94, textiles), de76
                   (delta E*ab). CMC and CIE94 are not symmetric: the scale's reference is the
                   standard, whose chroma and hue set the weights, and the sample is the batch.
  --tolerance T    a reference passes when its difference is at most T: adds the column pass
  --components     adds the columns dL, dC, dH: the sample's delta L*, C*ab, H*ab from the
                   reference (dH signed as the hue turns, a* towards b*)
  --illuminant I   the light under which spectra become L*a*b*: D50 (default), D65, A, F2
                   or F11
  --observer O     the CIE standard observer for spectra: 2 (1931, default) or 10 (1964)
  --also LIGHTS    with spectra in both files: each closest reference's difference also
                   under these illuminants, e.g. A,F11 (a metamerism check)
  --check FILE     how far a file's own L*a*b* lies from the L*a*b* of its spectra, under the
                   conditions the file declares (else --illuminant and --observer)
  --help           this text
  --version        the program's version
)";

// Kept apart from UsageText because UsageFor puts the window options between the two.
const char* const ExitStatusText = R"(
Exit status: 0 done; 1 a file or value error, its message on standard error; 2 a usage error;
3 a tolerance was given and the closest reference of the sample, or of a sample of the batch,
lies beyond it.
)";

// QString::arg replaces every %1 in the usage text at once, so one call names the program on all
// the example lines. ExitStatusText is added afterwards and takes no part in that replacement.
QString UsageFor(const QString& program)
{
    QString usage = QString::fromUtf8(UsageText).arg(program);
    // A string_view need not end in a zero byte, so its length is passed along.
    const auto text = [](std::string_view bytes) { return QString::fromUtf8(bytes.data(), qsizetype(bytes.size())); };
    if (!WindowOptions.empty()) {
        usage += QStringLiteral("\nWindow options:\n");
        // The width -16 pads the name on the right: "--user-folder" has 13 characters and gets 3
        // blanks. With the two blanks before it and the one after it, the help starts after 2 + 16
        // + 1 = 19 characters, in line with the descriptions in UsageText. A name longer than 16
        // would push its help out of line.
        for (const WindowOption& option : WindowOptions)
            usage += QStringLiteral("  %1 %2\n").arg(text(option.Name), -16).arg(text(option.Help));
    }
    return usage + QString::fromUtf8(ExitStatusText);
}

// Arguments that do not make a command: the message names what is wrong.
class UsageError : public std::runtime_error {
public:
    // The message is stored as UTF-8 and read back with fromStdString in RunCommandLine, so a
    // Cyrillic argument quoted in it survives the trip.
    explicit UsageError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

// What ReadCommand makes of the options. RunCommandLine chooses by the paths: a CheckPath that is
// not empty runs the check, otherwise a SamplesPath that is not empty runs the batch, otherwise
// the single compare runs. The other members keep the defaults below when their option is not
// given.
struct Command {
    QString ScalePath;
    std::optional<std::array<float, 3>> Lab;
    std::optional<std::array<float, 3>> Rgb;
    QString SamplesPath;
    QString PagePath;
    bool Open = false;
    // The usage text states this default as a number, so the two have to change together.
    int32_t Top = FramedReferenceCount;
    OutputFormat Format = OutputFormat::Tsv;
    OutputColumns Columns;
    SpectralOptions Spectral;
    QString CheckPath;
};

// The exit status when every sample's closest reference lies within the tolerance, and when one
// does not (or the scale is empty).
constexpr int PassedStatus = 0;
// Differs from 1 and 2, so a script can tell a colour out of tolerance from a command that failed.
constexpr int BeyondToleranceStatus = 3;

// A number as the window reads the same text, once the text is known to be a plain decimal
// number within the float range: a typing error must not become a silent 0 here.
std::optional<float> NumberArgument(const QString& text)
{
    // The view below points into these bytes, so they need a name that outlives the call.
    const QByteArray bytes = text.toUtf8();
    return ReadPlainNumberText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

// Blanks and TABs around a number, as a value pasted from a document has them after its commas.
QStringView WithoutBlanks(QStringView text)
{
    // Only blanks and TABs count; any other character stays and is left for the number reader to
    // judge.
    const auto isBlank = [](QChar c) { return c == u' ' || c == u'\t'; };
    // Narrows the view without copying. The emptiness test comes first because front() and back()
    // need a character; a text of blanks alone is used up here and the second loop does not run.
    while (!text.isEmpty() && isBlank(text.front()))
        text = text.sliced(1);
    while (!text.isEmpty() && isBlank(text.back()))
        text.chop(1);
    return text;
}

// Reads the value of --lab or --rgb, whose name is passed in for the message. "50, 10,-5" splits
// into "50", " 10" and "-5" and gives 50, 10, -5; "50,10" has two parts and is refused.
std::array<float, 3> ThreeNumbers(const QString& option, const QString& text)
{
    const QStringList parts = text.split(u',');
    std::array<float, 3> values{};
    // Doubles as the loop condition, so parts[i] is reached only when there are exactly three
    // parts, and reading stops at the first one that is no number.
    bool readable = parts.size() == 3;
    for (qsizetype i = 0; readable && i < 3; ++i) {
        const std::optional<float> value = NumberArgument(WithoutBlanks(parts[i]).toString());
        readable = value.has_value();
        // The 0 is only a filler: when it is used, readable is already false and the throw below
        // discards the array.
        values[size_t(i)] = value.value_or(0);
    }
    if (!readable)
        throw UsageError(QStringLiteral("--%1 needs three numbers separated by commas, not \"%2\"").arg(option, text));
    return values;
}

// Every option ReadCommand or RunCommandLine asks about has to be declared here, since the parser
// reports an undeclared one as an error. A new compare option also belongs in the list that
// --check refuses.
QList<QCommandLineOption> Options()
{
    QList<QCommandLineOption> options;
    // The value name, the third argument, is what makes an option take a value; without it, as in
    // the second loop, the option is a plain switch.
    for (const char* name : {"scale", "lab", "rgb", "samples", "top", "page", "format", "formula", "tolerance",
                             "illuminant", "observer", "also", "check"})
        options.append(QCommandLineOption(QString::fromLatin1(name), QString(), QStringLiteral("value")));
    for (const char* name : {"open", "help", "version", "components"})
        options.append(QCommandLineOption(QString::fromLatin1(name)));
    return options;
}

// Fills the part of the columns that concerns the difference. What is not given keeps the default
// that OutputColumns starts with.
void ReadDifferenceOptions(const QCommandLineParser& parser, OutputColumns& columns)
{
    const QString formula = QStringLiteral("formula");
    const QString tolerance = QStringLiteral("tolerance");
    const QString components = QStringLiteral("components");
    if (parser.isSet(formula)) {
        try {
            columns.Difference.Formula = ParseFormula(parser.value(formula).toStdString());
        } catch (const std::invalid_argument& error) {
            // Rethrown as a UsageError so that a misspelt formula ends in status 2 with the usage,
            // not in status 1 as other exceptions do.
            throw UsageError(QStringLiteral("--formula: %1").arg(QString::fromStdString(error.what())));
        }
    }
    if (parser.isSet(tolerance)) {
        const std::optional<float> value = NumberArgument(parser.value(tolerance));
        // Written as "not at least 0" rather than "below 0" so that a NaN would be refused too. A
        // tolerance of 0 is allowed.
        if (!value || !(*value >= 0.0f))
            throw UsageError(QStringLiteral("--tolerance needs a number of 0 or more, not \"%1\"").arg(parser.value(tolerance)));
        columns.Difference.Tolerance = value;
    }
    columns.Components = parser.isSet(components);
    // Any of the three options turns this on, even --formula with the default de2000 spelled out;
    // a command with none of them leaves it off.
    columns.NamesFormula = parser.isSet(formula) || parser.isSet(tolerance) || columns.Components;
}

// Whether every sample's closest reference lies within the tolerance; true without one.
bool AllWithinTolerance(const DifferenceChoice& difference, const std::vector<SampleMatches>& samples)
{
    // Only the front of each list is judged, which relies on the closest reference standing first.
    // A sample with no references at all counts as beyond the tolerance, while an empty list of
    // samples passes. RunSingle uses the same test with a list of one.
    return !difference.Tolerance || std::ranges::all_of(samples, [&](const SampleMatches& sample) {
        return !sample.Closest.empty() && difference.Within(sample.Closest.front().DeltaE);
    });
}

// Serves both --illuminant and --also, so the option's name comes in for the message.
CieIlluminant IlluminantArgument(const QString& option, const QString& text)
{
    if (const std::optional<CieIlluminant> illuminant = IlluminantNamed(text.toStdString()))
        return *illuminant;
    throw UsageError(QStringLiteral("--%1 takes D50, D65, A, F2 or F11, not \"%2\"").arg(option, text));
}

// Starts from the default conditions and overwrites only what is given, so --observer 10 alone
// keeps the default illuminant.
SpectralOptions ReadSpectralOptions(const QCommandLineParser& parser)
{
    SpectralOptions spectral;
    if (parser.isSet(QStringLiteral("illuminant")))
        spectral.Conditions.Illuminant = IlluminantArgument(QStringLiteral("illuminant"), parser.value(QStringLiteral("illuminant")));
    if (parser.isSet(QStringLiteral("observer"))) {
        const QString text = parser.value(QStringLiteral("observer"));
        const std::optional<CieObserver> observer = ObserverNamed(text.toStdString());
        if (!observer)
            throw UsageError(QStringLiteral("--observer is 2 or 10, not \"%1\"").arg(text));
        spectral.Conditions.Observer = *observer;
    }
    // "A, F11" splits into "A" and " F11", and the blank is trimmed. The lights are kept in the
    // order typed, duplicates included.
    if (parser.isSet(QStringLiteral("also")))
        for (const QString& light : parser.value(QStringLiteral("also")).split(u','))
            spectral.Also.push_back(IlluminantArgument(QStringLiteral("also"), light.trimmed()));
    return spectral;
}

// Checks the options against each other and converts their values, throwing a UsageError at the
// first thing wrong. The --check branch returns early, so everything below it concerns compares
// only.
Command ReadCommand(const QCommandLineParser& parser)
{
    if (!parser.positionalArguments().isEmpty())
        throw UsageError(QStringLiteral("unexpected argument \"%1\"").arg(parser.positionalArguments().front()));
    const auto isSet = [&parser](const char* name) { return parser.isSet(QString::fromLatin1(name)); };
    const auto value = [&parser](const char* name) { return parser.value(QString::fromLatin1(name)); };

    Command command;
    // Read before the branch because --check takes the illuminant and observer as well. A wrong
    // light is therefore reported ahead of a missing --scale.
    command.Spectral = ReadSpectralOptions(parser);
    if (isSet("check")) {
        // Options that mean nothing to a check are refused by name instead of being silently
        // ignored.
        for (const char* other : {"scale", "lab", "rgb", "samples", "top", "page", "open", "format", "also",
                                  "formula", "tolerance", "components"})
            if (isSet(other))
                throw UsageError(QStringLiteral("--check goes with --illuminant and --observer only, not --%1").arg(QString::fromLatin1(other)));
        command.CheckPath = value("check");
        return command;
    }
    if (!isSet("scale"))
        throw UsageError(QStringLiteral("--scale is missing"));
    command.ScalePath = value("scale");
    // Each flag counts as 0 or 1, so the sum refuses both no sample at all and two kinds at once.
    if (int(isSet("lab")) + int(isSet("rgb")) + int(isSet("samples")) != 1)
        throw UsageError(QStringLiteral("give one of --lab, --rgb and --samples"));
    if (isSet("lab"))
        command.Lab = ThreeNumbers(QStringLiteral("lab"), value("lab"));
    if (isSet("rgb"))
        command.Rgb = ThreeNumbers(QStringLiteral("rgb"), value("rgb"));
    // value() gives an empty string for an option that is not set, so with --lab or --rgb this
    // path stays empty and RunCommandLine takes the single compare.
    command.SamplesPath = value("samples");
    // Standard input can be read through only once, so it cannot supply two files.
    if (command.ScalePath == StandardInputName && command.SamplesPath == StandardInputName)
        throw UsageError(QStringLiteral("--scale and --samples cannot both read standard input"));
    // RunSingle passes on the viewing conditions but not the extra lights, so without a batch
    // --also would have no effect.
    if (isSet("also") && !isSet("samples"))
        throw UsageError(QStringLiteral("--also compares the spectra of a samples file; it needs --samples"));
    if (isSet("samples") && (isSet("page") || isSet("open")))
        throw UsageError(QStringLiteral("--page and --open show one sample; they do not go with --samples"));
    command.PagePath = value("page");
    command.Open = isSet("open");
    if (command.Open && !isSet("page"))
        throw UsageError(QStringLiteral("--open needs --page"));
    if (isSet("top")) {
        bool whole = false;
        // toInt clears the flag for text such as "2.5" or "ten"; "0" converts but fails the lower
        // bound.
        command.Top = value("top").toInt(&whole);
        if (!whole || command.Top < 1)
            throw UsageError(QStringLiteral("--top needs a whole number of 1 or more, not \"%1\"").arg(value("top")));
    }
    if (isSet("format")) {
        const auto format = OutputFormatNamed(value("format").toStdString());
        if (!format)
            throw UsageError(QStringLiteral("--format is tsv, csv or json, not \"%1\"").arg(value("format")));
        command.Format = *format;
    }
    ReadDifferenceOptions(parser, command.Columns);
    return command;
}

// A colour library's entries that no colour could be made of are told on standard error, so the
// list on standard output stays as it is.
void ReportSkipped(const QString& path, int32_t skipped)
{
    // The path is encoded the way the system names files, so it appears on the terminal as the
    // user knows it. Nothing is printed when no entry was skipped.
    if (skipped > 0)
        std::fprintf(stderr, "%s: skipped %d of its entries, with no L*a*b* or sRGB (CMYK, spectra only)\n",
                     QFile::encodeName(path).constData(), int(skipped));
}

// The output and the exit status of one sample.
std::pair<std::string, int> RunSingle(const Command& command)
{
    PatchTable scale;
    // Shared by two steps: WholeLabOfRgb receives it first for an --rgb sample, and Compare
    // receives the same table afterwards.
    PatchTable sampleTable;
    // A --lab sample goes in with its fractions as typed, while --rgb is first converted to
    // whole-number L*a*b*.
    const auto [L, a, b] = command.Lab ? *command.Lab : WholeLabOfRgb(sampleTable, *command.Rgb);
    const DifferenceChoice& difference = command.Columns.Difference;
    CompareRequest request{command.ScalePath, L, a, b, command.PagePath, command.Top, difference};
    request.Conditions = command.Spectral.Conditions;
    const CompareResult result = Compare(request, scale, sampleTable);
    ReportSkipped(command.ScalePath, result.Skipped);
    // Fire and forget, as the window does: whether a viewer starts is not ours to report.
    if (command.Open)
        Platform::OpenWithDesktop(result.PagePath);
    const QByteArray pagePath = QFile::encodeName(result.PagePath);
    // One sample without a name, in the shape a batch uses, so that the tolerance test serves both
    // kinds of run.
    const SampleMatches matches{std::string(), result.Closest};
    return {FormatSingle(command.Format, matches, result.ReferenceCount,
                         std::string(pagePath.constData(), size_t(pagePath.size())), command.Columns, result.Conditions),
            AllWithinTolerance(difference, {matches}) ? PassedStatus : BeyondToleranceStatus};
}

// Reports how far the file's own values lie from its spectra. The conditions from the options are
// passed in, but the text names those in the result, which may be the file's declared ones. A
// large difference is a finding and not a failure, so the status is PassedStatus whatever the
// numbers are.
std::pair<std::string, int> RunCheck(const Command& command)
{
    const LabCheck check = CheckFileLab(command.CheckPath, command.Spectral.Conditions);
    const QByteArray path = QFile::encodeName(command.CheckPath);
    return {path.toStdString() + ": " + std::to_string(check.Count) +
                " colours, their own L*a*b* against their spectra under " + ConditionsName(check.Conditions) +
                (check.Declared ? " (as the file declares)" : " (the file declares none)") + ": largest ΔE00 " +
                FormatFixed(check.Largest, 2, ".") + " (" + check.LargestName + "), mean " + FormatFixed(check.Mean, 2, ".") + "\n",
            PassedStatus};
}

// CompareBatch is given the formula but not the tolerance; the tolerance is judged here on its
// result, and FormatBatch gets it with the columns. Skipped entries are reported for each file
// under its own path.
std::pair<std::string, int> RunBatch(const Command& command)
{
    const DifferenceChoice& difference = command.Columns.Difference;
    const BatchResult batch =
        CompareBatch(command.ScalePath, command.SamplesPath, command.Top, difference.Formula, command.Spectral);
    ReportSkipped(command.ScalePath, batch.ScaleSkipped);
    ReportSkipped(command.SamplesPath, batch.SamplesSkipped);
    return {FormatBatch(command.Format, batch, command.Columns),
            AllWithinTolerance(difference, batch.Samples) ? PassedStatus : BeyondToleranceStatus};
}

// Writes UTF-8 whatever the locale and adds no line end, so the caller's text must bring its own.
void Print(std::FILE* stream, const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stream);
}

}  // namespace

// The loop starts after the program's name, so a start with no arguments never enters it and opens
// the window. "--user-folder --scale x" stops at "--scale" and returns false: one argument that is
// not a window option makes it a command. Names must match exactly.
bool OpensWindow(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const std::string_view argument = argv[i];
        if (std::none_of(WindowOptions.begin(), WindowOptions.end(),
                         [&](const WindowOption& option) { return option.Name == argument; }))
            return false;
    }
    return true;
}

int RunCommandLine(int argc, char** argv)
{
    // Qt Core only: no display is opened or needed.
    QCoreApplication application(argc, argv);
    // value(0) gives an empty string rather than failing when the argument list is empty.
    const QString program = QFileInfo(QCoreApplication::arguments().value(0)).fileName();
    QCommandLineParser parser;
    parser.addOptions(Options());
    try {
        // parse() only reports an error, where process() would print its own message and exit,
        // bypassing the usage text and statuses of this program.
        if (!parser.parse(QCoreApplication::arguments()))
            throw UsageError(parser.errorText());
        // Help and version are answered before ReadCommand, which would otherwise complain that
        // --scale is missing.
        if (parser.isSet(QStringLiteral("help"))) {
            Print(stdout, UsageFor(program));
            return 0;
        }
        if (parser.isSet(QStringLiteral("version"))) {
            // The version macro has to be a string literal, as QStringLiteral works on nothing
            // else.
            Print(stdout, QStringLiteral("%1 %2\n").arg(program, QStringLiteral(COLOUR_COMPARE_VERSION)));
            return 0;
        }
        const Command command = ReadCommand(parser);
        // Everything is worked out before anything is printed, so a failure prints no half list.
        const auto [output, status] = !command.CheckPath.isEmpty()    ? RunCheck(command)
                                      : command.SamplesPath.isEmpty() ? RunSingle(command)
                                                                      : RunBatch(command);
        // A full disk or a closed pipe must not pass for a finished list.
        if (std::fwrite(output.data(), 1, output.size(), stdout) != output.size() || std::fflush(stdout) != 0) {
            // fwrite may only fill the stream's buffer, so a write error can first show in the
            // fflush above; without it the program could return 0 for output that never arrived.
            std::fputs("Cannot write to standard output\n", stderr);
            return 1;
        }
        return status;
    } catch (const UsageError& error) {
        // UsageError is itself a std::exception, so this handler has to stand before the general
        // one, or wrong arguments would end in status 1 without the usage.
        Print(stderr, QStringLiteral("%1: %2\n\n").arg(program, QString::fromStdString(error.what())) + UsageFor(program));
        return 2;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
}
