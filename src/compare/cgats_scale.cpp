// CGATS files through Little CMS: it parses, we pick the name and colour fields and check every
// value, since Little CMS leaves the cells of a short last row empty and takes any word as data.
#include "cgats_scale.h"

#include <lcms2.h>

#include <algorithm>
#include <array>
#include <charconv>
#include <iterator>
#include <limits>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "all_cores.h"
#include "cgats_plain_data.h"
#include "d50_lab.h"
#include "file_errors.h"
#include "float_errors.h"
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
    // From each I, which memchr finds fast, as long as most text has none.
    for (const char first : {'I', 'i'})
        for (size_t at = text.find(first, 1); at != std::string_view::npos; at = text.find(first, at + 1))
            if ((text[at - 1] == '.' || text[at - 1] == '$') &&
                SameIgnoringCase(text.substr(at, include.size()), include))
                return true;
    return false;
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
std::optional<float> CellNumber(std::string_view text)
{
    if (text.find(',') == std::string_view::npos)
        return ReadPlainNumberText(text);
    std::string digits(text);
    std::replace(digits.begin(), digits.end(), ',', '.');
    return ReadPlainNumberText(digits);
}

float Number(const char* text, int row, const char* field)
{
    if (const std::optional<float> value = CellNumber(text))
        return *value;
    throw CgatsError(std::string(field) + " of data row " + std::to_string(row + 1) + " is not a number");
}

// A row's spectral values, a cell at a time, into `out`.
template <typename Cells>
void BandsByCell(const Cells& cells, int row, const Columns& columns, float* out)
{
    for (size_t i = 0; i < columns.bands.size(); ++i)
        out[i] = cells.Value(row, columns.bands[i], columns.bandFields[i]);
}

// The cells of a file Little CMS has read whole.
class LittleCmsCells {
public:
    explicit LittleCmsCells(cmsHANDLE it8) : it8_(it8) {}
    void StartTable(const Columns&) {}
    void StartRow(int) {}
    void Bands(int row, const Columns& columns, float* out) const { BandsByCell(*this, row, columns, out); }
    std::string Name(int row, int column, const char* field) const { return Cell(it8_, row, column, field); }
    float Value(int row, int column, const char* field) const
    {
        return Number(Cell(it8_, row, column, field), row, field);
    }

private:
    cmsHANDLE it8_;
};

// Why a file is left to Little CMS after all: a cell outside the plain form.
struct NotPlain {};

// The cells of a plain data section, a row at a time, as Little CMS would give them. Spectral
// fields side by side, as files have them, are read straight to numbers while they are digits.
class PlainRowCells {
public:
    PlainRowCells(std::string_view data, int fields) : cells_(data), row_(size_t(fields)) {}
    void StartTable(const Columns& columns)
    {
        const std::vector<int>& bands = columns.bands;
        for (size_t i = 1; i < bands.size(); ++i)
            if (bands[i] != bands[0] + int(i))
                return;
        if (!bands.empty()) {
            bandsAt_ = size_t(bands[0]);
            bands_.resize(bands.size());
        }
    }
    void StartRow(int)
    {
        if (!NextRow())
            throw NotPlain{};
    }
    // The next row's cells; false, with the cells left as they were, where there is no such row.
    bool NextRow()
    {
        const PlainCells before = cells_;
        const std::span<PlainCell> row(row_);
        bool read = cells_.NextRow(row.first(bandsAt_));
        // Band values that are not all digits are read again as cells.
        digits_ = read && !bands_.empty() && cells_.NextDigits(bands_);
        read = read && cells_.NextRow(row.subspan(digits_ ? bandsAt_ + bands_.size() : bandsAt_));
        if (!read)
            cells_ = before;
        return read;
    }
    void Bands(int row, const Columns& columns, float* out) const
    {
        if (digits_)
            std::copy(bands_.begin(), bands_.end(), out);
        else
            BandsByCell(*this, row, columns, out);
    }
    std::string Name(int, int column, const char*) const
    {
        const PlainCell& cell = row_[size_t(column)];
        return cell.Form == PlainCell::Kind::Digits ? LittleCmsText(cell) : std::string(cell.Text);
    }
    float Value(int, int column, const char*) const
    {
        const PlainCell& cell = row_[size_t(column)];
        if (cell.Form == PlainCell::Kind::Digits)
            return cell.Value;
        if (const std::optional<float> value = CellNumber(cell.Text))
            return *value;
        throw NotPlain{};
    }
    bool EndsPlainly() { return cells_.EndsPlainly(); }
    bool AllTaken() { return cells_.AllTaken(); }

private:
    PlainCells cells_;
    std::vector<PlainCell> row_;
    size_t bandsAt_ = 0;        // the first spectral field's column, when they stand side by side
    std::vector<float> bands_;  // then their values in a row of digits
    bool digits_ = false;       // the row's band values are in bands_
};

