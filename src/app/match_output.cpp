#include "match_output.h"

#include <array>
#include <charconv>
#include <utility>

#include "number_text.h"
#include "utf8_text.h"

namespace {

// The shortest text that reads back as the same float, as std::to_chars writes it: "82", "-1.5".
// JSON gives L*, a*, b* this way, so that a program gets the stored values whole.
std::string FloatText(float value)
{
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// Two decimals, as people read colour values and differences.
std::string TwoDecimals(float value)
{
    return FormatFixed(value, 2, ".");
}

// The components with their names, in the order of the columns and the JSON fields.
std::array<std::pair<std::string_view, float>, 3> NamedComponents(const DifferenceComponents& components)
{
    return {{{"dL", components.dL}, {"dC", components.dC}, {"dH", components.dH}}};
}

// ---- TSV and CSV ----

// RFC 4180: a field with a comma, a double quote or a line end goes in double quotes, with its
// double quotes doubled.
std::string CsvField(std::string_view field)
{
    if (field.find_first_of(",\"\r\n") == std::string_view::npos)
        return std::string(field);
    std::string quoted = "\"";
    for (const char c : field) {
        if (c == '"')
            quoted += '"';
        quoted += c;
    }
    return quoted + '"';
}

// Names hold no TAB and no line end (a scale line ends at either, and a TAB ends the name), so
// TSV takes every field as it is.
void AppendRow(std::string& out, OutputFormat format, const std::vector<std::string>& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        if (i > 0)
            out += format == OutputFormat::Csv ? ',' : '\t';
        out += format == OutputFormat::Csv ? CsvField(cells[i]) : cells[i];
    }
    out += format == OutputFormat::Csv ? "\r\n" : "\n";
}

std::string Table(OutputFormat format, const std::vector<SampleMatches>& samples, bool batch,
                  const OutputColumns& columns, const std::vector<CieIlluminant>& also = {})
{
    std::vector<std::string> header = {"rank", "name", "L", "a", "b", "deltaE"};
    for (const CieIlluminant light : also)
        header.push_back("deltaE " + std::string(IlluminantName(light)));
    if (columns.Components)
        for (const auto& [name, value] : NamedComponents({}))
            header.emplace_back(name);
    if (columns.Difference.Tolerance)
        header.emplace_back("pass");
    if (batch)
        header.insert(header.begin(), "sample");
    std::string out;
    AppendRow(out, format, header);
    for (const SampleMatches& sample : samples) {
        for (const ClosestReference& r : sample.Closest) {
            std::vector<std::string> cells = {std::to_string(r.Rank + 1), r.Name,        TwoDecimals(r.L),
                                              TwoDecimals(r.a),             TwoDecimals(r.b), TwoDecimals(r.DeltaE)};
            for (const float under : r.DeltaEUnder)
                cells.push_back(TwoDecimals(under));
            if (columns.Components)
                for (const auto& [name, value] : NamedComponents(r.Components))
                    cells.push_back(TwoDecimals(value));
            if (columns.Difference.Tolerance)
                cells.emplace_back(columns.Difference.Within(r.DeltaE) ? "yes" : "no");
            if (batch)
                cells.insert(cells.begin(), sample.SampleName);
            AppendRow(out, format, cells);
        }
    }
    return out;
}

// ---- JSON ----

void AppendHexByte(std::string& out, unsigned char byte)
{
    constexpr char digits[] = "0123456789abcdef";
    out += digits[byte >> 4];
    out += digits[byte & 0xF];
}

// A JSON string of the text: UTF-8 as it is, with quotes, backslashes and control characters
// escaped; a byte that is no part of a UTF-8 sequence becomes U+FFFD.
void AppendJsonString(std::string& out, std::string_view text)
{
    out += '"';
    for (size_t i = 0; i < text.size();) {
        const size_t length = Utf8SequenceLength(text, i);
        const char c = text[i];
        if (length == 0) {
            out += "\\ufffd";
            i += 1;
            continue;
        }
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (static_cast<unsigned char>(c) < 0x20) {
            out += "\\u00";
            AppendHexByte(out, static_cast<unsigned char>(c));
        } else {
            out.append(text.substr(i, length));
        }
        i += length;
    }
    out += '"';
}

// "key": the name as a JSON string and, when the name's bytes are not UTF-8 (a Windows-1251 scale,
// say), "key_bytes": the bytes in hexadecimal, so that nothing is lost to U+FFFD.
void AppendJsonName(std::string& out, std::string_view key, std::string_view name)
{
    out.append("\"").append(key).append("\":");
    AppendJsonString(out, name);
    if (IsUtf8(name))
        return;
    out.append(",\"").append(key).append("_bytes\":\"");
    for (const char c : name)
        AppendHexByte(out, static_cast<unsigned char>(c));
    out += '"';
}

void AppendJsonClosest(std::string& out, const std::vector<ClosestReference>& closest, const OutputColumns& columns,
                       const std::vector<CieIlluminant>& also = {})
{
    out += "\"closest\":[";
    for (size_t i = 0; i < closest.size(); ++i) {
        const ClosestReference& r = closest[i];
        out += i > 0 ? ",{" : "{";
        out += "\"rank\":" + std::to_string(r.Rank + 1) + ",";
        AppendJsonName(out, "name", r.Name);
        out += ",\"L\":" + FloatText(r.L) + ",\"a\":" + FloatText(r.a) + ",\"b\":" + FloatText(r.b);
        out += ",\"deltaE\":" + TwoDecimals(r.DeltaE);
        if (!r.DeltaEUnder.empty()) {
            out += ",\"deltaE_under\":{";
            for (size_t light = 0; light < r.DeltaEUnder.size(); ++light)
                out += std::string(light > 0 ? "," : "") + "\"" + std::string(IlluminantName(also.at(light))) +
                       "\":" + TwoDecimals(r.DeltaEUnder[light]);
            out += "}";
        }
        if (columns.Components)
            for (const auto& [name, value] : NamedComponents(r.Components))
                out.append(",\"").append(name).append("\":").append(TwoDecimals(value));
        if (columns.Difference.Tolerance)
            out += columns.Difference.Within(r.DeltaE) ? ",\"pass\":true" : ",\"pass\":false";
        out += "}";
    }
    out += "]";
}

// The object's opening: the reference count, the formula when asked, and the conditions
// ("D50/2°") when spectra were compared.
std::string JsonStart(int32_t referenceCount, const OutputColumns& columns, std::optional<ViewingConditions> conditions)
{
    std::string out = "{\"references\":" + std::to_string(referenceCount) + ",";
    if (columns.NamesFormula)
        out += "\"formula\":\"" + FormulaText(columns.Difference.Formula) + "\",";
    if (conditions)
        out += "\"conditions\":\"" + ConditionsName(*conditions) + "\",";
    return out;
}

}  // namespace

