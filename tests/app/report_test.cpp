// The comparison page byte for byte: header with the sample, html.inc, row blocks, footer.
#include <QCryptographicHash>
#include <QDirIterator>
#include <QFileInfo>
#include <map>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>
#include <string>
#include <string_view>
#include <vector>

#include "Unit1.h"
#include "case_names.h"
#include "file_errors.h"
#include "page_lines.h"
#include "system_locale.h"
#include "working_folder.h"

namespace {

using namespace std::string_view_literals;

constexpr size_t HeaderLineCount = 20;
constexpr size_t RowLineCount = 8;
constexpr size_t FooterLineCount = 3;
constexpr size_t SampleLine = 14;   // the sample's cell, when html.inc adds nothing
constexpr size_t IncludeStart = 12;  // first line after "<div align=center>"

const QString PageName = QStringLiteral("Sample.html");

struct Reference {
    std::string name;
    float L, a, b;
    std::string hex;
    bool clipped;
    float deltaE;
    int32_t rank;
};

std::map<QString, QByteArray> FolderContent()
{
    std::map<QString, QByteArray> content;
    for (QDirIterator it(QStringLiteral("."), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot); it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        content[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("/");
    }
    return content;
}

class Page : public WorkingFolder {
protected:
    Page()
    {
        SetSystemDecimalPointOverride(QStringLiteral("."));
        SetSample(82, 11, 41);
        sample.HexColor = "#F4C37E";
    }
    ~Page() override { SetSystemDecimalPointOverride(std::nullopt); }

    void SetSample(float L, float a, float b)
    {
        form.FSampleTable->Clear();
        FPatch& p = form.FSampleTable->Patch(form.FSampleTable->AddPatch());
        p.L = L;
        p.a = a;
        p.b = b;
    }

    void Add(const Reference& r)
    {
        FPatch& p = table.Patch(table.AddPatch());
        p.Name = r.name;
        p.L = r.L;
        p.a = r.a;
        p.b = r.b;
        p.HexColor = r.hex;
        p.Clipped = r.clipped;
        p.DeltaE = r.deltaE;
        p.Rank = r.rank;
    }

    std::vector<std::string> WriteLines()
    {
        form.WriteReport(PageName, sample, table);
        return PageLines(Read(PageName));
    }

    // The eight lines of the row of the reference at position i, when html.inc adds nothing.
    static std::vector<std::string> Row(const std::vector<std::string>& lines, size_t i)
    {
        const auto first = lines.begin() + std::ptrdiff_t(HeaderLineCount + i * RowLineCount);
        return {first, first + RowLineCount};
    }

    // The page cannot be written: the error names it, and no file of the folder changed.
    void ExpectRefusedAndNothingChanged(const QString& name)
    {
        const auto before = FolderContent();
        try {
            form.WriteReport(name, sample, table);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), "Cannot create file " + name);
        }
        EXPECT_EQ(FolderContent(), before);
    }

    TForm1 form{folder.filePath(QStringLiteral("settings.ini"))};
    FPatch sample;
    PatchTable table;
};

const Reference Sand{"Sand", 71.6f, -4.5f, 20.49f, "#B3B089", false, 16.2559f, 1};

TEST_F(Page, WorkedRowBlockAndSampleLine)
{
    Add(Sand);
    const auto lines = WriteLines();
    ASSERT_EQ(lines.size(), HeaderLineCount + RowLineCount + FooterLineCount);
    EXPECT_EQ(lines[SampleLine],
              "<td width=150 height=50>Sample&nbsp;&nbsp;<br> Lab&nbsp;=&nbsp;82&nbsp;&nbsp;11&nbsp;&nbsp;41</td>");
    EXPECT_EQ(Row(lines, 0), (std::vector<std::string>{
                                 "<tr class=b>",
                                 "<td height=60 bgcolor=#F4C37E>",
                                 "</td>",
                                 "<th  bgcolor=#B3B089>",
                                 "<span class=white>72&nbsp;&nbsp;-5&nbsp;&nbsp;20</span>&nbsp;&nbsp;<br>",
                                 "<span class=black>72&nbsp;&nbsp;-5&nbsp;&nbsp;20</span>&nbsp;&nbsp;<br>",
                                 "<th>Sand<br>dE&nbsp;=&nbsp;16.26</th>",
                                 "</tr>",
                             }));
}

// The 23 lines of a page without references, fixed down to the last blank: its SHA-256 was
// taken from a page assembled by hand from the published line list, not from this program.
TEST_F(Page, EmptyTableReplacesALongerPageWithHeaderAndFooterOnly)
{
    for (int i = 0; i < 3; ++i)
        Add(Sand);
    WriteLines();
    table.Clear();

    const auto lines = WriteLines();
    EXPECT_EQ(lines.size(), HeaderLineCount + FooterLineCount);
    const QByteArray page = Read(PageName);
    EXPECT_TRUE(page.startsWith("<html>")) << "no byte-order mark";
    EXPECT_EQ(QCryptographicHash::hash(page, QCryptographicHash::Sha256).toHex(),
              "53f3ca66a1c4a3ab879a4d4477490145f8dc90b370d0c1389c450af96aec043d");
    EXPECT_EQ(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{PageName}) << "a temporary file was left";
}

