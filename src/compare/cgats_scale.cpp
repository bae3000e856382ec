// CGATS files through Little CMS: it parses, we pick the name and colour fields and check every
// value, since Little CMS leaves the cells of a short last row empty and takes any word as data.
#include "cgats_scale.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "d50_lab.h"
#include "file_errors.h"
#include "lcms_context.h"
#include "number_text.h"
#include "text_lines.h"

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text)
{
    if (text.starts_with(ByteOrderMark))
        text.remove_prefix(ByteOrderMark.size());
    return text;
}

bool IsSheetType(std::string_view line)
{
    line = TrimControl(line);
    return !line.empty() &&
           std::all_of(line.begin(), line.end(), [](unsigned char c) { return c > ' ' && c < 127 && c != '"'; });
}

bool HasDataFormatLine(std::string_view text)
{
    constexpr std::string_view keyword = "BEGIN_DATA_FORMAT";
    bool found = false;
    ForEachLine(text, [&](std::string_view line) {
        line = TrimControl(line);
        found = found || (line.starts_with(keyword) &&
                          (line.size() == keyword.size() || static_cast<unsigned char>(line[keyword.size()]) <= ' '));
    });
    return found;
}

// Little CMS follows ".INCLUDE" and "$INCLUDE" to other files on disk, even from memory: a scale
// must not make the program read another file, or wait on a device, so such a file is refused.
bool NamesAnInclude(std::string_view text)
{
    constexpr std::string_view include = "INCLUDE";
    const auto sameLetter = [](char x, char y) { return std::toupper(static_cast<unsigned char>(x)) == y; };
    for (auto at = text.begin(); (at = std::search(at, text.end(), include.begin(), include.end(), sameLetter)) != text.end(); ++at)
        if (at != text.begin() && (at[-1] == '.' || at[-1] == '$'))
            return true;
    return false;
}

// Digits, after an optional sign, followed by a byte that Little CMS allows inside a word.
bool IsMisreadByLittleCms(std::string_view token)
{
    const size_t digits = token.starts_with('+') || token.starts_with('-') ? 1 : 0;
    const size_t after = token.find_first_not_of("0123456789", digits);
    if (after == digits || after == std::string_view::npos)
        return false;
    const auto c = static_cast<unsigned char>(token[after]);
    return c > ' ' && c < 127 && c != '.' && c != '#' && c != '"' && c != '\'';
}

// Little CMS 2.14 takes a data value that starts with digits and goes on with anything but a
// digit or a point (1225e-2, 50,5, 2A) for a word and glues it to the last word it read: after
// "-1.5", "1225e-2" reads as "-1.51225e-2". Such a value is refused rather than read wrong; the
// result names its line and text, or is empty.
std::string MisreadDataValue(std::string_view text)
{
    const auto isBlank = [](char c) { return c == ' ' || c == '\t'; };
    bool inData = false;
    int lineNumber = 0;
    std::string found;
    ForEachLine(text, [&](std::string_view line) {
        ++lineNumber;
        for (size_t at = 0; found.empty() && at < line.size();) {
            if (isBlank(line[at])) {
                ++at;
                continue;
            }
            if (line[at] == '#')
                break;
            if (line[at] == '"' || line[at] == '\'') {
                const size_t close = line.find(line[at], at + 1);
                at = close == std::string_view::npos ? line.size() : close + 1;
                continue;
            }
            const size_t start = at;
            while (at < line.size() && !isBlank(line[at]))
                ++at;
            const std::string_view token = line.substr(start, at - start);
            if (token == "BEGIN_DATA" || token == "END_DATA") {
                inData = token == "BEGIN_DATA";
                continue;
            }
            if (inData && IsMisreadByLittleCms(token))
                found = "line " + std::to_string(lineNumber) + ": Little CMS misreads " + std::string(token) +
                        "; write it with a decimal point or in quotes";
        }
    });
    return found;
}

struct HandleDeleter {
    void operator()(cmsHANDLE handle) const { cmsIT8Free(handle); }
};
using It8 = std::unique_ptr<void, HandleDeleter>;

// Little CMS puts the name of the file it reads before its message, empty when it reads memory.
std::string Tidy(std::string_view message)
{
    message = TrimControl(message);
    if (message.starts_with(": "))
        message.remove_prefix(2);
    return message.empty() ? std::string("Little CMS does not read it as CGATS") : std::string(message);
}

