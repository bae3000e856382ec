// The rows of the "Параметры" tab that choose the difference: remembered in settings.ini, read at
// start with a fallback for what cannot be read, and used by the compare and its status line.
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <memory>

#include "Unit1.h"
#include "compare_folder.h"
#include "qstring_printer.h"

namespace {

class DifferenceTab : public CompareFolder {
protected:
    DifferenceTab() { Write(QStringLiteral("Data/scale_test.txt"), "Ink\t10\t0\t0\r\nSand\t71.6\t-4.5\t20.49\r\nTwin\t82\t11\t41\r\n"); }

    std::unique_ptr<TForm1> Start()
    {
        auto form = std::make_unique<TForm1>(SettingsPath());
        formula = form->findChild<QComboBox*>(QStringLiteral("CBFormula"));
        factors = form->findChild<QLineEdit*>(QStringLiteral("EditFactors"));
        tolerance = form->findChild<QLineEdit*>(QStringLiteral("EditTolerance"));
        EXPECT_TRUE(formula && factors && tolerance);
        EXPECT_EQ(formula->parentWidget(), form->TabSheet2);
        return form;
    }

    QString SettingsPath() const { return folder.filePath(QStringLiteral("settings.ini")); }

    static void Retype(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClick(field, Qt::Key_Delete);
        QTest::keyClicks(field, text);
    }

    QString Compare(TForm1& form)
    {
        form.Button2->click();
        return form.LabelStatus->text();
    }

    QComboBox* formula = nullptr;
    QLineEdit* factors = nullptr;
    QLineEdit* tolerance = nullptr;
};

TEST_F(DifferenceTab, TheChoiceIsWrittenAsItIsMadeAndShownAtTheNextStart)
{
    {
        const auto form = Start();
        EXPECT_EQ(formula->currentText(), QStringLiteral("CIEDE2000"));
        EXPECT_EQ(factors->text(), QStringLiteral("1:1:1"));
        EXPECT_TRUE(tolerance->text().isEmpty());
        EXPECT_FALSE(QFile::exists(SettingsPath())) << "showing the choice writes nothing";

        formula->setFocus();
        QTest::keyClick(formula, Qt::Key_Down);  // CMC, with its usual factors
        EXPECT_EQ(factors->text(), QStringLiteral("2:1"));
        Retype(factors, QStringLiteral("1:"));  // half typed: not remembered
        EXPECT_TRUE(Read(SettingsPath()).contains("DifferenceFormula=cmc:2:1\n"));
        QTest::keyClicks(factors, QStringLiteral("1"));
        QTest::keyClicks(tolerance, QStringLiteral("2,5"));
    }
    EXPECT_EQ(Read(SettingsPath()), "[settings]\nDifferenceFormula=cmc:1:1\nDifferenceTolerance=2,5\n");
    const auto form = Start();
    EXPECT_EQ(formula->currentText(), QStringLiteral("CMC (l:c)"));
    EXPECT_EQ(factors->text(), QStringLiteral("1:1"));
    EXPECT_EQ(tolerance->text(), QStringLiteral("2,5"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DifferenceTab, RememberedValuesThatCannotBeReadGiveTheDefaultWithoutABox)
{
    Write(SettingsPath(), "[settings]\r\nDifferenceFormula=cmc:0:1\r\nDifferenceTolerance=two\r\n");
    const auto form = Start();
    EXPECT_EQ(formula->currentText(), QStringLiteral("CIEDE2000"));
    EXPECT_EQ(factors->text(), QStringLiteral("1:1:1"));
    EXPECT_TRUE(tolerance->text().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(DifferenceTab, StatusLineNamesTheFormulaTheVerdictAndTheWords)
{
    Write(SettingsPath(), "[settings]\r\nCurrentScale=scale_test.txt\r\nDifferenceFormula=cmc:2:1\r\nDifferenceTolerance=2\r\n");
    const auto form = Start();
    form->Edit_L1->setText(QStringLiteral("80"));
    form->Edit_a1->setText(QStringLiteral("12"));
    form->Edit_b1->setText(QStringLiteral("40"));
    const QString page = QStringLiteral("\nСтраница: ") + folder.filePath(QStringLiteral("Sample.html"));
    const QString found = QStringLiteral("Ближайший: Twin, ΔE CMC(2:1) 1.31 · второй: Sand, ΔE CMC(2:1) 18.50\n");
    EXPECT_EQ(Compare(*form), found + QStringLiteral("Образец: темнее, тусклее, краснее · в допуске 2.00") + page);
    Retype(tolerance, QStringLiteral("1"));
    EXPECT_EQ(Compare(*form), found + QStringLiteral("Образец: темнее, тусклее, краснее · вне допуска 1.00") + page);
    EXPECT_TRUE(errors.isEmpty()) << errors.join(u'\n').toStdString();

    Retype(factors, QStringLiteral("2:x"));
    EXPECT_EQ(Compare(*form), QStringLiteral("Сравнение не удалось"));
    ASSERT_EQ(errors.size(), 1);
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("Коэффициенты формулы"))) << errors[0].toStdString();
}

}  // namespace
