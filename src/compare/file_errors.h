// File failures that reach the user as an error box.
#pragma once

#include <QString>
#include <stdexcept>

class FileError : public std::runtime_error {
public:
    explicit FileError(const QString& message) : std::runtime_error(message.toStdString()) {}
};

inline FileError CannotOpenFile(const QString& path)
{
    return FileError(QStringLiteral("Cannot open file %1").arg(path));
}

// The file opened but its content was refused; the reason says why.
inline FileError CannotReadFile(const QString& path, const QString& reason)
{
    return FileError(QStringLiteral("Cannot read file %1: %2").arg(path, reason));
}

inline FileError CannotCreateFile(const QString& path)
{
    return FileError(QStringLiteral("Cannot create file %1").arg(path));
}

// The page was begun but did not reach the disk whole; the reason is the system's.
inline FileError CannotCreateFile(const QString& path, const QString& reason)
{
    return FileError(QStringLiteral("Cannot create file %1: %2").arg(path, reason));
}

inline FileError UnableToWrite(const QString& path)
{
    return FileError(QStringLiteral("Unable to write to %1").arg(path));
}