TEST_F(Page, EmptySampleTableLeavesTheLabTextOut)
{
    form.FSampleTable->Clear();
    EXPECT_EQ(WriteLines()[SampleLine], "<td width=150 height=50>Sample&nbsp;&nbsp;<br> Lab&nbsp;=&nbsp;</td>");
}

TEST_F(Page, RanksFrameTheClosestTwoAndNamesAreEscaped)
{
    const Reference references[] = {
        {"A&B <i>\"x\"</i>", 50, 0, 0, "#777777", true, 3, 0},
        {"Grün 'q'", 50, 0, 0, "#777777", false, 4, 2},
        {"\xC1\xE5\xEB\xFB\xE9", 50, 0, 0, "#777777", false, 5, 7},  // Windows-1251 bytes pass unchanged
        {"", 50, 0, 0, "#777777", false, 4, 1},
    };
    const std::string expected[][3] = {
        {"<tr class=a>", "&nbsp;&nbsp;Clipping!</span>", "<th>A&amp;B &lt;i&gt;&quot;x&quot;&lt;/i&gt;<br>"},
        {"<tr>", "0</span>", "<th>Grün 'q'<br>"},
        {"<tr>", "0</span>", "<th>\xC1\xE5\xEB\xFB\xE9<br>"},
        {"<tr class=b>", "0</span>", "<th><br>"},
    };
    for (const Reference& r : references)
        Add(r);
    const auto lines = WriteLines();
    for (size_t i = 0; i < std::size(references); ++i) {
        SCOPED_TRACE(i);
        const auto row = Row(lines, i);
        EXPECT_EQ(row[0], expected[i][0]);
        EXPECT_TRUE(row[4].ends_with(expected[i][1] + "&nbsp;&nbsp;<br>")) << row[4];
        EXPECT_TRUE(row[5].ends_with(expected[i][1] + "&nbsp;&nbsp;<br>")) << row[5];
        EXPECT_TRUE(row[6].starts_with(expected[i][2])) << row[6];
    }
}

// Half away from zero, never "-0", and the separator the user's settings hold at writing time.
class PageNumbers : public Page, public ::testing::WithParamInterface<const char*> {};

TEST_P(PageNumbers, RoundHalfAwayFromZeroWithTheCurrentSeparator)
{
    struct Case {
        float L, a, b, deltaE;
        std::string labText, deltaEText;  // with "." where the separator goes
    };
    const Case cases[] = {
        {0.5f, -4.5f, -0.4f, 0.0f, "1&nbsp;&nbsp;-5&nbsp;&nbsp;0", "0.00"},
        {82.4f, 0.49f, -0.5f, 16.2559f, "82&nbsp;&nbsp;0&nbsp;&nbsp;-1", "16.26"},
        {-0.5f, 99.5f, -99.49f, 99.995f, "-1&nbsp;&nbsp;100&nbsp;&nbsp;-99", "100.00"},
        {0.0f, -0.0f, 1e-30f, 0.004f, "0&nbsp;&nbsp;0&nbsp;&nbsp;0", "0.00"},
    };
    const std::string separator = GetParam();
    SetSystemDecimalPointOverride(QString::fromStdString(separator));
    SetSample(0.5f, -4.5f, -0.4f);
    for (const Case& c : cases)
        Add({"n", c.L, c.a, c.b, "#000000", false, c.deltaE, 2});

    const auto lines = WriteLines();
    EXPECT_EQ(lines[SampleLine],
              "<td width=150 height=50>Sample&nbsp;&nbsp;<br> Lab&nbsp;=&nbsp;1&nbsp;&nbsp;-5&nbsp;&nbsp;0</td>");
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        std::string deltaEText = cases[i].deltaEText;
        deltaEText.replace(deltaEText.find('.'), 1, separator);
        const auto row = Row(lines, i);
        EXPECT_EQ(row[4], "<span class=white>" + cases[i].labText + "</span>&nbsp;&nbsp;<br>");
        EXPECT_EQ(row[6], "<th>n<br>dE&nbsp;=&nbsp;" + deltaEText + "</th>");
    }
}

INSTANTIATE_TEST_SUITE_P(BothSeparators, PageNumbers, ::testing::Values(".", ","),
                         NamedBy([](const char* separator) { return separator; }));

// html.inc goes in between "<div align=center>" and the table, line for line and unchanged.
struct Include {
    const char* label;
    std::string_view bytes;  // empty view with a null data pointer: html.inc is a folder
    std::vector<std::string> lines;
};

class PageInclude : public Page, public ::testing::WithParamInterface<Include> {};

