// The rows of the "Параметры" tab that choose the difference: the formula, its factors and the
// tolerance, kept in the settings file and read back at start.
#pragma once

#include <QObject>
#include <functional>
#include <memory>

#include "difference_formulas.h"

class IniFile;
class QComboBox;
class QFormLayout;
class QLineEdit;

class DifferenceParameters : public QObject {
public:
    // Adds the rows to the layout and shows the remembered choice; a remembered value that cannot
    // be read shows the default, without a word. `settings` is read and written as it is then.
    DifferenceParameters(QFormLayout* layout, const std::unique_ptr<IniFile>& settings);

    // The choice the rows show. Raises std::runtime_error, saying what to type, when the factors
    // or the tolerance cannot be read.
    DifferenceChoice Choice() const;

    QComboBox* FormulaBox;      // CBFormula
    QLineEdit* FactorsEdit;     // EditFactors: "2:1" for CMC, "2:1:1" for CIEDE2000
    QLineEdit* ToleranceEdit;   // EditTolerance: empty for none
    // Told each readable choice the user makes, once it is remembered.
    std::function<void(const DifferenceChoice&)> Chosen;

private:
    void ShowFormula(const DifferenceFormula& formula);
    void FormulaChosen();
    void Remember();

    const std::unique_ptr<IniFile>& settings_;
};
