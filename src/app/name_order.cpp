#include "name_order.h"

#include <QCollator>
#include <QString>

int CompareNamesInLocale(const std::string& left, const std::string& right)
{
    static const QCollator collator = [] {
        QCollator caseless;
        caseless.setCaseSensitivity(Qt::CaseInsensitive);
        return caseless;
    }();
    return collator.compare(QString::fromUtf8(left.data(), qsizetype(left.size())),
                            QString::fromUtf8(right.data(), qsizetype(right.size())));
}
