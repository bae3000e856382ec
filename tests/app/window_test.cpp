// The main window on the offscreen platform: start-up, live conversion both ways, the mode
// switch, the idle colouring, number reading and the error path.
#include <QAbstractEventDispatcher>
#include <QAccessible>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QSignalSpy>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFocusEvent>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "Unit1.h"
#include "error_box.h"
#include "qstring_printer.h"
#include "system_locale.h"

namespace {

using Fields = std::array<QLineEdit*, 3>;
using Texts = std::array<QString, 3>;

class WindowTest : public ::testing::Test {
protected:
    WindowTest()
    {
        SetErrorDisplay([this](const QString& title, const QString& message) { errors.emplace_back(title, message); });
    }
    ~WindowTest() override { SetErrorDisplay(nullptr); }

    Fields LabFields() const { return {form.Edit_L1, form.Edit_a1, form.Edit_b1}; }
    Fields RgbFields() const { return {form.EditR, form.EditG, form.EditB}; }

    static Texts TextsOf(const Fields& fields) { return {fields[0]->text(), fields[1]->text(), fields[2]->text()}; }

    void RunIdle()
    {
        bool done = true;
        form.AppIdle(qApp, done);
    }

    // Focus arrives as a click or the Tab key brings it; the idle that follows unlocks a group.
    void Enter(QWidget* control)
    {
        QFocusEvent focusIn(QEvent::FocusIn, Qt::MouseFocusReason);
        QApplication::sendEvent(control, &focusIn);
        RunIdle();
    }

    // Replaces the text key by key, as a user does after selecting it.
    static void Type(QLineEdit* field, const QString& text)
    {
        field->selectAll();
        QTest::keyClicks(field, text);
    }

    void TypeInto(const Fields& fields, const Texts& texts)
    {
        Enter(fields[0]);
        for (size_t i = 0; i < fields.size(); ++i)
            Type(fields[i], texts[i]);
    }

    QColor Swatch() const { return form.Panel5->palette().color(QPalette::Window); }

    void ExpectClipping(bool clipped) const
    {
        EXPECT_EQ(form.Panel5->text(), clipped ? "!" : "");
        for (const QLineEdit* field : RgbFields())
            EXPECT_EQ(field->palette().color(QPalette::Text), clipped ? QColor(Qt::red) : QColor(Qt::black));
    }

    void ExpectActiveGroup(const Fields& active, const Fields& inactive) const
    {
        for (const QLineEdit* field : active) {
            EXPECT_FALSE(field->isReadOnly()) << field->objectName().toStdString();
            EXPECT_EQ(field->palette().color(QPalette::Base), form.palette().color(QPalette::Base));
        }
        for (const QLineEdit* field : inactive) {
            EXPECT_TRUE(field->isReadOnly()) << field->objectName().toStdString();
            EXPECT_EQ(field->palette().color(QPalette::Base), form.palette().color(QPalette::Window));
        }
    }

