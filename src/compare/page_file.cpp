#include "page_file.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <optional>
#include <system_error>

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
    // The page about to be replaced need not stay in memory: its cached bytes leave now rather
    // than at the rename, and the new page's bytes take the memory they free. Where the host of a
    // virtual machine takes back guest memory left free, as here, writing a large page into
    // memory fresh from the host costs more than the colour work (docs/performance.md).
    if (replacing)
        Platform::DropCachedBytes(page);

    // A random suffix, and a few tries, against the temporary file of another compare.
    constexpr int Attempts = 8;
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        temporary_.setFileName(TemporaryName(fileName_, QRandomGenerator::global()->generate()));
        // Unbuffered: the lines come in blocks already, and every write then meets its check.
        if (!temporary_.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            continue;
        // The lock marks the file as in use until it is closed; a killed compare loses it.
        Platform::MarkInUse(temporary_.handle());
        if (!replacing || Platform::SetPermissions(temporary_.handle(), *permissions))
            return true;
        temporary_.remove();
        break;
    }
    temporary_.setFileName(QString());
    return false;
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
    // Renamed while still open, so that its mark keeps other compares off it to the end. The page
    // is replaced in one step, which QFile::rename refuses to do.
    const int renameError = Platform::ReplaceFile(QFile::encodeName(temporary_.fileName()), QFile::encodeName(fileName_));
    committed_ = renameError == 0;
    temporary_.close();
    if (!committed_)
        Fail(QString::fromStdString(std::generic_category().message(renameError)));
}