struct Row {
    std::string name;
    std::array<float, 3> values{};
};

struct Columns {
    const char* nameField;  // null when the rows go by their numbers
    int name;
    std::array<const char*, 3> fields;
    std::array<int, 3> values;  // none (-1) when the file gives spectra alone
    bool xyz;
    std::vector<int> bands;  // the spectral fields' columns, in file order
    std::vector<const char*> bandFields;
    WavelengthGrid grid;
};

// The first of these that a file has names its rows. Chart references of the ColorChecker family
// give only the patch's place on the chart, SAMPLE_LOC.
constexpr std::array<const char*, 3> NameFields = {"SAMPLE_NAME", "SAMPLE_ID", "SAMPLE_LOC"};
// The spectral fields, in file order, and their wavelengths' grid; none when the file has none.
void FindBands(cmsHANDLE it8, Columns& columns)
{
    char** names = nullptr;
    const int count = cmsIT8EnumDataFormat(it8, &names);
    if (!names)  // a file without a data format block names no field at all
        return;
    std::vector<int32_t> wavelengths;
    for (int column = 0; column < count; ++column)
        if (const std::optional<int32_t> nm = names[column] ? BandWavelength(names[column]) : std::nullopt) {
            columns.bands.push_back(column);
            columns.bandFields.push_back(names[column]);
            wavelengths.push_back(*nm);
        }
    if (!wavelengths.empty())
        columns.grid = UniformGrid(wavelengths);
}

Columns FindColumns(cmsHANDLE it8)
{
    const auto find = [it8](const char* field) { return cmsIT8FindDataFormat(it8, field); };
    const auto named = std::find_if(NameFields.begin(), NameFields.end(), [&](const char* field) { return find(field) >= 0; });
    const char* nameField = named == NameFields.end() ? nullptr : *named;
    const int name = nameField ? find(nameField) : -1;
    Columns columns{nameField, name, {}, {-1, -1, -1}, false, {}, {}, {}};
    FindBands(it8, columns);
    for (const bool xyz : {false, true}) {
        const std::array<const char*, 3> fields =
            xyz ? std::array{"XYZ_X", "XYZ_Y", "XYZ_Z"} : std::array{"LAB_L", "LAB_A", "LAB_B"};
        const std::array<int, 3> values = {find(fields[0]), find(fields[1]), find(fields[2])};
        if (std::all_of(values.begin(), values.end(), [](int column) { return column >= 0; })) {
            columns.fields = fields;
            columns.values = values;
            columns.xyz = xyz;
            return columns;
        }
    }
    if (columns.bands.empty())
        throw CgatsError("no LAB_L, LAB_A, LAB_B, XYZ_X, XYZ_Y, XYZ_Z or spectral fields");
    return columns;
}

// XYZ with the white at Y = 100, relative to D50 as CGATS data is.
void XyzToLabD50(std::vector<Row>& rows)
{
    D50LabConversion d50;
    const auto scaled = [](float value) { return float(double(value) / 100.0); };
    for (Row& row : rows)
        row.values = d50.Lab(scaled(row.values[0]), scaled(row.values[1]), scaled(row.values[2]));
}

const char* Cell(cmsHANDLE it8, int row, int column, const char* field)
{
    const char* text = cmsIT8GetDataRowCol(it8, row, column);
    if (!text)
        throw CgatsError("data row " + std::to_string(row + 1) + " has no " + field + " value");
    return text;
}

// A decimal number within the float range, its value the one the TAB reader gives the same text,
// so that a scale reads the same in either format. Little CMS writes some numbers anew with the
// C library's printf, so the decimal separator of the user's locale is taken as well.
float Number(const char* text, int row, const char* field)
{
    std::string digits = text;
    std::replace(digits.begin(), digits.end(), ',', '.');
    if (const std::optional<float> value = ReadPlainNumberText(digits))
        return *value;
    throw CgatsError(std::string(field) + " of data row " + std::to_string(row + 1) + " is not a number");
}

struct Rows {
    std::vector<Row> rows;
    bool colours;     // the rows' values hold the file's L*a*b*
    Spectra spectra;  // reflectance factors, when the file has spectra
};

