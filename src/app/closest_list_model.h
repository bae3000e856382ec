// The rows of the live list: a swatch and the name, then the difference; each row read out by a
// screen reader as name, difference and verdict.
#pragma once

#include <QAbstractTableModel>
#include <vector>

#include "closest_search.h"

class ClosestListModel : public QAbstractTableModel {
    Q_OBJECT

public:
    enum Column { NameColumn, DifferenceColumn, ColumnCount };

    explicit ClosestListModel(QString decimalSeparator, QObject* parent = nullptr);

    void SetRows(std::vector<ClosestRow> rows);
    const ClosestRow& Row(int row) const { return rows_[size_t(row)]; }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;

private:
    QString SpokenText(const ClosestRow& row) const;

    QString decimalSeparator_;
    std::vector<ClosestRow> rows_;
};
