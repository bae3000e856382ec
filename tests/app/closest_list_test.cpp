// The live list of closest references on the offscreen platform: its rows after typing and after
// a paste are the compare's closest references, ties included; the scale is read again when its
// file changes; an unreadable scale leaves its reason under the list and no error box; the
// keyboard and the clipboard; the row count kept in the settings.
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFocusEvent>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "Unit1.h"
#include "case_names.h"
#include "closest_list.h"
#include "closest_rows_setting.h"
#include "compare.h"
#include "compare_folder.h"
#include "ini_file.h"
#include "qstring_printer.h"
#include "scale_search.h"

namespace {

using Texts = std::array<QString, 3>;

// How long an answer may take on a busy machine; a lost answer fails the wait.
constexpr int AnswerTimeoutMs = 10000;

class ClosestListWindow : public CompareFolder {
protected:
    ClosestListWindow() { SetSystemDecimalPointOverride(QStringLiteral(".")); }

    // Does what `action` does to the window and waits for the list's answer to the last change.
    template <typename Action>
    void AndWait(Action&& action)
    {
        QSignalSpy shown(list(), &ClosestList::Shown);
        action();
        ASSERT_TRUE(shown.wait(AnswerTimeoutMs)) << "no answer";
    }

    void ChooseScale(const QString& name)
    {
        AndWait([&] {
            form->CBScale->lineEdit()->selectAll();
            QTest::keyClicks(form->CBScale->lineEdit(), name);
        });
    }

    void TypeLab(const Texts& texts)
    {
        AndWait([&] {
            for (size_t i = 0; i < texts.size(); ++i) {
                QLineEdit* field = std::array{form->Edit_L1, form->Edit_a1, form->Edit_b1}[i];
                field->setFocus();
                field->selectAll();
                QTest::keyClicks(field, texts[i]);
            }
        });
    }

    void PasteRgb(const QString& text)
    {
        AndWait([&] {
            QGuiApplication::clipboard()->setText(text);
            // The field entered as a click enters it, and the idle after that unlocks the group.
            QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
            QApplication::sendEvent(form->EditR, &focusIn);
            bool done = true;
            form->AppIdle(qApp, done);
            QTest::keyClick(form->EditR, Qt::Key_V, Qt::ControlModifier);
        });
    }

    ClosestList* list() const { return form->FClosestList; }

    std::vector<std::string> ListedNames() const
    {
        std::vector<std::string> names;
        for (int row = 0; row < list()->Model().rowCount(); ++row)
            names.push_back(list()->Model().Row(row).Name);
        return names;
    }

    // What the compare button finds for the sample of the L*a*b* fields.
    std::vector<std::string> ComparesClosest(const QString& scaleName, int32_t count,
                                             const DifferenceChoice& difference = {}) const
    {
        CompareRequest request{ScalePath(scaleName), form->ReadNumber(form->Edit_L1->text()),
                               form->ReadNumber(form->Edit_a1->text()), form->ReadNumber(form->Edit_b1->text()),
                               QString(), count, difference};
        PatchTable scale;
        PatchTable sample;
        std::vector<std::string> names;
        for (const ClosestReference& reference : Compare(request, scale, sample).Closest)
            names.push_back(reference.Name);
        return names;
    }

