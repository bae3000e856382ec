#include "closest_list.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QVBoxLayout>
#include <charconv>

namespace {

// The shortest text that reads back as the same float, with the window's decimal separator.
QString FloatText(float value, const QString& decimalSeparator)
{
    char text[32];
    const char* end = std::to_chars(text, text + sizeof text, value).ptr;
    return QString::fromLatin1(text, end - text).replace(u'.', decimalSeparator);
}

// Rows as high as a line of text, the swatch a little wider than high.
constexpr int RowPadding = 2;
constexpr int SwatchWidth = 28;
// Rows the list keeps when the window is at its smallest; more scroll until the window grows.
constexpr int FewestRowsShown = 2;

}  // namespace

ClosestList::ClosestList(QString decimalSeparator, QWidget* parent)
    : QWidget(parent),
      decimalSeparator_(std::move(decimalSeparator)),
      model_(decimalSeparator_),
      table_(new QTableView(this)),
      reason_(new QLabel(this))
{
    table_->setObjectName(QStringLiteral("ClosestList"));
    table_->setAccessibleName(QStringLiteral("Ближайшие цвета шкалы"));
    table_->setModel(&model_);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table_->setTabKeyNavigation(false);  // Tab leaves the list, as it leaves every other control
    table_->setShowGrid(false);
    table_->setWordWrap(false);
    table_->horizontalHeader()->hide();
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(ClosestListModel::NameColumn, QHeaderView::Stretch);
    table_->horizontalHeader()->setSectionResizeMode(ClosestListModel::DifferenceColumn, QHeaderView::ResizeToContents);
    const int rowHeight = fontMetrics().height() + RowPadding;
    table_->verticalHeader()->setDefaultSectionSize(rowHeight);
    table_->setIconSize(QSize(SwatchWidth, rowHeight - 2 * RowPadding));
    table_->setMinimumHeight(FewestRowsShown * rowHeight + 2 * table_->frameWidth());
    table_->installEventFilter(this);

    reason_->setObjectName(QStringLiteral("LabelClosestReason"));
    reason_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    reason_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    reason_->hide();  // while there is no reason, the list has its room

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(table_, 1);
    layout->addWidget(reason_);

    connect(&search_, &ClosestSearch::Answered, this, &ClosestList::Show);
    connect(table_, &QAbstractItemView::activated, this, [this](const QModelIndex& index) { emit Chosen(LabTexts(index.row())); });
}

void ClosestList::SetScale(const QString& path)
{
    search_.SetScale(path);
}

void ClosestList::SetDifference(const DifferenceChoice& difference)
{
    search_.SetDifference(difference);
}

void ClosestList::SetConditions(const ViewingConditions& conditions)
{
    search_.SetConditions(conditions);
}

void ClosestList::FollowSample(const LabColour& sample)
{
    search_.SetSample(sample);
}

void ClosestList::SetRowCount(int32_t count)
{
    search_.SetRowCount(count);
}

QString ClosestList::CopyText(int row) const
{
    const std::array<QString, 3> lab = LabTexts(row);
    return QString::fromUtf8(model_.Row(row).Name) + u'\t' + lab[0] + u'\t' + lab[1] + u'\t' + lab[2];
}

std::array<QString, 3> ClosestList::LabTexts(int row) const
{
    const LabColour& lab = model_.Row(row).Lab;
    return {FloatText(lab.L, decimalSeparator_), FloatText(lab.a, decimalSeparator_), FloatText(lab.b, decimalSeparator_)};
}

// The rows change under the user's eyes while the sample changes: the row the cursor is on stays
// the current one, so the arrows and Enter go on from where they were.
void ClosestList::Show(const ClosestAnswer& answer)
{
    const int current = table_->currentIndex().row();
    model_.SetRows(answer.Rows);
    if (current >= 0 && model_.rowCount() > 0)
        table_->setCurrentIndex(model_.index(std::min(current, model_.rowCount() - 1), 0));
    reason_->setText(answer.Reason);
    reason_->setToolTip(answer.Reason);
    reason_->setVisible(!answer.Reason.isEmpty());
    emit Shown();
}

// Ctrl+C copies the whole row, not the one cell the view would copy.
bool ClosestList::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == table_ && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Copy)) {
        if (const QModelIndex current = table_->currentIndex(); current.isValid())
            QGuiApplication::clipboard()->setText(CopyText(current.row()));
        return true;
    }
    return QWidget::eventFilter(watched, event);
}
