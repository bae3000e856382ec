// The comparison page: the sample's header, one row block per reference, the footer.
#include "html_page.h"

#include <QFile>
#include <QFileInfo>
#include <array>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "file_errors.h"
#include "number_text.h"
#include "page_file.h"
#include "report_lines.h"
#include "system_locale.h"
#include "text_lines.h"

namespace {

constexpr std::array<std::string_view, 12> HeadLines = {
    R"(<html><head><meta http-equiv="Content-Type" content="text/html; charset=UTF-8">)",
    R"(<style type="text/css">)",
    "BODY{FONT-FAMILY: Verdana, Arial, Helvetica, Geneva, Sans-Serif;FONT-SIZE: 10pt; margin-top: 0em; "
    "margin-right: 0em; margin-left: 0em;}",
    "TABLE{border-style: none; border-spacing: 0px; border-collapse: collapse; padding: 0px; table-layout: "
    "fixed; width: 640px; margin-bottom: 0pt; margin-left: 0em; margin-right: 0em;",
    "TEXT-ALIGN: left; TEXT-INDENT: 0em; } TH, TH P{vertical-align:text-top; FONT-SIZE: 9pt; font-weight: "
    "normal;  margin-top: 0pt; margin-left: 4pt; margin-right: 4pt;}",
    "TD, TD P{text-align: right; vertical-align:text-top; font-weight: bold; FONT-SIZE: 9pt; margin-top: 0pt; "
    "margin-left: 4pt; margin-right: 4pt;}",
    "*.white {color: #FFF; text-align: center;}",
    "TABLE TR.a {BORDER-RIGHT: Black 5px solid; BORDER-TOP: Black 5px solid; BORDER-LEFT: Black 5px solid; "
    "BORDER-BOTTOM: Black 5px solid;}",
    "TABLE TR.b {BORDER-RIGHT: Black 2px solid; BORDER-TOP: Black 2px solid; BORDER-LEFT: Black 2px solid; "
    "BORDER-BOTTOM: Black 2px solid;}",
    "</style> </head>",
    "<body bgcolor=#ffffff>",
    "<div align=center>",
};

constexpr std::array<std::string_view, 2> TableStartLines = {"<table border=1><tbody>", "<tr>"};

constexpr std::array<std::string_view, 3> HeaderRowEndLines = {"</tr>", "", ""};

constexpr std::array<std::string_view, 3> FooterLines = {"", "</tbody></table>", "</div></body></html>"};

constexpr std::string_view Gap = "&nbsp;&nbsp;";

// After the difference of a reference within the tolerance: a check mark.
constexpr std::string_view WithinMark = "&nbsp;&#10003;";

template <size_t N>
void AddAll(ReportLines& lines, const std::array<std::string_view, N>& fixed)
{
    for (const std::string_view line : fixed)
        lines.Add(line);
}

// The separator of the user's regional settings as they are now, as bytes for the page.
std::string PageDecimalPoint()
{
    return SystemDecimalPoint().toUtf8().toStdString();
}

// Copies bytes to out and returns their end. A row is a dozen short pieces, and a call into the
// C library's memcpy for each cost more than the copying: pieces of up to 32 bytes are copied
// inline, in two overlapping moves of a fixed size.
[[gnu::always_inline]] inline char* Put(char* out, std::string_view bytes)
{
    const char* in = bytes.data();
    const size_t n = bytes.size();
    const auto twoMoves = [&]<size_t Size>() {
        std::array<char, Size> head;
        std::array<char, Size> tail;
        std::memcpy(head.data(), in, Size);
        std::memcpy(tail.data(), in + n - Size, Size);
        std::memcpy(out, head.data(), Size);
        std::memcpy(out + n - Size, tail.data(), Size);
    };
    if (n > 32)
        std::memcpy(out, in, n);
    else if (n >= 16)
        twoMoves.operator()<16>();
    else if (n >= 8)
        twoMoves.operator()<8>();
    else if (n >= 4)
        twoMoves.operator()<4>();
    else if (n > 0) {
        out[0] = in[0];
        out[n / 2] = in[n / 2];
        out[n - 1] = in[n - 1];
    }
    return out + n;
}

size_t LongestLabText(std::string_view separator)
{
    return 3 * LongestFixedText(0, separator) + 2 * Gap.size();
}

// Writes the patch's L*a*b* as whole numbers with gaps between, in at most LongestLabText bytes.
char* PutLabText(char* out, const FPatch& p, std::string_view separator)
{
    out = PutFixed(out, p.L, 0, separator);
    for (const float value : {p.a, p.b}) {
        out = Put(out, Gap);
        out = PutFixed(out, value, 0, separator);
    }
    return out;
}

constexpr std::string_view EntityFor(char c)
{
    switch (c) {
    case '&': return "&amp;";
    case '<': return "&lt;";
    case '>': return "&gt;";
    case '"': return "&quot;";
    default: return {};
    }
}

// A scale file is not ours to trust: its names must not bring markup or script into a page
// the browser opens. Only the four characters that can open or close markup are replaced, by
// at most LongestEntity bytes each.
constexpr size_t LongestEntity = 6;

char* PutEscapedHtml(char* out, std::string_view text)
{
    for (const char c : text) {
        const std::string_view entity = EntityFor(c);
        if (entity.empty())
            *out++ = c;
        else
            out = Put(out, entity);
    }
    return out;
}

// The fixed start of a row block up to the reference's colour, with the sample's colour in it,
// for each way a row opens: framed thick (rank 0), framed thin (rank 1) or plain.
class RowOpenings {
public:
    explicit RowOpenings(std::string_view sampleHex)
    {
        const std::string_view starts[] = {"<tr class=a>", "<tr class=b>", "<tr>"};
        for (size_t k = 0; k < openings_.size(); ++k) {
            openings_[k].append(starts[k]).append("\r\n<td height=60 bgcolor=").append(sampleHex);
            openings_[k].append(">\r\n</td>\r\n<th  bgcolor=");
        }
    }
    std::string_view For(int32_t rank) const { return openings_[rank == 0 ? 0 : rank == 1 ? 1 : 2]; }

private:
    std::array<std::string, 3> openings_;
};

// The row block's eight lines, written straight into the page's pending bytes: a million rows
// make this the page's inner loop. The fixed pieces hold the line ends between the lines.
void AppendRow(ReportLines& lines, const RowOpenings& openings, const FPatch& p, int32_t rank, bool within,
               std::string_view separator)
{
    constexpr std::string_view clipping = "&nbsp;&nbsp;Clipping!";
    constexpr std::string_view afterColour = ">\r\n<span class=white>";
    constexpr std::string_view afterWhite = "</span>&nbsp;&nbsp;<br>\r\n<span class=black>";
    constexpr std::string_view afterBlack = "</span>&nbsp;&nbsp;<br>\r\n<th>";
    constexpr std::string_view afterName = "<br>dE&nbsp;=&nbsp;";
    constexpr std::string_view rowEnd = "</th>\r\n</tr>\r\n";
    const std::string_view opening = openings.For(rank);
    const size_t longestReference = LongestLabText(separator) + clipping.size();

    char* out = lines.Claim(opening.size() + p.HexColor.size() + afterColour.size() + longestReference +
                            afterWhite.size() + longestReference + afterBlack.size() +
                            LongestEntity * p.Name.size() + afterName.size() + LongestFixedText(2, separator) +
                            WithinMark.size() + rowEnd.size());
    out = Put(out, opening);
    out = Put(out, p.HexColor);
    out = Put(out, afterColour);
    char* const reference = out;
    out = PutLabText(out, p, separator);
    if (p.Clipped)
        out = Put(out, clipping);
    const std::string_view referenceText(reference, size_t(out - reference));
    out = Put(out, afterWhite);
    out = Put(out, referenceText);
    out = Put(out, afterBlack);
    out = PutEscapedHtml(out, p.Name);
    out = Put(out, afterName);
    out = PutFixed(out, p.DeltaE, 2, separator);
    if (within)
        out = Put(out, WithinMark);
    out = Put(out, rowEnd);
    lines.Commit(out);
}

// "DeltaE 2000" for the program's own difference, else the formula's name; then the tolerance.
std::string DifferenceHeading(const DifferenceChoice& difference)
{
    std::string heading = difference.Formula.IsDefault() ? "DeltaE 2000" : "DeltaE " + FormulaTitle(difference.Formula);
    if (difference.Tolerance)
        heading.append(", tolerance&nbsp;").append(FormatFixed(*difference.Tolerance, 2, PageDecimalPoint())).append(WithinMark);
    return heading;
}

}  // namespace

