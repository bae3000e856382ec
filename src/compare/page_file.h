// The comparison page on its way to disk: written under a temporary name beside the page and
// renamed over it only when complete, so a failed write leaves the earlier page as it was.
//
// Unlike QSaveFile it does not wait for the disk before the rename: the page is rebuilt by every
// compare, and for a scale of a million references that wait (a third of a second for 300 MB)
// would cost more than all the colour work. ext4 and btrfs write out the data of a file renamed
// over another before the rename itself, so there even a crash leaves one page or the other.
#pragma once

#include <QFile>
#include <QString>
#include <string_view>
#include <thread>

class PageFile {
public:
    explicit PageFile(const QString& fileName);
    PageFile(const PageFile&) = delete;
    PageFile& operator=(const PageFile&) = delete;
    ~PageFile();  // removes the temporary file unless it was committed

    // Creates the temporary file, with the permissions of the page it replaces, or those any new
    // file of the user gets. False when the user may not write the existing page (the rename
    // would replace it all the same) or the temporary file cannot be made. Temporary files that
    // compares killed on their way left behind are removed first.
    bool open();
    // Every byte given, or a FileError naming the page and the system's reason. A full disk
    // takes what fits and refuses only the next write, so a short write is no success.
    void write(std::string_view bytes);
    // Closes the temporary file and renames it over the page; raises the same FileError when
    // the rename fails, the page then as it was.
    void commit();

private:
    [[noreturn]] void Fail(const QString& reason) const;
    void RemoveStaleTemporaries() const;
    static void DropCachedBytes(const QByteArray& page);
    void StartWritingOut(const QByteArray& replacedPage);  // empty when no page is replaced
    void StopWritingOut();
    static void LetGo(int replaced);  // closes the replaced page's descriptor off the caller's thread

    QString fileName_;
    QFile temporary_;
    bool committed_ = false;
    std::jthread writingOut_;  // hands the bytes written so far to the disk, beside the writer
};