// Little CMS holds at most this many sets, and fields, in a table.
constexpr int MostSets = 0x7ffe;

struct Rows {
    std::vector<Row> rows;
    bool colours;     // the rows' values hold the file's L*a*b*
    Spectra spectra;  // reflectance factors, when the file has spectra
};

// The first table's fields and count of rows, from the header Little CMS has read.
struct Table {
    Columns columns;
    int count;
};

Table TableOf(cmsHANDLE it8)
{
    cmsIT8SetTable(it8, 0);
    // Little CMS checks the count against the data, but lets a count of eleven digits and more
    // through unchecked: it is clamped before it becomes an int, and the rows are added as they
    // are read, so the first row the data lacks ends the read with its error.
    const double sets = cmsIT8GetPropertyDbl(it8, "NUMBER_OF_SETS");
    const int count = sets > 0 ? static_cast<int>(std::min(sets, double(std::numeric_limits<int>::max()))) : 0;
    return {FindColumns(it8), count};
}

// Room for all the table's rows, even in a part: the first part then takes the second's rows as
// they are.
Rows NoRows(const Table& table)
{
    Rows read{{}, table.columns.values[0] >= 0, {table.columns.grid, {}}};
    read.rows.reserve(size_t(std::clamp(table.count, 0, MostSets)));
    read.spectra.Factors.reserve(read.rows.capacity() * table.columns.bands.size());
    return read;
}

// Row `r`'s cells, once `cells` has started it.
template <typename Cells>
void AddRow(Cells& cells, const Columns& columns, int r, Rows& read)
{
    Row& row = read.rows.emplace_back();
    if (columns.nameField)
        row.name = cells.Name(r, columns.name, columns.nameField);
    for (size_t i = 0; read.colours && i < 3; ++i)
        row.values[i] = cells.Value(r, columns.values[i], columns.fields[i]);
    if (!columns.bands.empty()) {
        const size_t at = read.spectra.Factors.size();
        read.spectra.Factors.resize(at + columns.bands.size());
        cells.Bands(r, columns, read.spectra.Factors.data() + at);
    }
}

// What the rows become once all are read.
void FinishRows(cmsHANDLE it8, const Columns& columns, Rows& read)
{
    // Without a name field a row is known by its number, as the data row of the messages.
    if (!columns.nameField)
        for (size_t r = 0; r < read.rows.size(); ++r)
            read.rows[r].name = std::to_string(r + 1);
    if (columns.xyz)
        XyzToLabD50(read.rows);
    if (!columns.bands.empty()) {
        const char* norm = cmsIT8GetProperty(it8, "SPECTRAL_NORM");
        MakeFactors(read.spectra, norm ? std::optional(cmsIT8GetPropertyDbl(it8, "SPECTRAL_NORM")) : std::nullopt);
    }
}

// The rows of the first table: its header from Little CMS, its cells from `cells`.
template <typename Cells>
Rows ReadRows(cmsHANDLE it8, Cells& cells)
{
    const Table table = TableOf(it8);
    cells.StartTable(table.columns);
    Rows read = NoRows(table);
    for (int r = 0; r < table.count; ++r) {
        cells.StartRow(r);
        AddRow(cells, table.columns, r, read);
    }
    FinishRows(it8, table.columns, read);
    return read;
}