TEST_P(PageInclude, LinesStandVerbatimAboveTheTable)
{
    const Include& include = GetParam();
    if (include.bytes.data())
        Write(QStringLiteral("html.inc"), QByteArray(include.bytes.data(), qsizetype(include.bytes.size())));
    else
        QDir().mkdir(QStringLiteral("html.inc"));

    const auto lines = WriteLines();
    const size_t n = include.lines.size();
    ASSERT_EQ(lines.size(), HeaderLineCount + FooterLineCount + n);
    EXPECT_EQ(lines[IncludeStart - 1], "<div align=center>");
    EXPECT_EQ(std::vector<std::string>(lines.begin() + IncludeStart, lines.begin() + std::ptrdiff_t(IncludeStart + n)),
              include.lines);
    EXPECT_EQ(lines[IncludeStart + n], "<table border=1><tbody>");
}

INSTANTIATE_TEST_SUITE_P(
    Fragments, PageInclude,
    ::testing::Values(
        Include{"MixedLineEnds", "<p>one</p>\r\n\r\n<b>two</b>\rthree\n\t four \x01\r\nlast"sv,
                {"<p>one</p>", "", "<b>two</b>", "three", "\t four \x01", "last"}},
        Include{"StopsAtNul", "kept\n\0dropped\r\n"sv, {"kept"}},
        Include{"EmptyFile", ""sv, {}},
        Include{"Folder", {}, {}}),
    [](const auto& info) { return std::string(info.param.label); });

// Names in the folder with their bytes ("/" for a folder): what a failed write must not touch.

// Both situations defeat root as well: a folder in the page's place, and a page whose name
// leaves no room for the temporary file that would replace it.
TEST_F(Page, PageThatCannotBeReplacedStaysAsItWas)
{
    // No room for the temporary name beside it. A page the rename refuses is among the
    // failures of the page's writing.
    const QString longName = QString(250, u'p');
    Write(longName, "<html>earlier page</html>\r\n");
    Add(Sand);
    ExpectRefusedAndNothingChanged(longName);
}

QFile::Permissions PermissionsOf(const QString& path)
{
    return QFileInfo(path).permissions();
}

TEST_F(Page, ReplacedPageKeepsItsPermissions)
{
    Add(Sand);
    for (const mode_t mode : {0600, 0640, 0664, 0604}) {
        SCOPED_TRACE(mode);
        Write(PageName, "<html>earlier page</html>\r\n");
        ASSERT_EQ(chmod("Sample.html", mode), 0);
        const auto permissions = PermissionsOf(PageName);
        EXPECT_EQ(WriteLines().size(), HeaderLineCount + RowLineCount + FooterLineCount);
        EXPECT_EQ(PermissionsOf(PageName), permissions);
    }
}

// A compare killed while writing leaves its temporary file; the next one removes such files of
// its own page, but not one that a compare still running holds, nor anything else.
TEST_F(Page, TemporaryFilesOfKilledComparesAreRemoved)
{
    for (const char* name : {"Sample.html.0badf00d", "Sample.html.12345678", "Sample.html.89abcdef", "Sample.html.old",
                             "Sample.html.backup01", "Other.html.0badf00d", "Sample.html"})
        Write(QString::fromUtf8(name), "x");
    QFile running(QStringLiteral("Sample.html.89abcdef"));
    ASSERT_TRUE(running.open(QIODevice::ReadOnly));
    ASSERT_EQ(flock(running.handle(), LOCK_EX | LOCK_NB), 0);
    Add(Sand);

    WriteLines();

    QStringList left = QDir().entryList(QDir::Files | QDir::Hidden);
    left.sort();
    EXPECT_EQ(left, (QStringList{"Other.html.0badf00d", "Sample.html", "Sample.html.89abcdef", "Sample.html.backup01",
                                 "Sample.html.old"}));
}

// Permissions do not stop root, so CTest runs these as the unprivileged user nobody.
class PageAsOrdinaryUser : public Page {
protected:
    void SetUp() override
    {
        if (geteuid() == 0)
            GTEST_SKIP() << "needs an ordinary user, whom permissions stop";
    }
};

// The rename would replace even a page the user may not write; that page stays, and so does
// every page in a folder the user may not write.
TEST_F(PageAsOrdinaryUser, PageTheUserMayNotWriteStaysAsItWas)
{
    Add(Sand);
    QDir().mkdir(QStringLiteral("locked"));
    Write(PageName, "<html>earlier page</html>\r\n");
    Write(QStringLiteral("locked/Sample.html"), "<html>earlier page</html>\r\n");
    ASSERT_EQ(chmod("Sample.html", 0444), 0);
    ASSERT_EQ(chmod("locked", 0555), 0);
    for (const QString& name : {PageName, QStringLiteral("locked/Sample.html")}) {
        SCOPED_TRACE(name.toStdString());
        const auto permissions = PermissionsOf(name);
        ExpectRefusedAndNothingChanged(name);
        EXPECT_EQ(PermissionsOf(name), permissions);
    }
    chmod("locked", 0755);  // so that the folder can be removed
}

}  // namespace
