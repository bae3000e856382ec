// The calls into the operating system that Qt does not make for us, all in this file, so that a
// port to another system replaces this file alone. This is the POSIX (Linux) version. Paths are
// the bytes of file names (file_names.h); handles are the system's file descriptors.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <functional>
#include <optional>
#include <string_view>

namespace Platform {

// The permission bits of an existing file (links followed); nothing when there is no such file.
std::optional<unsigned> PermissionsOf(const QByteArray& path);
// Whether this user may write the existing file.
bool MayWrite(const QByteArray& path);
bool SetPermissions(int handle, unsigned permissions);

// Marks an open file as in use until it is closed; a killed process loses the mark.
void MarkInUse(int handle);
// Removes the file unless a process holds it marked in use. Links are not followed.
void RemoveUnlessInUse(const QByteArray& path);

// Lets the cached bytes of the file go from memory; what is on disk stays.
void DropCachedBytes(const QByteArray& path);
// Starts writing out what has been written to the open file so far; waits for nothing.
void StartWritingOut(int handle);
// Opens the file for nothing but being held open; -1 when it cannot.
int HoldOpen(const QByteArray& path);
void Close(int handle);

// Puts the file `from` in the place of `to` in one step, replacing a file there; 0 or the
// system's error number. std::rename does that on Linux and other POSIX systems, but on Windows
// it refuses to replace an existing file: there this is MoveFileEx with MOVEFILE_REPLACE_EXISTING.
int ReplaceFile(const QByteArray& from, const QByteArray& to);

// Opens for reading a regular file or a link to one, never a folder, pipe or device; -1 otherwise.
int OpenRegularFile(const QByteArray& path);

// The names, byte for byte, of the folder's regular files and links to them, among those
// `wanted` accepts; none when the folder cannot be read.
QList<QByteArray> RegularFileNames(const QByteArray& folder, const std::function<bool(std::string_view)>& wanted);

// Hands the file to the desktop's handler of its kind, without waiting for it.
void OpenWithDesktop(const QString& path);

}  // namespace Platform
