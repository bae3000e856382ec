// The main window: start-up and shutdown, the two input groups with their live conversion, the
// idle colouring of the groups, and the number reading the whole window shares.
#include "Unit1.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QLayout>
#include <cmath>
#include <string_view>

#include "compare.h"
#include "difference_parameters.h"
#include "error_box.h"
#include "ini_file.h"
#include "number_text.h"
#include "system_locale.h"
#include "text_lines.h"

namespace {

// The controls are placed in pixels, so the font is sized in pixels too: the classic dialog
// font has an 11-pixel cell, and at 10 pixels every caption here fits its control.
constexpr int WindowFontPixels = 10;
constexpr QPoint WindowPosition(320, 187);
constexpr QSize OuterSize(544, 433);
// The out-of-gamut mark, big enough to see at a glance on the swatch.
constexpr int ClipMarkPixels = 48;
// Room right of and below the rightmost and lowest control when the window is shrunk.
constexpr int MinimumMargin = 8;

// Changes one colour role on a copy of the widget's palette, so that the roles set elsewhere
// stay, and only when it differs: every palette change wakes the event loop again.
void SetPaletteColour(QWidget* widget, QPalette::ColorRole role, const QColor& colour)
{
    if (widget->palette().color(role) == colour)
        return;
    QPalette palette = widget->palette();
    palette.setColor(role, colour);
    widget->setPalette(palette);
}

// The engine's display colour is 0x00BBGGRR, red in the low byte.
QColor DisplayColour(uint32_t color)
{
    return QColor(int(color & 0xFF), int((color >> 8) & 0xFF), int((color >> 16) & 0xFF));
}

// Whichever of black and white contrasts more with the colour, by the relative luminance of
// the sRGB bytes.
QColor ContrastingMarkColour(const QColor& background)
{
    const auto linear = [](int byte) {
        const double c = byte / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    const double luminance =
        0.2126 * linear(background.red()) + 0.7152 * linear(background.green()) + 0.0722 * linear(background.blue());
    const double againstBlack = (luminance + 0.05) / 0.05;
    const double againstWhite = 1.05 / (luminance + 0.05);
    return againstBlack >= againstWhite ? QColor(Qt::black) : QColor(Qt::white);
}

// The whole part, truncated toward zero; through an integer, so that -0.4 shows "0", never "-0".
QString IntegerText(double value)
{
    return QString::number(WholeNumber(value));
}

// Drops the characters with codes 0 to 32 at both ends. In UTF-8 every other character is
// bytes of 128 and above, so the byte-wise trim of the scale reader serves here as well.
QString TrimmedText(const QString& text)
{
    const QByteArray bytes = text.toUtf8();
    const std::string_view trimmed = TrimControl(std::string_view(bytes.constData(), size_t(bytes.size())));
    return QString::fromUtf8(trimmed.data(), qsizetype(trimmed.size()));
}

// Every handler runs inside RunHandler: an error reaches the error box and the window stays
// usable, and no exception crosses Qt's signal delivery.
template <typename Sender, typename Signal>
void ConnectHandler(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)(QObject*), QObject* reported)
{
    QObject::connect(sender, signal, form, [form, handler, reported] { RunHandler([&] { (form->*handler)(reported); }); });
}

template <typename Sender, typename Signal>
void ConnectHandler(TForm1* form, Sender* sender, Signal signal, void (TForm1::*handler)(QObject*))
{
    ConnectHandler(form, sender, signal, handler, sender);
}

// A control is entered when the focus comes to it from another control of the window. The focus
// that comes back as a control's own list or menu closes, or as the window is activated again,
// never left the control in the user's eyes: a refill of the scale list then would void the
// item just picked from it.
bool IsEntering(const QFocusEvent& event)
{
    return event.reason() != Qt::PopupFocusReason && event.reason() != Qt::ActiveWindowFocusReason;
}

}  // namespace

TForm1::TForm1(QString settingsPath, QWidget* parent) : QWidget(parent), FSettingsPath(std::move(settingsPath))
{
    setupUi(this);
    SetUpControls();
    ConnectHandlers();
    FormCreate(this);
}

TForm1::~TForm1()
{
    FormDestroy(this);
}

TForm1::FieldGroup TForm1::LabGroup() const
{
    return {Edit_L1, Edit_a1, Edit_b1};
}

TForm1::FieldGroup TForm1::RgbGroup() const
{
    return {EditR, EditG, EditB};
}

bool TForm1::IsIn(const FieldGroup& group, const QObject* control)
{
    return std::find(group.begin(), group.end(), control) != group.end();
}

// The group of one of the six fields.
TForm1::FieldGroup TForm1::GroupOf(const QObject* field) const
{
    return IsIn(LabGroup(), field) ? LabGroup() : RgbGroup();
}