// The rows of a part of a plain data section, to its end: none unless they are all there in the
// plain form, and the part ends after a whole row, or, for the last part, as the section may.
std::optional<Rows> ReadPart(std::string_view part, bool last, int fields, const Table& table)
{
    if (NamesAnInclude(part))
        return std::nullopt;
    PlainRowCells cells(part, fields);
    cells.StartTable(table.columns);
    Rows read = NoRows(table);
    try {
        for (int r = 0; r < table.count && cells.NextRow(); ++r)
            AddRow(cells, table.columns, r, read);
    } catch (const NotPlain&) {
        return std::nullopt;
    }
    if (!(last ? cells.EndsPlainly() : cells.AllTaken()))
        return std::nullopt;
    return read;
}

// A large data section read in two parts at once, cut at a line end: in the plain form every line
// starts a new cell. None unless both parts read plainly and the first ends with a whole row, as
// measurement files' lines do; the section is then read as one.
std::optional<Rows> ReadInParts(cmsHANDLE it8, std::string_view data, int fields)
{
    const Table table = TableOf(it8);
    const size_t cut = data.find('\n', data.size() / 2);
    if (SharesFor(size_t(table.count), FewestPatchesForThreads) < 2 || cut == std::string_view::npos)
        return std::nullopt;
    const std::array<std::string_view, 2> parts = {data.substr(0, cut + 1), data.substr(cut + 1)};
    std::array<std::optional<Rows>, 2> read;
    ForEachShare(parts.size(), 1, [&](size_t begin, size_t end) {
        for (size_t k = begin; k < end; ++k)
            read[k] = ReadPart(parts[k], k + 1 == parts.size(), fields, table);
    });
    if (!read[0] || !read[1] || read[0]->rows.size() + read[1]->rows.size() != size_t(table.count))
        return std::nullopt;
    Rows& whole = *read[0];
    std::move(read[1]->rows.begin(), read[1]->rows.end(), std::back_inserter(whole.rows));
    const std::vector<float>& factors = read[1]->spectra.Factors;
    whole.spectra.Factors.insert(whole.spectra.Factors.end(), factors.begin(), factors.end());
    FinishRows(it8, table.columns, whole);
    return std::move(whole);
}

// The rows of a plain data section; none where it leaves the plain form.
std::optional<Rows> ReadPlainRows(cmsHANDLE it8, std::string_view data, int fields)
{
    if (std::optional<Rows> rows = ReadInParts(it8, data, fields))
        return rows;
    if (NamesAnInclude(data))
        return std::nullopt;
    PlainRowCells cells(data, fields);
    Rows rows = ReadRows(it8, cells);
    if (!cells.EndsPlainly())
        return std::nullopt;
    return rows;
}

// A file's rows, and what its header says of the conditions of its L*a*b*. The Little CMS handle
// stays inside the function that made it, which must not outlive its context.
struct ReadFile {
    Rows rows;
    std::string measurementSource;
};

ReadFile ReadFileOf(cmsHANDLE it8, Rows rows)
{
    const char* source = cmsIT8GetProperty(it8, "MEASUREMENT_SOURCE");
    return {std::move(rows), source ? source : ""};
}

// The refusals of a text that come before Little CMS reads it.
void CheckBeforeLittleCms(std::string_view bytes)
{
    if (NamesAnInclude(bytes))
        throw CgatsError(".INCLUDE of other files is not allowed");
    if (const std::string misread = MisreadDataValue(bytes); !misread.empty())
        throw CgatsError(misread);
    // Little CMS asserts on an empty block rather than refusing it.
    if (bytes.empty())
        throw CgatsError("the file is empty");
    if (bytes.size() > std::numeric_limits<cmsUInt32Number>::max())
        throw CgatsError("larger than 4 GiB");
}

ReadFile ReadByLittleCms(std::string_view bytes)
{
    CheckBeforeLittleCms(bytes);
    std::string message;
    const LcmsContext context = ContextKeepingFirstMessage(message);
    if (!context)
        throw CgatsError("Little CMS could not start");
    const It8 it8(cmsIT8LoadFromMem(context.get(), bytes.data(), static_cast<cmsUInt32Number>(bytes.size())));
    if (!it8)
        throw CgatsError(Tidy(message));
    try {
        LittleCmsCells cells(it8.get());
        return ReadFileOf(it8.get(), ReadRows(it8.get(), cells));
    } catch (const SpectrumError& error) {
        throw CgatsError(error.what());
    }
}

