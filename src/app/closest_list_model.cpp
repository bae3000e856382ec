#include "closest_list_model.h"

#include <QColor>

ClosestListModel::ClosestListModel(QString decimalSeparator, QObject* parent)
    : QAbstractTableModel(parent), decimalSeparator_(std::move(decimalSeparator))
{
}

void ClosestListModel::SetRows(std::vector<ClosestRow> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

int ClosestListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int ClosestListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant ClosestListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || size_t(index.row()) >= rows_.size())
        return {};
    const ClosestRow& row = rows_[size_t(index.row())];
    const bool name = index.column() == NameColumn;
    switch (role) {
    case Qt::DisplayRole:
        return name ? QString::fromUtf8(row.Name) : RowDifferenceText(row.DeltaE, row.Within, row.Words, decimalSeparator_).value;
    case Qt::DecorationRole:
        // The engine's display colour is 0x00BBGGRR, red in the low byte.
        return name ? QVariant(QColor(int(row.Color & 0xFF), int((row.Color >> 8) & 0xFF), int((row.Color >> 16) & 0xFF)))
                    : QVariant();
    case Qt::TextAlignmentRole:
        return name ? QVariant() : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::ToolTipRole:
    case Qt::AccessibleTextRole:
        return SpokenText(row);
    default:
        return {};
    }
}

// "Name, ΔE 1.23", and the verdict where there is one.
QString ClosestListModel::SpokenText(const ClosestRow& row) const
{
    const DifferenceText difference = RowDifferenceText(row.DeltaE, row.Within, row.Words, decimalSeparator_);
    QString text = QString::fromUtf8(row.Name) + QStringLiteral(", ΔE ") + difference.value;
    if (!difference.verdict.isEmpty())
        text += QStringLiteral(", ") + difference.verdict;
    return text;
}