    std::vector<std::pair<QString, QString>> errors;
    QTemporaryDir settingsFolder;
    TForm1 form{settingsFolder.filePath(QStringLiteral("settings.ini"))};
};

const Texts startLab = {"82", "11", "41"};
const Texts startRgb = {"244", "195", "126"};

TEST_F(WindowTest, StartsInLabModeWithTheDefaultSampleConverted)
{
    EXPECT_EQ(form.windowTitle(), "Сравнение цвета");
    EXPECT_EQ(form.PageControl1->tabText(0), "Найти в таблице");
    EXPECT_EQ(TextsOf(LabFields()), startLab);
    EXPECT_EQ(TextsOf(RgbFields()), startRgb);
    EXPECT_EQ(Swatch(), QColor(244, 195, 126));
    ExpectClipping(false);
    EXPECT_TRUE(form.RBLab->isChecked());
    EXPECT_FALSE(form.RBSRGB->isChecked());
    EXPECT_EQ(form.FSampleTable->Count(), 1);
    EXPECT_EQ(form.FScaleTable->Count(), 0);
    for (const Fields& group : {LabFields(), RgbFields()})
        for (const QLineEdit* field : group)
            EXPECT_FALSE(field->isReadOnly()) << "editable until the first idle";

    RunIdle();
    ExpectActiveGroup(LabFields(), RgbFields());
    EXPECT_TRUE(errors.empty());
}

TEST_F(WindowTest, HelpTextKeepsItsBlanks)
{
    const QStringList lines = form.Memo1->toPlainText().split(u'\n');
    ASSERT_EQ(lines.size(), 5);
    EXPECT_TRUE(lines[2].isEmpty());
    for (const int i : {0, 1, 3, 4})
        EXPECT_TRUE(lines[i].endsWith(u' ') && !lines[i].endsWith(u"  ")) << i;
    EXPECT_TRUE(lines[3].contains(u"вводите  RGB"));
}

struct TypingCase {
    const char* name;
    bool intoRgb;
    Texts typed;
    Texts shown;  // in the other group
    QColor swatch;
    bool clipped;
};

void PrintTo(const TypingCase& row, std::ostream* out)
{
    *out << row.name;
}

const TypingCase kTypingCases[] = {
    {"LabBeyondRed", false, {"50", "100", "50"}, {"263", "-76", "44"}, QColor(255, 0, 44), true},
    {"LabBeyondBlue", false, {"30", "0", "-80"}, {"-104", "78", "199"}, QColor(0, 78, 199), true},
    {"LabTextsStayAsTyped", false, {"50,0", " 1e2 ", "+50"}, {"263", "-76", "44"}, QColor(255, 0, 44), true},
    {"RgbRed", true, {"255", "0", "0"}, {"53", "80", "68"}, QColor(255, 0, 0), false},
    {"RgbAbove255", true, {"300", "0", "0"}, {"63", "91", "77"}, QColor(255, 0, 0), true},
    {"RgbDarkGreyShowsNoMinusZero", true, {"5", "5", "5"}, {"1", "0", "0"}, QColor(5, 5, 5), false},  // b -3e-6
    {"RgbBelowZeroTruncatesTowardZero", true, {"-10", "100", "100"}, {"37", "-25", "-7"}, QColor(0, 100, 100), true},
};

class TypingTest : public WindowTest, public ::testing::WithParamInterface<TypingCase> {};

TEST_P(TypingTest, ConvertsIntoTheOtherGroupAndKeepsTheTypedTexts)
{
    const TypingCase& row = GetParam();
    const Fields input = row.intoRgb ? RgbFields() : LabFields();
    const Fields output = row.intoRgb ? LabFields() : RgbFields();
    TypeInto(input, row.typed);
    EXPECT_EQ(TextsOf(input), row.typed);
    EXPECT_EQ(TextsOf(output), row.shown);
    EXPECT_EQ(Swatch(), row.swatch);
    ExpectClipping(row.clipped);
    EXPECT_TRUE(errors.empty());
}

INSTANTIATE_TEST_SUITE_P(EdgeCases, TypingTest, ::testing::ValuesIn(kTypingCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WindowTest, EnteringTheScaleListFindsTheScalesAndKeepsTheText)
{
    QTemporaryDir folder;
    ASSERT_TRUE(QDir(folder.path()).mkpath("Data"));
    QFile scale(folder.filePath("Data/scale_a.txt"));
    ASSERT_TRUE(scale.open(QIODevice::WriteOnly));
    scale.close();
    const QString previous = QDir::currentPath();
    QDir::setCurrent(folder.path());
    form.CBScale->setEditText("typed");
    Enter(form.CBScale);
    QDir::setCurrent(previous);

    ASSERT_EQ(form.CBScale->count(), 1);
    EXPECT_EQ(form.CBScale->itemText(0), "scale_a.txt");
    EXPECT_EQ(form.CBScale->currentText(), "typed");
    EXPECT_TRUE(form.RBLab->isChecked());
}

TEST_F(WindowTest, ClippingMarksGoWhenTheColourFitsAgain)
{
    TypeInto(LabFields(), {"50", "100", "50"});
    ExpectClipping(true);
    TypeInto(RgbFields(), {"255", "0", "0"});
    ExpectClipping(false);
}

TEST_F(WindowTest, EnteringTheOtherGroupSwitchesTheModeAndChangesNoText)
{
    Enter(form.EditG);
    EXPECT_TRUE(form.RBSRGB->isChecked());
    EXPECT_FALSE(form.RBLab->isChecked());
    ExpectActiveGroup(RgbFields(), LabFields());

    Enter(form.Edit_b1);
    EXPECT_TRUE(form.RBLab->isChecked());
    ExpectActiveGroup(LabFields(), RgbFields());

    EXPECT_EQ(TextsOf(LabFields()), startLab);
    EXPECT_EQ(TextsOf(RgbFields()), startRgb);
}

TEST_F(WindowTest, ControlCharactersAroundAFieldAreTrimmed)
{
    form.Edit_L1->setText("\t50\r\n");
    form.Edit_a1->setText("100");
    form.Edit_b1->setText("\x01" "50");
    EXPECT_EQ(TextsOf(RgbFields()), (Texts{"263", "-76", "44"}));
}

TEST_F(WindowTest, EmptyingLConvertsLZeroAtOnce)
{
    form.Edit_L1->clear();
    const Texts emptied = TextsOf(RgbFields());
    EXPECT_NE(emptied, startRgb);
    Type(form.Edit_L1, "0");
    EXPECT_EQ(TextsOf(RgbFields()), emptied);
}

TEST_F(WindowTest, OverflowReachesTheErrorBoxAndTheNextEditConvertsAfresh)
{
    Type(form.Edit_L1, "1e20");
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].first, "app_tests");
    EXPECT_EQ(errors[0].second, "Floating point overflow.");
    EXPECT_EQ(form.Edit_L1->text(), "1e20");