// A count in a header: plain digits within Little CMS's limit of a table, else none.
std::optional<int> HeaderCount(cmsHANDLE it8, const char* property)
{
    const char* text = cmsIT8GetProperty(it8, property);
    const std::string_view digits = text ? text : "";
    int count = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), count);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || count < 1 || count > MostSets)
        return std::nullopt;
    return count;
}

// Little CMS after 2.14 refuses a table of more cells than this.
constexpr int MostCellsOfLaterLittleCms = 200'000;
constexpr int LittleCms214 = 2140;

// The header through Little CMS and the data section by PlainCells. None where anything is
// outside the plain form or Little CMS says anything at all of the header: then the text is read
// by Little CMS whole, as ReadByLittleCms does.
std::optional<ReadFile> ReadPlainly(std::string_view bytes)
{
    // CheckBeforeLittleCms but for MisreadDataValue, which finds nothing in a text read here: the
    // header before the first BEGIN_DATA is never data to it, and PlainCells refuses the values
    // it would name. The data section is looked through for an include as it is read.
    if (bytes.size() > std::numeric_limits<cmsUInt32Number>::max())
        return std::nullopt;
    const std::optional<DataSectionStart> start = FindDataSectionStart(bytes);
    if (!start || NamesAnInclude(bytes.substr(0, start->Cells)))
        return std::nullopt;
    // The header alone, and a keyword where BEGIN_DATA stood: inside an unfinished data format
    // both are an error to Little CMS, as the end of the text is not.
    const std::string header = std::string(bytes.substr(0, start->Header)) + "KEYWORD \"END_OF_HEADER\"\n";
    std::string message;
    const LcmsContext context = ContextKeepingFirstMessage(message);
    if (!context)
        return std::nullopt;
    const It8 it8(cmsIT8LoadFromMem(context.get(), header.data(), static_cast<cmsUInt32Number>(header.size())));
    if (!it8 || !message.empty())
        return std::nullopt;
    const std::optional<int> fields = HeaderCount(it8.get(), "NUMBER_OF_FIELDS");
    const std::optional<int> sets = HeaderCount(it8.get(), "NUMBER_OF_SETS");
    if (!fields || !sets || cmsIT8EnumDataFormat(it8.get(), nullptr) != *fields ||
        (cmsGetEncodedCMMversion() > LittleCms214 && int64_t(*fields) * *sets > MostCellsOfLaterLittleCms))
        return std::nullopt;
    try {
        std::optional<Rows> rows = ReadPlainRows(it8.get(), bytes.substr(start->Cells), *fields);
        if (!rows || !message.empty())
            return std::nullopt;
        return ReadFileOf(it8.get(), std::move(*rows));
    } catch (const NotPlain&) {
    } catch (const CgatsError&) {
    } catch (const SpectrumError&) {
    } catch (const FloatError&) {  // of XYZ converted before the end is checked
    }
    return std::nullopt;
}

// The patches of a file read either way, and its spectra where the reading asks for them.
void AddToTable(ReadFile& file, PatchTable& table, const SpectralReading& spectral)
{
    Rows& read = file.rows;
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
        spectral.Keep->Declared = DeclaredConditions(file.measurementSource);
        spectral.Keep->Reflectance = std::move(read.spectra);
    }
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
    std::optional<ReadFile> file = ReadPlainly(bytes);
    if (!file)
        file = ReadByLittleCms(bytes);
    // Every row is checked before the first patch is added, so a refused file adds nothing.
    AddToTable(*file, table, spectral);
}

bool ParsePlainCgatsText(std::string_view bytes, PatchTable& table, const SpectralReading& spectral)
{
    std::optional<ReadFile> file = ReadPlainly(WithoutByteOrderMark(bytes));
    if (file)
        AddToTable(*file, table, spectral);
    return file.has_value();
}

void ParseCgatsTextByLittleCms(std::string_view bytes, PatchTable& table, const SpectralReading& spectral)
{
    ReadFile file = ReadByLittleCms(WithoutByteOrderMark(bytes));
    AddToTable(file, table, spectral);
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
