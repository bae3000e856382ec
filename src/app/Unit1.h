// The main window: sample input in two forms, live conversion, scale choice and the compare.
#pragma once

#include <QString>
#include <QWidget>
#include <array>
#include <memory>

#include "Unitpatches.h"
#include "spectral.h"
#include "ui_Unit1.h"

class ClosestList;
class DifferenceParameters;
class IniFile;
struct CompareResult;
class ReportLines;
struct PastedColour;

class TForm1 : public QWidget, public Ui::Form1Design {
    Q_OBJECT

public:
    // settingsPath: the settings file to read the remembered scale from and write it to.
    explicit TForm1(QString settingsPath, QWidget* parent = nullptr);
    ~TForm1() override;

    // Event handlers. The sender is accepted and ignored, as every handler here does.
    void FormCreate(QObject* sender);
    void FormDestroy(QObject* sender);
    void Button2Click(QObject* sender);
    void Edit_b1Change(QObject* sender);
    void CBScaleEnter(QObject* sender);
    void CBScaleChange(QObject* sender);
    void EditRChange(QObject* sender);
    void Edit_L1Enter(QObject* sender);
    void EditREnter(QObject* sender);
    void AppIdle(QObject* sender, bool& done);

    // Number reading and paths.
    void DetectSeparator();
    float ReadNumber(QString text) const;
    static QString JoinPath(const QString& directory, const QString& fileName);

    // Scale files.
    int32_t LoadScale(PatchTable& table, QString fileName);  // returns the skipped count

    // The comparison page.
    void WriteReport(QString fileName, FPatch& sample, PatchTable& table);
    void WriteReportHeader(ReportLines& lines);
    void AppendInclude(ReportLines& lines);
    void WriteReportFooter(ReportLines& lines);

    std::unique_ptr<IniFile> FIniFile;
    std::unique_ptr<PatchTable> FScaleTable;
    std::unique_ptr<PatchTable> FSampleTable;
    QString FSeparator;
    ClosestList* FClosestList = nullptr;
    // The light and observer for scales given by spectra, from the "Параметры" tab.
    ViewingConditions FConditions;
    QComboBox* CBIlluminant = nullptr;
    QComboBox* CBObserver = nullptr;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    using FieldGroup = std::array<QLineEdit*, 3>;
    FieldGroup LabGroup() const;
    FieldGroup RgbGroup() const;
    static bool IsIn(const FieldGroup& group, const QObject* control);
    FieldGroup GroupOf(const QObject* field) const;

    void SetUpControls();
    void ConnectHandlers();
    void InstallIdleHandler();
    void FitOuterSize();
    void KeepTabStopOnSelectedRadioButton();
    void Enter(QObject* control);
    void LimitShrinking();
    void NameControlsForScreenReaders();

    // Paste and copy in the number fields.
    bool FieldEvent(QLineEdit* field, QEvent* event);
    void ShowFieldMenu(QLineEdit* field, const QPoint& where);
    bool PasteColour(QLineEdit* field, const QString& text);
    void FillGroup(QLineEdit* field, const PastedColour& colour);

    // The compare itself, and the line under the compare button.
    void CompareAndOpenPage();
    void ShowCompareStatus(const CompareResult& result, bool pageOpened, const DifferenceChoice& difference);

    // The live list of closest references.
    void SetUpClosestList();
    void FollowScale();
    void FollowSample();

    // A fresh sample from the L*a*b* fields, converted to sRGB.
    FPatch& ConvertLabFields();
    float ReadField(const QLineEdit* field) const;
    void ShowSwatchColour(const FPatch& p);
    void DescribeSwatch();
    void ShowConversion(const FPatch& p, const FieldGroup& output, const std::array<double, 3>& values);
    void ShowGroupAsInput(const FieldGroup& group, bool active);
    // The first patch of the sample table, which the page's header shows; null when empty.
    const FPatch* HeaderSample() const;

    // The rows of the light and the observer.
    void AddLightRows();
    void ReadLightRows();
    QString FSettingsPath;
    DifferenceParameters* FDifferenceParameters = nullptr;  // the rows of the "Параметры" tab

    bool FOuterSizeFitted = false;
};