Rows ReadRows(cmsHANDLE it8)
{
    cmsIT8SetTable(it8, 0);
    const Columns columns = FindColumns(it8);
    // Little CMS checks the count against the data, but lets a count of eleven digits and more
    // through unchecked: it is clamped before it becomes an int, and the rows are added as they
    // are read, so the first row the data lacks ends the read with its error.
    const double sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS");
    const int count = sets > 0 ? static_cast<int>(std::min(sets, double(std::numeric_limits<int>::max()))) : 0;
    Rows read{{}, columns.values[0] >= 0, {columns.grid, {}}};
    for (int r = 0; r < count; ++r) {
        Row& row = read.rows.emplace_back();
        // Without a name field a row is known by its number, as the data row of the messages.
        row.name = columns.nameField ? Cell(it8, r, columns.name, columns.nameField) : std::to_string(r + 1);
        for (size_t i = 0; read.colours && i < 3; ++i)
            row.values[i] = Number(Cell(it8, r, columns.values[i], columns.fields[i]), r, columns.fields[i]);
        for (size_t i = 0; i < columns.bands.size(); ++i)
            read.spectra.Factors.push_back(
                Number(Cell(it8, r, columns.bands[i], columns.bandFields[i]), r, columns.bandFields[i]));
    }
    if (columns.xyz)
        XyzToLabD50(read.rows);
    if (!columns.bands.empty()) {
        const char* norm = cmsIT8GetProperty(it8, "SPECTRAL_NORM");
        MakeFactors(read.spectra, norm ? std::optional(cmsIT8GetPropertyDbl(it8, "SPECTRAL_NORM")) : std::nullopt);
    }
    return read;
}

}  // namespace

bool IsCgatsText(std::string_view head)
{
    head = WithoutByteOrderMark(head);
    return IsSheetType(head.substr(0, head.find_first_of("\r\n"))) && HasDataFormatLine(head);
}

void ParseCgatsText(std::string_view bytes, PatchTable& table, const SpectralReading& spectral)
{
    bytes = WithoutByteOrderMark(bytes);
    if (NamesAnInclude(bytes))
        throw CgatsError(".INCLUDE of other files is not allowed");
    if (const std::string misread = MisreadDataValue(bytes); !misread.empty())
        throw CgatsError(misread);
    // Little CMS asserts on an empty block rather than refusing it.
    if (bytes.empty())
        throw CgatsError("the file is empty");
    if (bytes.size() > std::numeric_limits<cmsUInt32Number>::max())
        throw CgatsError("larger than 4 GiB");

    std::string message;
    const LcmsContext context = ContextKeepingFirstMessage(message);
    if (!context)
        throw CgatsError("Little CMS could not start");
    const It8 it8(cmsIT8LoadFromMem(context.get(), bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!it8)
        throw CgatsError(Tidy(message));

    // Every row is checked before the first patch is added, so a refused file adds nothing.
    Rows read;
    try {
        read = ReadRows(it8.get());
    } catch (const SpectrumError& error) {
        throw CgatsError(error.what());
    }
    const int32_t first = table.Count();
    for (Row& row : read.rows) {
        FPatch& patch = table.Patch(table.AddPatch());
        patch.Name = std::move(row.name);
        patch.L = row.values[0];
        patch.a = row.values[1];
        patch.b = row.values[2];
    }
    if (read.spectra.Grid.Bands == 0)
        return;
    SetLabFromSpectra(table, first, read.spectra, spectral.Conditions);
    if (spectral.Keep) {
        if (read.colours)
            for (const Row& row : read.rows)
                spectral.Keep->FileLab.push_back(row.values);
        const char* source = cmsIT8GetProperty(it8.get(), "MEASUREMENT_SOURCE");
        spectral.Keep->Declared = DeclaredConditions(source ? source : "");
        spectral.Keep->Reflectance = std::move(read.spectra);
    }
}

bool ReadCgatsScale(QIODevice& file, const QString& fileName, PatchTable& table, const SpectralReading& spectral)
{
    const auto view = [](const QByteArray& bytes) { return std::string_view(bytes.constData(), size_t(bytes.size())); };
    if (!IsCgatsText(view(file.peek(CgatsHeadSize))))
        return false;
    const QByteArray bytes = file.readAll();
    try {
        ParseCgatsText(view(bytes), table, spectral);
    } catch (const CgatsError& error) {
        throw CannotReadFile(fileName, QString::fromUtf8(error.what()));
    }
    return true;
}
