// The live list of the closest references under the compare button, with one line under it for
// the reason when the scale cannot be read. Tab reaches it, the arrows move in it, Ctrl+C copies
// a row's name and L*a*b* separated by TABs, and Enter or a double click hands a row's L*a*b* on.
#pragma once

#include <QLabel>
#include <QTableView>
#include <QWidget>
#include <array>

#include "closest_list_model.h"
#include "closest_search.h"

class ClosestList : public QWidget {
    Q_OBJECT

public:
    // decimalSeparator: the window's, for the differences and the L*a*b* texts.
    ClosestList(QString decimalSeparator, QWidget* parent = nullptr);

    void SetScale(const QString& path);
    void FollowSample(const LabColour& sample);
    void SetDifference(const DifferenceChoice& difference);
    void SetConditions(const ViewingConditions& conditions);
    void SetRowCount(int32_t count);

    QTableView* Table() const { return table_; }
    QLabel* ReasonLine() const { return reason_; }
    const ClosestListModel& Model() const { return model_; }

    // The texts a row hands on: its name, then its L*a*b* as the number fields read them back.
    QString CopyText(int row) const;
    std::array<QString, 3> LabTexts(int row) const;

signals:
    void Chosen(const std::array<QString, 3>& labTexts);  // Enter or a double click on a row
    void Shown();                                          // an answer is in the list

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Show(const ClosestAnswer& answer);

    QString decimalSeparator_;
    ClosestSearch search_;
    ClosestListModel model_;
    QTableView* table_;
    QLabel* reason_;
};
