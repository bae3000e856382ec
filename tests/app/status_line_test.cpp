// The line under the compare button after real compares in a temporary working directory: the
// closest two as the page frames them, the page's path, no viewer, an empty scale, a failure.
#include <QDesktopServices>
#include <QUrl>
#include <memory>

#include "Unit1.h"
#include "error_box.h"
#include "ini_file.h"
#include "qstring_printer.h"
#include "system_locale.h"
#include "compare_folder.h"

namespace {

// Takes the request to open the page, so that no browser starts.
class StatusLine : public CompareFolder {
protected:
    StatusLine()
    {
        Write(QStringLiteral("Data/scale_test.txt"), "Ink\t10\t0\t0\r\nSand\t71.6\t-4.5\t20.49\r\nTwin\t82\t11\t41\r\n");
        Write(QStringLiteral("Data/scale_one.txt"), "Only\t50\t0\t0\r\n");
        Write(QStringLiteral("Data/scale_empty.txt"), "// nothing yet\r\n");
        form.FIniFile = std::make_unique<IniFile>(folder.filePath(QStringLiteral("settings.ini")));
    }

    QString Compare(const char* choice)
    {
        form.CBScale->setEditText(QString::fromUtf8(choice));
        form.Button2->click();
        return form.LabelStatus->text();
    }

    QString PagePath() const { return folder.filePath(QStringLiteral("Sample.html")); }

    TForm1 form{folder.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(StatusLine, NamesTheClosestTwoAndWhereThePageWent)
{
    const struct {
        const char* separator;
        const char* choice;
        const char* found;
    } cases[] = {
        {".", "scale_test.txt", "Ближайший: Twin, ΔE 0.00 · второй: Sand, ΔE 16.26\nОбразец: разница незаметна"},
        {",", "scale_test.txt", "Ближайший: Twin, ΔE 0,00 · второй: Sand, ΔE 16,26\nОбразец: разница незаметна"},
        {".", "scale_one.txt", "Ближайший: Only, ΔE 34.00\nОбразец: светлее, насыщеннее"},
        {".", "scale_empty.txt", "В шкале нет ни одного цвета"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.choice);
        SetSystemDecimalPointOverride(QString::fromUtf8(c.separator));
        EXPECT_EQ(Compare(c.choice), QString::fromUtf8(c.found) + QStringLiteral("\nСтраница: ") + PagePath());
    }
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
}

TEST_F(StatusLine, SaysWhereThePageIsWhenNoViewerTookIt)
{
    // A handler without the slot it names: the desktop refuses the page, as without xdg-open.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &opener, "noSuchSlot");
    EXPECT_EQ(Compare("scale_one.txt"),
              QStringLiteral("Ближайший: Only, ΔE 34.00\nОбразец: светлее, насыщеннее\nСтраница записана, но не открылась, откройте её сами: ") + PagePath());
}

TEST_F(StatusLine, SaysTheCompareFailedAfterTheErrorBoxAndClearsOnTheNextCompare)
{
    Compare("scale_test.txt");
    QString duringBox;
    SetErrorDisplay([&](const QString&, const QString& message) {
        errors << message;
        duringBox = form.LabelStatus->text();
    });
    EXPECT_EQ(Compare("missing.txt"), QStringLiteral("Сравнение не удалось"));
    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot open file Data/missing.txt.")});
    EXPECT_EQ(duringBox, QStringLiteral("Сравнение не удалось"));

    EXPECT_TRUE(Compare("scale_test.txt").startsWith(QStringLiteral("Ближайший: Twin")));
}

}  // namespace
