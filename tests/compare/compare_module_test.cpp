// The compare module on its own, linked without any widget: what a compare returns to its caller.
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "compare.h"
#include "file_errors.h"

namespace {

// Gives a test a temporary folder as the current directory, so the relative names scale.txt and
// page.html resolve inside it, and a scale of three references in a known file order: Ink, Sand,
// Twin.
class CompareModule : public ::testing::Test {
protected:
    CompareModule()
    {
        // Member initialisers run before this body, so previous already holds the old directory
        // when it changes here.
        QDir::setCurrent(folder.path());
        QFile scale(QStringLiteral("scale.txt"));
        // An EXPECT, because GoogleTest's ASSERT macros return from the function and cannot be
        // used in a constructor. The local scale hides the member of that name; its destructor
        // closes the file, so the rows are on disk before a test reads them.
        EXPECT_TRUE(scale.open(QIODevice::WriteOnly));
        scale.write("Ink\t10\t0\t0\r\nSand\t71.6\t-4.5\t20.49\r\nTwin\t82\t11\t41\r\n");
    }
    // This body runs before the members are destroyed, so the process has left the folder when
    // QTemporaryDir removes it.
    ~CompareModule() override { QDir::setCurrent(previous); }

    const QString previous = QDir::currentPath();
    QTemporaryDir folder;
    PatchTable scale;
    PatchTable sample;
};

TEST_F(CompareModule, ReturnsTheClosestInRankOrderAndThePagesAbsolutePath)
{
    const CompareResult result = Compare({QStringLiteral("scale.txt"), 82, 11, 41, QStringLiteral("page.html"), 2}, scale, sample);
    EXPECT_EQ(result.ReferenceCount, 3);
    ASSERT_EQ(result.Closest.size(), 2u);
    EXPECT_EQ(result.Closest[0].Name, "Twin");
    EXPECT_EQ(result.Closest[0].DeltaE, 0.0f);
    EXPECT_EQ(result.Closest[1].Name, "Sand");
    // Ranks count from zero: the second closest has rank 1.
    EXPECT_EQ(result.Closest[1].Rank, 1);
    EXPECT_EQ(result.Closest[1].L, 71.6f);
    EXPECT_NEAR(result.Closest[1].DeltaE, 16.2559, 5e-5);
    EXPECT_EQ(result.PagePath, folder.filePath(QStringLiteral("page.html")));
    EXPECT_TRUE(QFile::exists(result.PagePath));
    EXPECT_EQ(scale.Patch(0).Name, "Ink") << "the scale is back in file order";
}

TEST_F(CompareModule, NoPageUnlessAskedAndNoMoreClosestThanReferences)
{
    const CompareResult result = Compare({QStringLiteral("scale.txt"), 10, 0, 0, QString(), 5}, scale, sample);
    EXPECT_TRUE(result.PagePath.isEmpty());
    EXPECT_TRUE(QDir().entryList(QDir::Files).contains(QStringLiteral("scale.txt")));
    // The scale is still the folder's one file, so an empty page name leaves nothing else behind.
    EXPECT_EQ(QDir().entryList(QDir::Files).size(), 1);
    ASSERT_EQ(result.Closest.size(), 3u);
    EXPECT_EQ(result.Closest[0].Name, "Ink");
    EXPECT_EQ(result.Closest[2].Name, "Twin");
}

// Another formula ranks by its own values, which the page shows under its name; a tolerance marks
// the rows within it.
TEST_F(CompareModule, ThePageNamesTheFormulaAndMarksTheReferencesWithinTheTolerance)
{
    CompareRequest request{QStringLiteral("scale.txt"), 80, 12, 40, QStringLiteral("page.html"), 2};
    request.Difference = {ParseFormula("cmc"), 2.0f};
    const CompareResult result = Compare(request, scale, sample);
    ASSERT_EQ(result.Closest.size(), 2u);
    EXPECT_EQ(result.Closest[0].Name, "Twin");
    EXPECT_EQ(result.Closest[0].DeltaE, Difference(ParseFormula("cmc"), 82, 11, 41, 80, 12, 40));
    // The component is sample minus reference: 80 - 82 = -2.
    EXPECT_EQ(result.Closest[0].Components.dL, -2.0f);
    QFile page(result.PagePath);
    ASSERT_TRUE(page.open(QIODevice::ReadOnly));
    const QByteArray text = page.readAll();
    EXPECT_TRUE(text.contains("\r\n<th width=150 > DeltaE CMC(2:1), tolerance&nbsp;2.00&nbsp;&#10003;</th>\r\n"));
    EXPECT_TRUE(text.contains("\r\n<th>Twin<br>dE&nbsp;=&nbsp;1.31&nbsp;&#10003;</th>\r\n"));
    EXPECT_TRUE(text.contains("\r\n<th>Sand<br>dE&nbsp;=&nbsp;18.50</th>\r\n"));
    // Sand's 18.50 is over the tolerance of 2 and gets no mark, so a third mark would mean that
    // the limit was ignored.
    EXPECT_EQ(text.count("&#10003;"), 2) << "the heading's and Twin's";
}

TEST_F(CompareModule, UnreadableScaleRaisesTheFileError)
{
    EXPECT_THROW(Compare({QStringLiteral("missing.txt"), 1, 2, 3, QStringLiteral("page.html"), 2}, scale, sample), FileError);
    EXPECT_EQ(scale.Count(), 0);
    EXPECT_FALSE(QFile::exists(QStringLiteral("page.html")));
}

}  // namespace