void WriteHtmlPage(const QString& fileName, const QString& includePath, const FPatch& sample,
                   const FPatch* headerSample, PatchTable& table, const DifferenceChoice& difference)
{
    // The header holds the include file, so an unreadable one stops us before the page file exists.
    ReportLines lines;
    AppendHtmlHeader(lines, includePath, headerSample, difference);

    PageFile file(fileName);
    if (!file.open())
        throw CannotCreateFile(fileName);
    lines.StreamTo(file);
    const std::string separator = PageDecimalPoint();
    const RowOpenings openings(sample.HexColor);
    // One thread: formatting rows on another while this one writes measured no faster for a
    // million rows, since the formatted bytes then cross between the cores' caches.
    for (int32_t row = 0; row < table.Count(); ++row) {
        const FPatch& p = table.Patch(row);
        AppendRow(lines, openings, p, p.Rank, difference.Within(p.DeltaE), separator);
    }
    AppendHtmlFooter(lines);
    lines.Flush();
    file.commit();
}

void AppendHtmlHeader(ReportLines& lines, const QString& includePath, const FPatch* headerSample,
                      const DifferenceChoice& difference)
{
    AddAll(lines, HeadLines);
    AppendHtmlInclude(lines, includePath);
    AddAll(lines, TableStartLines);
    std::string sampleLab;
    if (headerSample) {
        const std::string separator = PageDecimalPoint();
        sampleLab.resize(LongestLabText(separator));
        sampleLab.resize(size_t(PutLabText(sampleLab.data(), *headerSample, separator) - sampleLab.data()));
    }
    lines.Add({"<td width=150 height=50>Sample&nbsp;&nbsp;<br> Lab&nbsp;=&nbsp;", sampleLab, "</td>"});
    lines.Add("<th width=150 >&nbsp;&nbsp;Reference </th>");
    lines.Add({"<th width=150 > ", DifferenceHeading(difference), "</th>"});
    AddAll(lines, HeaderRowEndLines);
}

void AppendHtmlInclude(ReportLines& lines, const QString& includePath)
{
    if (!QFileInfo(includePath).isFile())
        return;
    QFile include(includePath);
    if (!include.open(QIODevice::ReadOnly))
        throw CannotOpenFile(includePath);
    const QByteArray bytes = include.readAll();
    if (include.error() != QFileDevice::NoError)
        throw CannotOpenFile(includePath);
    ForEachLine(std::string_view(bytes.constData(), size_t(bytes.size())), [&](std::string_view line) { lines.Add(line); });
}

void AppendHtmlFooter(ReportLines& lines)
{
    AddAll(lines, FooterLines);
}
