// The compare button end to end, in a temporary working directory: scale file, sample, page,
// and the request to open the page, which a recorder catches so that no browser ever starts.
#include <QApplication>
#include <QDesktopServices>
#include <QTest>
#include <QUrl>

#include "Unit1.h"
#include "error_box.h"
#include "ini_file.h"
#include "page_lines.h"
#include "qstring_printer.h"
#include "system_locale.h"
#include "compare_folder.h"

namespace {

const QString PageName = QStringLiteral("Sample.html");
const QString ScaleName = QStringLiteral("scale_test.txt");

// File order differs from the order by difference, so the page shows whether the table was put
// back into file order after ranking.
const QByteArray ScaleText = "// test scale\r\n"
                             "Ink\t10\t0\t0\r\n"
                             "Sand\t71.6\t-4.5\t20.49\r\n"
                             "Twin\t82\t11\t41\r\n";

class CompareCommand : public CompareFolder {
protected:
    CompareCommand()
    {
        Write(QStringLiteral("Data/") + ScaleName, ScaleText);
        SetSystemDecimalPointOverride(QStringLiteral("."));
    }

    void Compare(const QString& choice)
    {
        form.CBScale->setEditText(choice);
        form.Button2->click();
    }

    static void SetTexts(std::initializer_list<QLineEdit*> fields, std::initializer_list<const char*> texts)
    {
        auto text = texts.begin();
        for (QLineEdit* field : fields)
            field->setText(QString::fromUtf8(*text++));
    }

    QStringList Texts() const
    {
        QStringList texts;
        for (const QLineEdit* field : {form.Edit_L1, form.Edit_a1, form.Edit_b1, form.EditR, form.EditG, form.EditB})
            texts << field->text();
        return texts;
    }

    QColor Swatch() const { return form.Panel5->palette().color(QPalette::Window); }