    Type(form.Edit_L1, "82");
    EXPECT_EQ(TextsOf(RgbFields()), startRgb);
    EXPECT_EQ(Swatch(), QColor(244, 195, 126));
    EXPECT_EQ(errors.size(), 1u);
}

// The event loop's "about to wait" signal drives the idle handler; a second idle with nothing
// to change must not touch the fields, or each idle would wake the loop for the next.
TEST_F(WindowTest, IdleRunsBeforeTheLoopWaitsAndChangesOnlyWhatDiffers)
{
    emit QAbstractEventDispatcher::instance()->aboutToBlock();
    ExpectActiveGroup(LabFields(), RgbFields());

    struct ChangeCounter : QObject {
        int changes = 0;
        bool eventFilter(QObject*, QEvent* event) override
        {
            changes += event->type() == QEvent::PaletteChange || event->type() == QEvent::ReadOnlyChange;
            return false;
        }
    } counter;
    for (const Fields& group : {LabFields(), RgbFields()})
        for (QLineEdit* field : group)
            field->installEventFilter(&counter);
    RunIdle();
    EXPECT_EQ(counter.changes, 0);
}

TEST_F(WindowTest, TabVisitsTheFieldsInOrderAndSwitchesTheMode)
{
    form.show();
    QApplication::setActiveWindow(&form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.Edit_L1->setFocus(Qt::TabFocusReason);

    QStringList visited;
    for (int i = 0; i < 10; ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
    }
    // Entering EditR selected sRGB, so that is the radio button Tab reaches. The list of closest
    // references follows the compare button.
    EXPECT_EQ(visited, (QStringList{"Edit_a1", "Edit_b1", "EditR", "EditG", "EditB", "Button2", "ClosestList",
                                    "CBScale", "RBSRGB", "Memo1"}));
    EXPECT_TRUE(form.RBSRGB->isChecked());
    EXPECT_EQ(TextsOf(RgbFields()), startRgb);
}

struct SeparatorCase {
    QString system;
    QString separator;
};

TEST_F(WindowTest, ReadNumberReadsBothSeparatorsWhateverTheSystemUses)
{
    const SeparatorCase separators[] = {{".", "."}, {",", ","}, {"٫", "."}};
    const std::pair<QString, float> numbers[] = {
        {"2.5", 2.5f}, {"2,5", 2.5f}, {" 82 ", 82.0f}, {"1e1", 10.0f}, {"", 0.0f},
        {"abc", 0.0f}, {"-", 0.0f},   {"1.000,5", 0.0f}, {"1e39", 0.0f},
    };
    for (const auto& [system, separator] : separators) {
        SetSystemDecimalPointOverride(system);
        form.DetectSeparator();
        EXPECT_EQ(form.FSeparator, separator);
        for (const auto& [text, value] : numbers) {
            SCOPED_TRACE(QStringLiteral("system \"%1\", text \"%2\"").arg(system, text).toStdString());
            EXPECT_EQ(form.ReadNumber(text), value);
        }
    }
    SetSystemDecimalPointOverride(std::nullopt);
}

// Pasting into a field, from the keyboard: a triple fills the pasted group, a hex colour the
// sRGB group, each converting once; a single number or junk is pasted as typing puts it.
struct PasteCase {
    const char* name;
    const char* separator;
    bool intoRgb;
    const char* clipboard;
    bool rgbMode;     // the mode after the paste
    Texts lab, rgb;   // the fields after the paste
};

const PasteCase kPasteCases[] = {
    {"PointTriple", ".", false, "81.0, 5, 43", false, {"81.0", "5", "43"}, {"231", "196", "119"}},
    {"CommaTriple", ",", false, "81,0;5;43", false, {"81,0", "5", "43"}, {"231", "196", "119"}},
    {"TabTripleIntoSrgb", ",", true, "236\t198\t121", true, {"81", "5", "43"}, {"236", "198", "121"}},
    {"HexIntoLab", ".", false, "#ECC679", true, {"81", "5", "43"}, {"236", "198", "121"}},
    {"BareHexIntoSrgb", ",", true, "ecc679", true, {"81", "5", "43"}, {"236", "198", "121"}},
    {"SingleNumber", ".", false, "50", false, {"50", "11", "41"}, {}},
    {"Junk", ".", false, "L=81 a=5", false, {"L=81 a=5", "11", "41"}, {}},
};

class PasteTest : public WindowTest, public ::testing::WithParamInterface<PasteCase> {
protected:
    // What typing the texts into the L*a*b* fields shows in the sRGB fields.
    Texts RgbOfTyped(const Texts& lab) const
    {
        TForm1 typed{settingsFolder.filePath(QStringLiteral("settings.ini"))};
        for (const auto& [field, text] : {std::pair{typed.Edit_L1, lab[0]}, {typed.Edit_a1, lab[1]}, {typed.Edit_b1, lab[2]}})
            field->setText(text);
        return {typed.EditR->text(), typed.EditG->text(), typed.EditB->text()};
    }
};

TEST_P(PasteTest, FillsTheGroupAndConvertsOnceOrPastesAsTyped)
{
    const PasteCase& c = GetParam();
    SetSystemDecimalPointOverride(QString::fromUtf8(c.separator));
    form.DetectSeparator();
    QLineEdit* field = c.intoRgb ? form.EditR : form.Edit_L1;
    Enter(field);
    field->selectAll();
    QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clipboard));
    QSignalSpy conversions(c.rgbMode ? form.Edit_L1 : form.EditR, &QLineEdit::textChanged);

    QTest::keySequence(field, QKeySequence::Paste);

    EXPECT_EQ(form.RBSRGB->isChecked(), c.rgbMode);
    EXPECT_EQ(TextsOf(LabFields()), c.lab);
    EXPECT_EQ(TextsOf(RgbFields()), c.rgb[0].isEmpty() ? RgbOfTyped(c.lab) : c.rgb);
    if (!c.rgb[0].isEmpty()) {
        EXPECT_EQ(conversions.count(), 1);
    }
    EXPECT_TRUE(errors.empty());
    SetSystemDecimalPointOverride(std::nullopt);
}

