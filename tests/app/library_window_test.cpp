// A colour library copied into Data/ is listed under its own name, picked from the list and
// compared; the status line tells the entries it skipped, and a corrupt one reaches the error box.
#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

#include "Unit1.h"
#include "compare_folder.h"

namespace {

// One Object measured only as a spectrum, which is skipped, and one with L*a*b*.
const QByteArray FanDeck = R"(<?xml version="1.0" encoding="UTF-8"?>
<CxF xmlns="http://colorexchangeformat.com/CxF3-core"><Resources><ObjectCollection>
<Object Name="Spectrum only" Id="1"><ColorValues><ReflectanceSpectrum StartWL="400">0.5 0.5</ReflectanceSpectrum></ColorValues></Object>
<Object Name="Жёлтый &amp; тёплый" Id="2"><ColorValues><ColorCIELab><L>82</L><A>11</A><B>41</B></ColorCIELab></ColorValues></Object>
</ObjectCollection></Resources></CxF>
)";

class LibraryInTheWindow : public CompareFolder {
protected:
    void PickAndCompare(const QString& name)
    {
        form.CBScaleEnter(form.CBScale);
        const int item = form.CBScale->findText(name);
        ASSERT_GE(item, 0) << name.toStdString() << " is not listed";
        form.CBScale->setCurrentIndex(item);
        form.Button2->click();
    }

    TForm1 form{folder.filePath(QStringLiteral("settings.ini"))};
};

TEST_F(LibraryInTheWindow, PickedFromTheListIsComparedAndTellsWhatItSkipped)
{
    Write(QStringLiteral("Data/Fan deck.CXF"), FanDeck);
    PickAndCompare(QStringLiteral("Fan deck.CXF"));

    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();
    EXPECT_EQ(opener.urls.size(), 1);
    EXPECT_TRUE(Read(QStringLiteral("Sample.html")).contains("<th>Жёлтый &amp; тёплый<br>dE&nbsp;=&nbsp;0.00</th>"));
    EXPECT_TRUE(form.LabelStatus->text().startsWith(QStringLiteral("Ближайший: Жёлтый & тёплый, ΔE 0")));
    EXPECT_TRUE(form.LabelStatus->text().endsWith(QStringLiteral("Пропущено цветов без L*a*b* и sRGB (CMYK, только спектр): 1")))
        << form.LabelStatus->text().toStdString();
}

TEST_F(LibraryInTheWindow, CorruptOneShowsTheReasonAndWritesNoPage)
{
    Write(QStringLiteral("Data/web.gpl"), "GIMP Palette\n255 0 0 Red\n255 0\n");
    PickAndCompare(QStringLiteral("web.gpl"));

    EXPECT_EQ(errors, QStringList{QStringLiteral("Cannot read file Data/web.gpl: line 3 is not three numbers of 0 to 255 and a name: \"255 0\"")});
    EXPECT_TRUE(opener.urls.isEmpty());
    EXPECT_FALSE(QFile::exists(QStringLiteral("Sample.html")));
}

}  // namespace