void TForm1::SetUpControls()
{
    QFont windowFont = font();
    windowFont.setPixelSize(WindowFontPixels);
    setFont(windowFont);
    move(WindowPosition);

    for (QLabel* label : {Label1, Label2, Label3, Label12, Label13, Label14, Label16})
        label->adjustSize();
    QFont markFont = Panel5->font();
    markFont.setPixelSize(ClipMarkPixels);
    markFont.setBold(true);
    Panel5->setFont(markFont);
    LabelStatus->setFixedHeight(3 * LabelStatus->fontMetrics().lineSpacing() + 2);
    // The default inline completer would rewrite what the user types.
    CBScale->setCompleter(nullptr);
    SetPaletteColour(Memo1, QPalette::Base, palette().color(QPalette::Window));
    KeepTabStopOnSelectedRadioButton();
    NameControlsForScreenReaders();
    LimitShrinking();
}

// The help text is docked to the bottom: a window shrunk below the placed controls would let it
// cover them. The layout already keeps the status line and the help text below the button.
void TForm1::LimitShrinking()
{
    int right = 0;
    for (const QWidget* control : TabSheet1->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
        if (TabSheet1Layout->indexOf(control) < 0)
            right = std::max(right, control->geometry().right() + 1);
    TabSheet1->setMinimumWidth(right + MinimumMargin);
}

void TForm1::NameControlsForScreenReaders()
{
    const struct {
        QLabel* label;
        QWidget* control;
        const char* name;
    } named[] = {{Label1, Edit_L1, "L*"}, {Label2, Edit_a1, "a*"}, {Label3, Edit_b1, "b*"},
                 {Label14, EditR, "R"},   {Label13, EditG, "G"},   {Label12, EditB, "B"},
                 {Label16, CBScale, "Шкала цветов"}};
    for (const auto& [label, control, name] : named) {
        label->setBuddy(control);
        control->setAccessibleName(QString::fromUtf8(name));
    }
}

void TForm1::ConnectHandlers()
{
    for (QLineEdit* field : LabGroup())
        ConnectHandler(this, field, &QLineEdit::textChanged, &TForm1::Edit_b1Change);
    for (QLineEdit* field : RgbGroup())
        ConnectHandler(this, field, &QLineEdit::textChanged, &TForm1::EditRChange);
    // The combo box is its line edit's focus proxy, so the box alone sees the focus arrive.
    for (QWidget* control : std::initializer_list<QWidget*>{Edit_L1, Edit_a1, Edit_b1, EditR, EditG, EditB, CBScale})
        control->installEventFilter(this);

    ConnectHandler(this, Button2, &QPushButton::clicked, &TForm1::Button2Click);
    // User actions only: a text the program sets raises neither of these.
    ConnectHandler(this, CBScale->lineEdit(), &QLineEdit::textEdited, &TForm1::CBScaleChange, CBScale);
    ConnectHandler(this, CBScale, &QComboBox::textActivated, &TForm1::CBScaleChange);
    // When the editing ends (the focus leaves, Enter) the box would select the item that matches
    // the typed text and report that as a pick: a change the user never made.
    disconnect(CBScale->lineEdit(), &QLineEdit::editingFinished, CBScale, nullptr);

    for (QRadioButton* button : {RBLab, RBSRGB})
        connect(button, &QRadioButton::toggled, this, &TForm1::KeepTabStopOnSelectedRadioButton);
}

// Of the two radio buttons only the selected one is reached with the Tab key; the other still
// takes a click.
void TForm1::KeepTabStopOnSelectedRadioButton()
{
    for (QRadioButton* button : {RBLab, RBSRGB})
        button->setFocusPolicy(button->isChecked() ? Qt::StrongFocus : Qt::ClickFocus);
}

void TForm1::FormCreate(QObject*)
{
    DetectSeparator();
    FScaleTable = std::make_unique<PatchTable>();
    FSampleTable = std::make_unique<PatchTable>();
    FIniFile = std::make_unique<IniFile>(FSettingsPath);
    CBScale->setEditText(FIniFile->ReadString(SettingsSection, CurrentScaleKey, QString()));
    FDifferenceParameters = new DifferenceParameters(ParametersLayout, FIniFile);
    SetUpClosestList();
    AddLightRows();
    InstallIdleHandler();
    Edit_b1Change(this);
}

void TForm1::FormDestroy(QObject*)
{
    FScaleTable.reset();
    FSampleTable.reset();
    FIniFile.reset();
}

// Qt's counterpart of the application's idle event: the event loop is about to wait because
// every pending event has been handled.
void TForm1::InstallIdleHandler()
{
    connect(QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, this, [this] {
        RunHandler([this] {
            bool done = true;
            AppIdle(QCoreApplication::instance(), done);
        });
    });
}

void TForm1::AppIdle(QObject*, bool&)
{
    ShowGroupAsInput(LabGroup(), RBLab->isChecked());
    ShowGroupAsInput(RgbGroup(), RBSRGB->isChecked());
}

void TForm1::ShowGroupAsInput(const FieldGroup& group, bool active)
{
    const QColor background = palette().color(active ? QPalette::Base : QPalette::Window);
    for (QLineEdit* field : group) {
        SetPaletteColour(field, QPalette::Base, background);
        if (field->isReadOnly() == active)
            field->setReadOnly(!active);
    }
}

void TForm1::Edit_L1Enter(QObject*)
{
    RBLab->setChecked(true);
}

void TForm1::EditREnter(QObject*)
{
    RBSRGB->setChecked(true);
}

bool TForm1::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::FocusIn && IsEntering(*static_cast<QFocusEvent*>(event)))
        RunHandler([&] { Enter(watched); });
    else if (auto* field = qobject_cast<QLineEdit*>(watched); field && FieldEvent(field, event))
        return true;
    return QWidget::eventFilter(watched, event);
}