    QString settingsPath = folder.filePath(QStringLiteral("settings.ini"));
    std::unique_ptr<TForm1> form = std::make_unique<TForm1>(settingsPath);
};

struct ScaleCase {
    const char* name;
    QByteArray text;
    Texts lab;        // typed into the L*a*b* fields
    QString pasted;   // pasted into the sRGB fields
};

void PrintTo(const ScaleCase& scale, std::ostream* out)
{
    *out << scale.name;
}

// Greys around a sample of L* 50 whose differences lie within a hundredth of each other, chains
// of near-equal differences, exact twins and a crowd on a grid: the rank sort's steps decide.
QByteArray Crowd()
{
    QByteArray text;
    for (int i = 0; i < 400; ++i)
        text += "Crowd " + QByteArray::number(i) + '\t' + QByteArray::number(48 + (i * 7) % 5) + '\t' +
                QByteArray::number(((i * 13) % 9 - 4) * 0.5) + '\t' + QByteArray::number(((i * 11) % 7 - 3) * 0.5) + "\r\n";
    return text;
}

const ScaleCase kScales[] = {
    {"exact twins", "Twin A\t60\t10\t10\r\nFar\t20\t0\t0\r\nTwin B\t60\t10\t10\r\nTwin C\t60\t10\t10\r\n"
                    "Near\t61\t10\t10\r\nTwin D\t60\t10\t10\r\n",
     {"60", "10", "10"}, "170 140 130"},
    {"greys a hundredth apart", "Up 1\t51\t0\t0\r\nUp 1.005\t51.005\t0\t0\r\nUp 1.011\t51.011\t0\t0\r\n"
                                "Down 1.004\t48.996\t0\t0\r\nDown 1\t49\t0\t0\r\nUp 1.016\t51.016\t0\t0\r\nBlack\t0\t0\t0\r\n",
     {"50", "0", "0"}, "119 119 119"},
    {"crowd", Crowd(), {"49", "0.5", "-0.5"}, "118 119 118"},
    {"fewer than the rows", "Only\t50\t20\t20\r\nOther\t40\t0\t0\r\n", {"45", "5", "5"}, "#808080"},
};

class ClosestListRows : public ClosestListWindow, public testing::WithParamInterface<ScaleCase> {};

TEST_P(ClosestListRows, AfterTypingAndPastingAreTheComparesClosest)
{
    const QString scaleName = QStringLiteral("scale_case.txt");
    Write(ScalePath(scaleName), GetParam().text);
    ChooseScale(scaleName);

    TypeLab(GetParam().lab);
    EXPECT_EQ(ListedNames(), ComparesClosest(scaleName, DefaultClosestRows));

    PasteRgb(GetParam().pasted);
    EXPECT_TRUE(form->RBSRGB->isChecked());
    EXPECT_EQ(ListedNames(), ComparesClosest(scaleName, DefaultClosestRows));
    EXPECT_TRUE(list()->ReasonLine()->text().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Scales, ClosestListRows, testing::ValuesIn(kScales),
                         [](const auto& info) { return CaseName(info.param.name); });

TEST_F(ClosestListWindow, ScaleChangedOnDiskIsReadAgain)
{
    const QString scaleName = QStringLiteral("scale_live.txt");
    Write(ScalePath(scaleName), "First\t82\t11\t41\r\n");
    ChooseScale(scaleName);
    ASSERT_EQ(ListedNames(), std::vector<std::string>{"First"});

    AndWait([&] { Write(ScalePath(scaleName), "Second\t82\t11\t41\r\nThird\t50\t0\t0\r\n"); });
    EXPECT_EQ(ListedNames(), (std::vector<std::string>{"Second", "Third"}));
}

TEST_F(ClosestListWindow, UnreadableScaleLeavesItsReasonAndNoBox)
{
    ChooseScale(QStringLiteral("missing.txt"));
    EXPECT_EQ(list()->Model().rowCount(), 0);
    EXPECT_EQ(list()->ReasonLine()->text(), QStringLiteral("Cannot open file Data/missing.txt."));

    TypeLab({"50", "0", "0"});
    EXPECT_EQ(list()->Model().rowCount(), 0);
    EXPECT_FALSE(list()->ReasonLine()->text().isEmpty());
    EXPECT_TRUE(errors.isEmpty());
}

// Tab reaches the list after the compare button; the arrows move, Ctrl+C copies the row, Enter
// puts its L*a*b* into the sample fields; the list and its rows have names a screen reader says.
TEST_F(ClosestListWindow, KeyboardCopiesAndTakesARow)
{
    // Against the start sample L* 82, a* 11, b* 41: the twin first, then 28.40 away, then far.
    Write(ScalePath(QStringLiteral("scale_k.txt")), "Ink\t10\t0\t0\r\nRef\t55\t22.5\t15\r\nTwin\t82\t11\t41\r\n");
    ChooseScale(QStringLiteral("scale_k.txt"));
    QTableView* table = list()->Table();
    EXPECT_FALSE(table->accessibleName().isEmpty());
    const QString spoken = list()->Model().index(1, 0).data(Qt::AccessibleTextRole).toString();
    EXPECT_TRUE(spoken.startsWith(QStringLiteral("Ref, ΔE "))) << spoken.toStdString();

    form->show();
    table->setFocus();
    table->setCurrentIndex(list()->Model().index(0, 0));
    QTest::keyClick(table, Qt::Key_Down);
    ASSERT_EQ(table->currentIndex().row(), 1);
    QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("Ref\t55\t22.5\t15"));

    AndWait([&] { QTest::keyClick(table, Qt::Key_Return); });
    EXPECT_EQ(Texts({form->Edit_L1->text(), form->Edit_a1->text(), form->Edit_b1->text()}), Texts({"55", "22.5", "15"}));
    EXPECT_EQ(list()->Model().Row(0).Name, "Ref");
    EXPECT_EQ(list()->Model().Row(0).DeltaE, 0.0f);
}

// The formula and the tolerance chosen on the "Параметры" tab rank the list as they rank the
// compare, and each row says whether it lies within the tolerance and which way the sample is off.
TEST_F(ClosestListWindow, FollowsTheFormulaAndToleranceChosen)
{
    // ΔE*ab puts Light first, CIEDE2000 puts it last.
    const QString scaleName = QStringLiteral("scale_f.txt");
    Write(ScalePath(scaleName), "Chroma\t50\t40\t0\r\nLight\t80\t0\t0\r\nYellowish\t50\t0\t35\r\n");
    ChooseScale(scaleName);
    TypeLab({"50", "0", "0"});
    ASSERT_EQ(ListedNames(), ComparesClosest(scaleName, DefaultClosestRows));
    ASSERT_EQ(ListedNames().back(), "Light");

    auto* formula = form->findChild<QComboBox*>(QStringLiteral("CBFormula"));
    auto* tolerance = form->findChild<QLineEdit*>(QStringLiteral("EditTolerance"));
    ASSERT_NE(formula, nullptr);
    ASSERT_NE(tolerance, nullptr);
    const int de76 = formula->findData(int(FormulaKind::CIE76));
    ASSERT_GE(de76, 0);
    AndWait([&] {
        formula->setCurrentIndex(de76);
        emit formula->activated(de76);
    });
    AndWait([&] { QTest::keyClicks(tolerance, QStringLiteral("32")); });

    const DifferenceChoice chosen{ParseFormula("de76"), 32.0f};
    EXPECT_EQ(ListedNames(), ComparesClosest(scaleName, DefaultClosestRows, chosen));
    EXPECT_EQ(list()->Model().index(0, 1).data().toString(), QStringLiteral("30.00 ✓"));
    EXPECT_EQ(list()->Model().index(1, 1).data().toString(), QStringLiteral("35.00 ✗"));
    EXPECT_EQ(list()->Model().index(0, 0).data(Qt::ToolTipRole).toString(),
              QStringLiteral("Light, ΔE 30.00 ✓, в допуске, темнее"));
    EXPECT_TRUE(errors.isEmpty());
}

TEST_F(ClosestListWindow, RowCountIsASettingKeptForTheNextStart)
{
    Write(ScalePath(QStringLiteral("scale_n.txt")), Crowd());
    ChooseScale(QStringLiteral("scale_n.txt"));
    EXPECT_EQ(list()->Model().rowCount(), DefaultClosestRows);

    auto* rows = form->findChild<QSpinBox*>(QStringLiteral("SpinClosestRows"));
    ASSERT_NE(rows, nullptr);
    EXPECT_EQ(rows->value(), DefaultClosestRows);
    AndWait([&] { rows->setValue(8); });
    EXPECT_EQ(list()->Model().rowCount(), 8);
    EXPECT_EQ(IniFile(settingsPath).ReadString(SettingsSection, ClosestRowsKey, QString()), QStringLiteral("8"));

    form.reset();
    form = std::make_unique<TForm1>(settingsPath);
    AndWait([] {});
    EXPECT_EQ(form->findChild<QSpinBox*>(QStringLiteral("SpinClosestRows"))->value(), 8);
    EXPECT_EQ(list()->Model().rowCount(), 8);
}

}  // namespace
