// A page that cannot reach the disk whole: the first failure stops it, the error names the page
// and the system's reason, and the folder keeps the earlier page byte for byte, with no
// temporary file left behind. Each failure strikes a page of a few rows, which waits in the
// file's buffer until the end, and a page of many blocks, written out as it grows.
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <ostream>
#include <optional>
#include <string>
#include <tuple>

#include "common/file_size_limit.h"
#include "file_errors.h"
#include "html_page.h"

namespace {

const QString PageName = QStringLiteral("Sample.html");

struct Failure {
    const char* name;
    // The room left, in bytes of the whole new page; none: the page's name is a folder, which
    // the rename refuses to replace.
    std::function<std::optional<qsizetype>(const QByteArray& page)> room;
    const char* reason;
};

const Failure Failures[] = {
    {"NoRoomAtAll", [](const QByteArray&) { return 0; }, "File too large"},
    {"RoomEndsInARow", [](const QByteArray& page) { return page.indexOf("<tr", page.size() / 2) + 40; },
     "File too large"},
    {"RoomEndsInTheFooter", [](const QByteArray& page) { return page.size() - 5; }, "File too large"},
    {"RenameRefused", [](const QByteArray&) { return std::nullopt; }, "Is a directory"},
};

void PrintTo(const Failure& failure, std::ostream* out)
{
    *out << failure.name;
}

// A few rows, and about five blocks of the page's 2 MiB.
constexpr int32_t RowCounts[] = {3, 40'000};

std::map<QString, QByteArray> FolderContent()
{
    std::map<QString, QByteArray> content;
    for (QDirIterator it(QStringLiteral("."), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                         QDirIterator::Subdirectories);
         it.hasNext();) {
        const QString path = it.next();
        QFile file(path);
        content[path] = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("/");
    }
    return content;
}

class PageFailure : public ::testing::TestWithParam<std::tuple<Failure, int32_t>> {
protected:
    PageFailure()
    {
        QDir::setCurrent(folder.path());
        for (int32_t k = 0; k < std::get<1>(GetParam()); ++k) {
            FPatch& p = table.Patch(table.AddPatch());
            p.Name = "Ref " + std::to_string(k);
            p.L = 50;
            p.HexColor = "#777777";
            p.DeltaE = float(k) / 100;
            p.Rank = k;
        }
    }
    ~PageFailure() override { QDir::setCurrent(previous); }

    // The page for a sample of the given colour, as written where nothing fails.
    QByteArray Page(const char* sampleHex, const QString& name = PageName)
    {
        sample.HexColor = sampleHex;
        WriteHtmlPage(name, IncludeFileName, sample, &sample, table);
        QFile file(name);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    const QString previous = QDir::currentPath();
    QTemporaryDir folder;
    PatchTable table;
    FPatch sample;
};

TEST_P(PageFailure, StopsThePageAndKeepsTheEarlierOne)
{
    const Failure& failure = std::get<0>(GetParam());
    const QByteArray newPage = Page("#F4C37E", QStringLiteral("whole.html"));
    ASSERT_TRUE(QFile::remove(QStringLiteral("whole.html")));
    const std::optional<qsizetype> room = failure.room(newPage);
    if (room)
        ASSERT_NE(Page("#000000"), newPage);
    else
        ASSERT_TRUE(QDir().mkpath(PageName + QStringLiteral("/kept")));
    const auto before = FolderContent();

    sample.HexColor = "#F4C37E";
    try {
        std::optional<FileSizeLimit> limit;
        if (room)
            limit.emplace(rlim_t(*room));
        WriteHtmlPage(PageName, IncludeFileName, sample, &sample, table);
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), std::string("Cannot create file Sample.html: ") + failure.reason);
    }
    EXPECT_EQ(FolderContent(), before);
}

INSTANTIATE_TEST_SUITE_P(PagesOfFewRowsAndManyBlocks, PageFailure,
                         ::testing::Combine(::testing::ValuesIn(Failures), ::testing::ValuesIn(RowCounts)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param).name) + "On" +
                                    std::to_string(std::get<1>(info.param)) + "Rows";
                         });

}  // namespace