INSTANTIATE_TEST_SUITE_P(Clipboard, PasteTest, ::testing::ValuesIn(kPasteCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The field's context menu: Qt's paste entry takes a triple as the keyboard's paste does, and
// one more entry copies the group's three values as one line.
TEST_F(WindowTest, ContextMenuPastesATripleAndCopiesAGroupAsOneLine)
{
    const auto chooseFromMenu = [](QLineEdit* field, const std::function<QAction*(QMenu&)>& choose) {
        QTimer::singleShot(0, [&choose] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            QAction* action = choose(*menu);
            ASSERT_NE(action, nullptr);
            action->trigger();
            menu->close();
        });
        QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5), field->mapToGlobal(QPoint(5, 5)));
        QApplication::sendEvent(field, &event);
    };
    const QString paste = QCoreApplication::translate("QLineEdit", "&Paste");
    QGuiApplication::clipboard()->setText(QStringLiteral("81 5 43"));
    chooseFromMenu(form.Edit_a1, [&paste](QMenu& menu) -> QAction* {
        for (QAction* action : menu.actions())
            if (action->text().startsWith(paste))
                return action;
        return nullptr;
    });
    EXPECT_EQ(TextsOf(LabFields()), (Texts{"81", "5", "43"}));

    chooseFromMenu(form.EditG, [](QMenu& menu) { return menu.actions().last(); });
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("231\t196\t119"));
    EXPECT_TRUE(errors.empty());
}

