// The scale search: a look into the folder Data of the current working directory.
#include "scale_search.h"

#include <QDir>

namespace {
const QString ScaleFolder = QStringLiteral("Data");
}

QStringList FindScaleFiles()
{
    // Name filters match regardless of case unless QDir::CaseSensitive is asked for; without
    // QDir::Hidden and QDir::System the listing leaves out dot files, sockets and broken links.
    return QDir(ScaleFolder).entryList({QStringLiteral("scale_*.txt")}, QDir::Files, QDir::Unsorted);
}

QString ScalePath(const QString& name)
{
    return ScaleFolder + QLatin1Char('/') + name;
}
