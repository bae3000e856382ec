#include "user_folders.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include "file_errors.h"
#include "html_page.h"

namespace {

const QString SettingsFileName = QStringLiteral("settings.ini");
const QString DataFolderName = QStringLiteral("Data");

void MakeFolder(const QString& path)
{
    if (!QDir().mkpath(path))
        throw FileError(QStringLiteral("Cannot create folder %1").arg(path));
}

// Copies source to target unless the user has something there: a file, a folder, or a link, even
// one that leads nowhere (QFile::copy would replace such a link).
void CopyIfMissing(const QString& source, const QString& target)
{
    if (QFileInfo::exists(target) || QFileInfo(target).isSymLink())
        return;
    if (!QFile::copy(source, target))
        throw CannotCreateFile(target);
}

}  // namespace

QString ChooseSettingsPath(const QString& programFolder, const QString& configFolder)
{
    const QString beside = QDir(programFolder).filePath(SettingsFileName);
    if (QFileInfo::exists(beside) || QFileInfo(programFolder).isWritable())
        return beside;
    // A folder that cannot be made shows up at the first write, as "Unable to write to" the file.
    QDir().mkpath(configFolder);
    return QDir(configFolder).filePath(SettingsFileName);
}

void PrepareUserFolder(const QString& userFolder, const QString& shippedFolder)
{
    const bool firstStart = !QFileInfo::exists(userFolder);
    const QDir user(userFolder);
    const QDir shipped(shippedFolder);
    MakeFolder(user.filePath(DataFolderName));

    const QDir shippedData(shipped.filePath(DataFolderName));
    for (const QString& name : shippedData.entryList(QDir::Files))
        CopyIfMissing(shippedData.filePath(name), user.filePath(DataFolderName + u'/' + name));
    if (firstStart && QFileInfo::exists(shipped.filePath(IncludeFileName)))
        CopyIfMissing(shipped.filePath(IncludeFileName), user.filePath(IncludeFileName));
}

QString ShippedFolder()
{
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/") + ProgramName);
}

QString SettleFolders(bool userFolder)
{
    if (userFolder) {
        const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
        PrepareUserFolder(folder, ShippedFolder());
        if (!QDir::setCurrent(folder))
            throw FileError(QStringLiteral("Cannot open folder %1").arg(folder));
    }
    return ChooseSettingsPath(QCoreApplication::applicationDirPath(),
                              QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
}