    TForm1 form{folder.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(CompareCommand, WritesThePageInFileOrderAndAsksToOpenIt)
{
    Compare(ScaleName);

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(opener.urls, QList<QUrl>{QUrl::fromLocalFile(folder.filePath(PageName))});
    const auto lines = PageLines(Read(PageName));
    ASSERT_EQ(lines.size(), 20u + 3 * 8 + 3);
    EXPECT_EQ(lines[14], "<td width=150 height=50>Sample&nbsp;&nbsp;<br> Lab&nbsp;=&nbsp;82&nbsp;&nbsp;11&nbsp;&nbsp;41</td>");
    const struct {
        const char* rowStart;
        const char* hex;
        const char* nameLine;
    } rows[] = {
        {"<tr>", "#1B1B1B", "<th>Ink<br>dE&nbsp;=&nbsp;72.62</th>"},
        {"<tr class=b>", "#B3B089", "<th>Sand<br>dE&nbsp;=&nbsp;16.26</th>"},
        {"<tr class=a>", "#F4C37E", "<th>Twin<br>dE&nbsp;=&nbsp;0.00</th>"},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const size_t first = 20 + 8 * i;
        EXPECT_EQ(lines[first], rows[i].rowStart);
        EXPECT_EQ(lines[first + 1], "<td height=60 bgcolor=#F4C37E>");
        EXPECT_EQ(lines[first + 3], std::string("<th  bgcolor=") + rows[i].hex + ">");
        EXPECT_EQ(lines[first + 6], rows[i].nameLine);
    }
}

// The scale cannot be read: the error reaches the box, the scale table is empty, and nothing
// else changes: no new page, no open request, the swatch and the fields as they were.
TEST_F(CompareCommand, UnreadableScaleStopsBeforeTheSample)
{
    const struct {
        const char* choice;
        const char* message;
    } cases[] = {
        {"", "Cannot open file Data/."},
        {"missing.txt", "Cannot open file Data/missing.txt."},
        {" scale_test.txt", "Cannot open file Data/ scale_test.txt."},  // the text is not trimmed
    };
    Compare(ScaleName);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        SetTexts({form.Edit_L1, form.Edit_a1, form.Edit_b1}, {"50", "20", "-10"});
        const QByteArray page = Read(PageName);
        const QStringList texts = Texts();
        const QColor swatch = Swatch();
        errors.clear();

        Compare(QString::fromUtf8(c.choice));

        EXPECT_EQ(errors, QStringList{c.message});
        EXPECT_EQ(form.FScaleTable->Count(), 0);
        EXPECT_EQ(opener.urls.size(), 1);
        EXPECT_EQ(Read(PageName), page);
        EXPECT_EQ(Texts(), texts);
        EXPECT_EQ(Swatch(), swatch);
    }
}

// An absurd value in the scale stops the compare with the engine's error before any page is
// written or opened, and the window carries on: the next compare with a sound scale works.
TEST_F(CompareCommand, AbsurdScaleValueReportsTheErrorAndTheNextCompareWorks)
{
    Write(QStringLiteral("Data/scale_absurd.txt"), "Fine\t50\t0\t0\r\nHuge\t1e30\t0\t0\r\n");
    Compare(QStringLiteral("scale_absurd.txt"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("Floating point overflow.")});
    EXPECT_FALSE(QFile::exists(PageName));
    EXPECT_TRUE(opener.urls.isEmpty());

    errors.clear();
    Compare(ScaleName);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_TRUE(QFile::exists(PageName));
    EXPECT_EQ(opener.urls.size(), 1);
}

// A CGATS file that Little CMS refuses stops the compare with its message in the box, leaves
// the scale table empty and the old page in place, and the next compare works.
TEST_F(CompareCommand, RefusedCgatsScaleReportsLittleCmsMessageAndTheWindowCarriesOn)
{
    Compare(ScaleName);
    const QByteArray page = Read(PageName);
    Write(QStringLiteral("Data/scale_refused.txt"),
          "CGATS.17\nNUMBER_OF_FIELDS 4\nBEGIN_DATA_FORMAT\nSAMPLE_ID LAB_L LAB_A LAB_B\nEND_DATA_FORMAT\n"
          "NUMBER_OF_SETS 3\nBEGIN_DATA\nIvory 82 -1.5 12.25\nEND_DATA\n");
    Compare(QStringLiteral("scale_refused.txt"));
    EXPECT_EQ(errors, QStringList{QStringLiteral(
                          "Cannot read file Data/scale_refused.txt: Line 10, Count mismatch. NUMBER_OF_SETS was 3, found 1.")});
    EXPECT_EQ(form.FScaleTable->Count(), 0);
    EXPECT_EQ(Read(PageName), page);
    EXPECT_EQ(opener.urls.size(), 1);

    errors.clear();
    Compare(ScaleName);
    EXPECT_TRUE(errors.isEmpty());
    EXPECT_EQ(opener.urls.size(), 2);
}

// The shipped CGATS.17 chart, swatch exchange file and CxF3 file hold the values of their TAB twin,
// so the pages agree byte for byte.
TEST_F(CompareCommand, ShippedCgatsChartGivesThePageOfItsTabTwin)
{
    const char* names[] = {"scale_chart24.txt", "scale_chart24_cgats.txt", "chart24.ase", "chart24.cxf"};
    QByteArray pages[std::size(names)];
    for (size_t i = 0; i < std::size(names); ++i) {
        QFile shipped(QStringLiteral(COLOUR_DATA_DIR "/") + names[i]);
        ASSERT_TRUE(shipped.open(QIODevice::ReadOnly)) << names[i];
        Write(QStringLiteral("Data/") + names[i], shipped.readAll());
        Compare(QString::fromUtf8(names[i]));
        ASSERT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
        ASSERT_EQ(form.FScaleTable->Count(), 24);
        pages[i] = Read(PageName);
        EXPECT_EQ(pages[i], pages[0]) << names[i];
    }
}

// In the sRGB mode the sample is the whole-number L*a*b* of the last conversion, so the swatch
// takes that sample's colour while the typed sRGB stays in its fields.
TEST_F(CompareCommand, SrgbModeComparesTheWholeNumberLabSample)
{
    form.RBSRGB->setChecked(true);
    SetTexts({form.EditR, form.EditG, form.EditB}, {"236", "198", "121"});
    ASSERT_EQ(Texts(), (QStringList{"81", "5", "43", "236", "198", "121"}));
    ASSERT_EQ(Swatch(), QColor(236, 198, 121));

    Compare(ScaleName);

    EXPECT_EQ(Swatch(), QColor(231, 196, 119));
    EXPECT_EQ(Texts(), (QStringList{"81", "5", "43", "236", "198", "121"}));
    EXPECT_EQ(PageLines(Read(PageName))[14],
              "<td width=150 height=50>Sample&nbsp;&nbsp;<br> Lab&nbsp;=&nbsp;81&nbsp;&nbsp;5&nbsp;&nbsp;43</td>");
}

// Leaving the scale box or pressing Enter in it is no change of the choice, so settings that
// cannot be written stay silent, and a click on the button compares.
TEST_F(CompareCommand, ButtonClickedWhileTheFocusIsInTheScaleBoxCompares)
{
    Write(QStringLiteral("file"), "x");
    form.FIniFile = std::make_unique<IniFile>(folder.filePath(QStringLiteral("file/settings.ini")));
    form.CBScale->setEditText(ScaleName);
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.CBScale->setFocus(Qt::TabFocusReason);
    ASSERT_EQ(form.CBScale->findText(ScaleName), 0);  // the text names the listed file

    QTest::keyClick(form.CBScale, Qt::Key_Return);
    QTest::mouseClick(form.Button2, Qt::LeftButton);

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(opener.urls.size(), 1);
    EXPECT_EQ(QApplication::focusWidget(), form.Button2);
}

}  // namespace