// On a dark theme the in-gamut sRGB values take the theme's light text colour; the "!" on the
// swatch is black or white, whichever shows on the swatch, bold and large.
TEST_F(WindowTest, DarkThemeTextAndTheClipMarkStayReadable)
{
    QPalette dark = form.palette();
    dark.setColor(QPalette::Window, QColor(0x30, 0x30, 0x30));
    dark.setColor(QPalette::Base, QColor(0x20, 0x20, 0x20));
    dark.setColor(QPalette::Text, QColor(0xEE, 0xEE, 0xEE));
    form.setPalette(dark);

    TypeInto(LabFields(), {"60", "10", "20"});
    for (const QLineEdit* field : RgbFields())
        EXPECT_EQ(field->palette().color(QPalette::Text), QColor(0xEE, 0xEE, 0xEE)) << field->objectName().toStdString();

    const struct {
        Texts lab;
        QColor mark;
    } marks[] = {{{"10", "60", "-80"}, Qt::white}, {{"95", "-60", "90"}, Qt::black}};
    for (const auto& m : marks) {
        TypeInto(LabFields(), m.lab);
        ASSERT_EQ(form.Panel5->text(), "!");
        EXPECT_EQ(form.Panel5->palette().color(QPalette::WindowText), m.mark) << m.lab[0].toStdString();
    }
    EXPECT_TRUE(form.Panel5->font().bold());
    EXPECT_GE(QFontInfo(form.Panel5->font()).pixelSize(), 32);
}

// What a screen reader gets: names for the fields, the scale box and the swatch, the labels as
// the fields' labels, and the swatch's colour, as the hex text beside it shows it.
TEST_F(WindowTest, ControlsCarryAccessibleNamesAndLabels)
{
    const std::pair<QWidget*, const char*> names[] = {
        {form.Edit_L1, "L*"}, {form.Edit_a1, "a*"}, {form.Edit_b1, "b*"}, {form.EditR, "R"},
        {form.EditG, "G"},    {form.EditB, "B"},    {form.CBScale, "Шкала цветов"}};
    for (const auto& [control, name] : names)
        EXPECT_EQ(QAccessible::queryAccessibleInterface(control)->text(QAccessible::Name), QString::fromUtf8(name));
    const std::pair<QLabel*, QWidget*> buddies[] = {{form.Label1, form.Edit_L1}, {form.Label13, form.EditG}, {form.Label16, form.CBScale}};
    for (const auto& [label, field] : buddies)
        EXPECT_EQ(label->buddy(), field);

    const auto swatchName = [this] { return QAccessible::queryAccessibleInterface(form.Panel5)->text(QAccessible::Name); };
    EXPECT_EQ(form.LabelHex->text(), "#F4C37E");
    EXPECT_EQ(swatchName(), "Образец цвета #F4C37E");
    TypeInto(RgbFields(), {"236", "198", "121"});
    EXPECT_EQ(form.LabelHex->text(), "#ECC679");
    TypeInto(LabFields(), {"50", "100", "50"});
    EXPECT_EQ(swatchName(), "Образец цвета " + form.LabelHex->text() + ", вне охвата sRGB");
}

// Shrunk as far as it goes, the window keeps the help text below the compare button and its
// status line, and the swatch inside.
TEST_F(WindowTest, ShrinkingStopsBeforeTheHelpTextCoversTheControls)
{
    form.show();
    form.resize(50, 50);
    QApplication::processEvents();
    const auto bottomOf = [this](const QWidget* control) { return control->mapTo(form.TabSheet1, QPoint(0, control->height())).y(); };
    EXPECT_LE(bottomOf(form.Button2), form.LabelStatus->y());
    EXPECT_LE(bottomOf(form.LabelStatus), form.Memo1->y());
    EXPECT_LE(form.Panel5->geometry().right(), form.TabSheet1->width());
    form.hide();
}

TEST(JoinPath, PutsExactlyOneSlashBetween)
{
    EXPECT_EQ(TForm1::JoinPath("/opt/colour", "settings.ini"), "/opt/colour/settings.ini");
    EXPECT_EQ(TForm1::JoinPath("/opt/colour/", "settings.ini"), "/opt/colour/settings.ini");
    EXPECT_EQ(TForm1::JoinPath("", "settings.ini"), "/settings.ini");
}

}  // namespace
