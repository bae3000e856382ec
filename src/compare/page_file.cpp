#include "page_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

#include "all_cores.h"
#include "file_errors.h"
#include "platform.h"

namespace {

// The temporary file is the page's name, a full stop and eight hex digits.
constexpr int SuffixDigits = 8;

QString TemporaryName(const QString& pageName, quint32 suffix)
{
    return pageName + QStringLiteral(".%1").arg(suffix, SuffixDigits, 16, QLatin1Char('0'));
}

bool IsTemporaryOf(const QString& name, const QString& pageName)
{
    if (name.size() != pageName.size() + 1 + SuffixDigits || !name.startsWith(pageName + u'.'))
        return false;
    const QStringView suffix = QStringView(name).last(SuffixDigits);
    return std::all_of(suffix.begin(), suffix.end(), [](QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); });
}

}  // namespace

PageFile::PageFile(const QString& fileName) : fileName_(fileName) {}

PageFile::~PageFile()
{
    StopWritingOut();  // before the file closes under it
    if (!committed_ && !temporary_.fileName().isEmpty())
        temporary_.remove();  // closes it first
}

bool PageFile::open()
{
    const QByteArray page = QFile::encodeName(fileName_);
    const std::optional<unsigned> permissions = Platform::PermissionsOf(page);
    const bool replacing = permissions.has_value();
    if (replacing && !Platform::MayWrite(page))
        return false;
    RemoveStaleTemporaries();

    // A random suffix, and a few tries, against the temporary file of another compare.
    constexpr int Attempts = 8;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        temporary_.setFileName(TemporaryName(fileName_, QRandomGenerator::global()->generate()));
        // Unbuffered: the lines come in blocks already, and every write then meets its check.
        if (!temporary_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            continue;
        // The lock marks the file as in use until it is closed; a killed compare loses it.
        Platform::MarkInUse(temporary_.handle());
        if (!replacing || Platform::SetPermissions(temporary_.handle(), *permissions)) {
            StartWritingOut(replacing ? page : QByteArray());
            return true;
        }
        temporary_.remove();
        break;
    }
    temporary_.setFileName(QString());
    return false;
}

// The page about to be replaced need not stay in memory: what of it is already on disk leaves
// the cache now rather than when the rename replaces it, and the new page's bytes take the memory
// it frees. Where the host of a virtual machine takes back guest memory left free, as here,
// memory fresh from the host is slow to write into (docs/performance.md).
void PageFile::DropCachedBytes(const QByteArray& page)
{
    if (!page.isEmpty())
        Platform::DropCachedBytes(page);
}

// A temporary file of this page that nobody holds locked belongs to a compare that was killed.
void PageFile::RemoveStaleTemporaries() const
{
    const QFileInfo page(fileName_);
    const QDir folder = page.dir();
    for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden, QDir::Unsorted)) {
        if (!IsTemporaryOf(name, page.fileName()))
            continue;
        Platform::RemoveUnlessInUse(QFile::encodeName(folder.filePath(name)));
    }
}

// The rename over an existing page makes ext4 write the new page out first, on the page's thread.
// Started here, every few milliseconds on what has been written so far, that work falls on a core
// the page leaves free, and the rename finds little left to do. Only a start: nothing waits for
// the disk. The same thread first lets the replaced page's cached bytes go.
void PageFile::StartWritingOut(const QByteArray& replacedPage)
{
    if (!CoresToSpare()) {
        DropCachedBytes(replacedPage);
        return;
    }
    const int file = temporary_.handle();
    writingOut_ = std::jthread([file, replacedPage](std::stop_token stop) {
        DropCachedBytes(replacedPage);
        constexpr auto Period = std::chrono::milliseconds(10);
        std::mutex idle;
        std::condition_variable_any wake;
        std::unique_lock lock(idle);
        while (!wake.wait_for(lock, stop, Period, [&stop] { return stop.stop_requested(); }))
            Platform::StartWritingOut(file);
    });
}

void PageFile::StopWritingOut()
{
    if (writingOut_.joinable()) {
        writingOut_.request_stop();
        writingOut_.join();
    }
}

void PageFile::Fail(const QString& reason) const
{
    throw CannotCreateFile(fileName_, reason);
}

void PageFile::write(std::string_view bytes)
{
    while (!bytes.empty()) {
        const qint64 written = temporary_.write(bytes.data(), qint64(bytes.size()));
        if (written <= 0)
            Fail(temporary_.errorString());
        bytes.remove_prefix(size_t(written));
    }
}

void PageFile::commit()
{
    StopWritingOut();
    const QByteArray page = QFile::encodeName(fileName_);
    // The page being replaced stays open across the rename, so the rename does not wait while
    // the file system lets go of it, which for a large page whose writes are still on their way
    // takes long with next to no work for the processor. It is let go on a thread.
    const int replaced = Platform::HoldOpen(page);
    // Renamed while still open, so that its mark keeps other compares off it to the end. The page
    // is replaced in one step, which QFile::rename refuses to do.
    const int renameError = Platform::ReplaceFile(QFile::encodeName(temporary_.fileName()), page);
    committed_ = renameError == 0;
    temporary_.close();
    if (replaced >= 0)
        LetGo(replaced);
    if (!committed_)
        Fail(QString::fromStdString(std::generic_category().message(renameError)));
}

void PageFile::LetGo(int replaced)
{
    // One at a time: the next page, or the end of the program, waits for the last one.
    static std::jthread lettingGo;
    lettingGo = std::jthread([replaced] { Platform::Close(replaced); });
}