std::optional<OutputFormat> OutputFormatNamed(std::string_view name)
{
    if (name == "tsv")
        return OutputFormat::Tsv;
    if (name == "csv")
        return OutputFormat::Csv;
    if (name == "json")
        return OutputFormat::Json;
    return std::nullopt;
}

std::string FormatSingle(OutputFormat format, const SampleMatches& sample, int32_t referenceCount,
                         const std::string& pagePath, const OutputColumns& columns,
                         std::optional<ViewingConditions> conditions)
{
    if (format != OutputFormat::Json)
        return Table(format, {sample}, false, columns);
    std::string out = JsonStart(referenceCount, columns, conditions);
    if (!pagePath.empty()) {
        AppendJsonName(out, "page", pagePath);
        out += ",";
    }
    AppendJsonClosest(out, sample.Closest, columns);
    return out + "}\n";
}

std::string FormatBatch(OutputFormat format, const BatchResult& batch, const OutputColumns& columns)
{
    const std::vector<SampleMatches>& samples = batch.Samples;
    if (format != OutputFormat::Json)
        return Table(format, samples, true, columns, batch.Also);
    std::string out = JsonStart(batch.ReferenceCount, columns, batch.Conditions) + "\"samples\":[";
    for (size_t i = 0; i < samples.size(); ++i) {
        out += i > 0 ? ",\n{" : "\n{";
        AppendJsonName(out, "sample", samples[i].SampleName);
        out += ",";
        AppendJsonClosest(out, samples[i].Closest, columns, batch.Also);
        out += "}";
    }
    return out + "]}\n";
}