void TForm1::Enter(QObject* control)
{
    if (IsIn(LabGroup(), control))
        Edit_L1Enter(control);
    else if (IsIn(RgbGroup(), control))
        EditREnter(control);
    else
        CBScaleEnter(CBScale);
}

void TForm1::Edit_b1Change(QObject*)
{
    if (!RBLab->isChecked())
        return;
    const FPatch& p = ConvertLabFields();
    ShowConversion(p, RgbGroup(), {double(p.R) * 255.0, double(p.G) * 255.0, double(p.B) * 255.0});
}

void TForm1::EditRChange(QObject*)
{
    if (!RBSRGB->isChecked())
        return;
    const FPatch& p = SetRgbSample(*FSampleTable, ReadField(EditR), ReadField(EditG), ReadField(EditB));
    ShowConversion(p, LabGroup(), {p.L, p.a, p.b});
}

FPatch& TForm1::ConvertLabFields()
{
    return SetLabSample(*FSampleTable, ReadField(Edit_L1), ReadField(Edit_a1), ReadField(Edit_b1));
}

float TForm1::ReadField(const QLineEdit* field) const
{
    return ReadNumber(TrimmedText(field->text()));
}

// The swatch, the other group's whole numbers, then the clipping marks: red sRGB texts, "!".
// In-gamut sRGB texts take the theme's text colour, which is black on a light theme.
// Writing the other group raises its change signal; its handler returns at once, since that
// group is not the active one.
void TForm1::ShowConversion(const FPatch& p, const FieldGroup& output, const std::array<double, 3>& values)
{
    ShowSwatchColour(p);
    for (size_t i = 0; i < output.size(); ++i)
        output[i]->setText(IntegerText(values[i]));
    for (QLineEdit* field : RgbGroup())
        SetPaletteColour(field, QPalette::Text, p.Clipped ? QColor(Qt::red) : palette().color(QPalette::Text));
    Panel5->setText(p.Clipped ? QStringLiteral("!") : QString());
    DescribeSwatch();
    FollowSample();
}

// The colour, the mark in a colour that shows on it, and the colour as hex text to copy.
void TForm1::ShowSwatchColour(const FPatch& p)
{
    const QColor colour = DisplayColour(p.Color);
    SetPaletteColour(Panel5, QPalette::Window, colour);
    SetPaletteColour(Panel5, QPalette::WindowText, ContrastingMarkColour(colour));
    LabelHex->setText(colour.name(QColor::HexRgb).toUpper());
    DescribeSwatch();
}

// A screen reader says what the eye sees: the colour and whether sRGB can hold it.
void TForm1::DescribeSwatch()
{
    QString name = QStringLiteral("Образец цвета ") + LabelHex->text();
    if (Panel5->text() == u"!")
        name += QStringLiteral(", вне охвата sRGB");
    Panel5->setAccessibleName(name);
}

void TForm1::DetectSeparator()
{
    FSeparator = SystemDecimalPoint() == u"," ? QStringLiteral(",") : QStringLiteral(".");
    Panel5->setText(QString());
}

float TForm1::ReadNumber(QString text) const
{
    const QByteArray bytes = text.toUtf8();
    return ReadNumberText(std::string_view(bytes.constData(), size_t(bytes.size())));
}

QString TForm1::JoinPath(const QString& directory, const QString& fileName)
{
    if (directory.endsWith(u'/'))
        return directory + fileName;
    return directory + u'/' + fileName;
}

// The outer size counts the window manager's frame, which is known only once the window is on
// screen: the client area gives way to it once.
bool TForm1::event(QEvent* event)
{
    if (!FOuterSizeFitted && (event->type() == QEvent::Move || event->type() == QEvent::Resize))
        FitOuterSize();
    return QWidget::event(event);
}

void TForm1::FitOuterSize()
{
    const QSize frame = frameGeometry().size() - size();
    if (frame.isNull())
        return;
    FOuterSizeFitted = true;
    resize(OuterSize - frame);
}
