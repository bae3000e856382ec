/*
 * Lets the user choose the difference formula, its factors and a tolerance, and keeps that choice
 * in the settings. The constructor builds the rows and fills them from the settings before it
 * connects any signal. From then on a user's change runs Remember, which reads the rows through
 * Choice, writes them back and tells the listener. Choice reports unreadable text by an exception,
 * and Remember takes that as a sign to wait.
 */
#include "difference_parameters.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>
#include <stdexcept>
#include <string>

#include "error_box.h"
#include "ini_file.h"
#include "number_text.h"

namespace {

// The kind is stored as each item's data and looked up by it, so the order here can change without
// disturbing remembered choices.
const struct {
    FormulaKind kind;
    const char* label;
} FormulaItems[] = {
    {FormulaKind::CIEDE2000, "CIEDE2000"},
    {FormulaKind::CMC, "CMC (l:c)"},
    {FormulaKind::CIE94, "CIE94, полиграфия"},
    {FormulaKind::CIE94Textiles, "CIE94, текстиль"},
    {FormulaKind::CIE76, "ΔE*ab (CIE 1976)"},
};

// The formula's spelling split at its first ":" into the name and the factors.
std::pair<std::string, std::string> NameAndFactors(const DifferenceFormula& formula)
{
    // A spelling such as "cmc:2:1" gives "cmc" and "2:1", since only the first colon splits.
    // Without a colon the factors are empty, which ShowFormula takes to mean that the formula has
    // none.
    const std::string text = FormulaText(formula);
    const size_t colon = text.find(':');
    if (colon == std::string::npos)
        return {text, std::string()};
    return {text.substr(0, colon), text.substr(colon + 1)};
}

// Either separator is taken as the decimal point, as in the number fields.
std::string WithDecimalPoint(const QString& text)
{
    return text.trimmed().replace(u',', u'.').toStdString();
}

// Empty for a negative number as well as for unreadable text, so callers need one test only.
std::optional<float> ToleranceOf(const std::string& text)
{
    const std::optional<float> value = ReadPlainNumberText(text);
    return value && *value >= 0.0f ? value : std::nullopt;
}

}  // namespace

DifferenceParameters::DifferenceParameters(QFormLayout* layout, const std::unique_ptr<IniFile>& settings)
    : QObject(layout), settings_(settings)
{
    // The layout must already be set on a widget, which becomes the parent of the three fields.
    QWidget* tab = layout->parentWidget();
    FormulaBox = new QComboBox(tab);
    FormulaBox->setObjectName(QStringLiteral("CBFormula"));
    for (const auto& item : FormulaItems)
        FormulaBox->addItem(QString::fromUtf8(item.label), int(item.kind));
    FactorsEdit = new QLineEdit(tab);
    FactorsEdit->setObjectName(QStringLiteral("EditFactors"));
    ToleranceEdit = new QLineEdit(tab);
    ToleranceEdit->setObjectName(QStringLiteral("EditTolerance"));
    ToleranceEdit->setPlaceholderText(QStringLiteral("нет"));
    layout->addRow(QStringLiteral("Формула разницы:"), FormulaBox);
    layout->addRow(QStringLiteral("Коэффициенты:"), FactorsEdit);
    layout->addRow(QStringLiteral("Допуск, ΔE:"), ToleranceEdit);

    DifferenceFormula remembered;
    try {
        remembered = ParseFormula(settings_->ReadString(SettingsSection, DifferenceFormulaKey, QString()).toStdString());
    } catch (const std::invalid_argument&) {
        // Missing or unreadable: the default.
    }
    ShowFormula(remembered);
    // Shown as it was stored, with its own comma or point; the converted text serves only to test
    // it.
    const QString tolerance = settings_->ReadString(SettingsSection, DifferenceToleranceKey, QString()).trimmed();
    if (ToleranceOf(WithDecimalPoint(tolerance)))
        ToleranceEdit->setText(tolerance);

    // User actions only, so that showing a choice writes nothing.
    connect(FormulaBox, &QComboBox::activated, this, [this] { RunHandler([this] { FormulaChosen(); }); });
    for (QLineEdit* edit : {FactorsEdit, ToleranceEdit})
        connect(edit, &QLineEdit::textEdited, this, [this] { RunHandler([this] { Remember(); }); });
}

void DifferenceParameters::ShowFormula(const DifferenceFormula& formula)
{
    FormulaBox->setCurrentIndex(FormulaBox->findData(int(formula.Kind)));
    const std::string factors = NameAndFactors(formula).second;
    FactorsEdit->setText(QString::fromStdString(factors));
    // Choice looks at this state too: the text of a disabled field is not read.
    FactorsEdit->setEnabled(!factors.empty());
}

// A newly chosen formula starts from its usual factors.
void DifferenceParameters::FormulaChosen()
{
    ShowFormula(DefaultFormulaOf(FormulaKind(FormulaBox->currentData().toInt())));
    Remember();
}

// Written at each change that can be read; a half-typed factor is not remembered.
void DifferenceParameters::Remember()
{
    DifferenceChoice choice;
    try {
        choice = Choice();
    } catch (const std::runtime_error&) {
        // The settings keep the last readable choice, and Chosen is not called.
        return;
    }
    // The formula is written in FormulaText's spelling, the tolerance as typed. A cleared
    // tolerance is stored as an empty string and so reads back as none.
    settings_->WriteString(SettingsSection, DifferenceFormulaKey, QString::fromStdString(FormulaText(choice.Formula)));
    settings_->WriteString(SettingsSection, DifferenceToleranceKey, ToleranceEdit->text().trimmed());
    // Calling an empty std::function would throw, so a listener is optional.
    if (Chosen)
        Chosen(choice);
}

DifferenceChoice DifferenceParameters::Choice() const
{
    DifferenceChoice choice;
    const auto [name, defaultFactors] = NameAndFactors(DefaultFormulaOf(FormulaKind(FormulaBox->currentData().toInt())));
    // With the field empty or disabled, the bare name is parsed. "2,5:1" becomes "2.5:1" and is
    // put after the name and a colon.
    const std::string factors = FactorsEdit->isEnabled() ? WithDecimalPoint(FactorsEdit->text()) : std::string();
    try {
        choice.Formula = ParseFormula(factors.empty() ? name : name + ":" + factors);
    } catch (const std::invalid_argument&) {
        // ParseFormula's std::invalid_argument is not a std::runtime_error, so without this
        // conversion it would slip past the handler in Remember. The formula's usual factors serve
        // as the example in the message.
        throw std::runtime_error("Коэффициенты формулы — положительные числа через двоеточие, как " + defaultFactors +
                                 ", а не «" + FactorsEdit->text().toStdString() + "»");
    }
    const std::string tolerance = WithDecimalPoint(ToleranceEdit->text());
    // An empty field means no tolerance and is not an error; other text must be a number of 0 or
    // more.
    if (!tolerance.empty()) {
        choice.Tolerance = ToleranceOf(tolerance);
        if (!choice.Tolerance)
            throw std::runtime_error("Допуск — число не меньше 0 или пусто, а не «" + ToleranceEdit->text().toStdString() + "»");
    }
    return choice;
}
