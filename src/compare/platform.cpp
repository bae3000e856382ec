#include "platform.h"

#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Platform {

std::optional<unsigned> PermissionsOf(const QByteArray& path)
{
    struct stat status {};
    if (::stat(path.constData(), &status) != 0)
        return std::nullopt;
    return unsigned(status.st_mode & 0777);
}

bool MayWrite(const QByteArray& path)
{
    return ::access(path.constData(), W_OK) == 0;
}

bool SetPermissions(int handle, unsigned permissions)
{
    return ::fchmod(handle, mode_t(permissions)) == 0;
}

void MarkInUse(int handle)
{
    ::flock(handle, LOCK_EX | LOCK_NB);
}

void RemoveUnlessInUse(const QByteArray& path)
{
    const int file = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (file < 0)
        return;
    if (::flock(file, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path.constData());
    ::close(file);
}

void DropCachedBytes(const QByteArray& path)
{
    const int file = ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return;
    ::posix_fadvise(file, 0, 0, POSIX_FADV_DONTNEED);
    ::close(file);
}

void StartWritingOut(int handle)
{
    ::sync_file_range(handle, 0, 0, SYNC_FILE_RANGE_WRITE);
}

int HoldOpen(const QByteArray& path)
{
    return ::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
}

void Close(int handle)
{
    ::close(handle);
}

int ReplaceFile(const QByteArray& from, const QByteArray& to)
{
    return std::rename(from.constData(), to.constData()) == 0 ? 0 : errno;
}

int OpenRegularFile(const QByteArray& path)
{
    struct stat status {};
    // Looked at before it is opened, since opening a device can already do something; checked
    // again once open, in case the name changed hands in between. The open does not wait, so
    // that a pipe put there meanwhile cannot block; for a regular file the flag changes nothing.
    if (::stat(path.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return -1;
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return -1;
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        return -1;
    }
    return handle;
}

QList<QByteArray> RegularFileNames(const QByteArray& folder, const std::function<bool(std::string_view)>& wanted)
{
    QList<QByteArray> names;
    DIR* listing = ::opendir(folder.constData());
    if (!listing)
        return names;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name(entry->d_name);
        struct stat status {};
        // Broken links stay out with folders, pipes and devices.
        if (wanted(name) && ::fstatat(::dirfd(listing), entry->d_name, &status, 0) == 0 && S_ISREG(status.st_mode))
            names << QByteArray(name.data(), qsizetype(name.size()));
    }
    ::closedir(listing);
    return names;
}

void OpenWithDesktop(const QString& path)
{
    QProcess::startDetached(QStringLiteral("xdg-open"), {QUrl::fromLocalFile(path).toString(QUrl::FullyEncoded)});
}

}  // namespace Platform
