#include "file_names.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "utf8_text.h"

namespace {

constexpr char16_t EscapeBase = 0xDC00;

bool IsEscapedByte(QChar c)
{
    return c.unicode() >= EscapeBase + 0x80 && c.unicode() <= EscapeBase + 0xFF;
}

}  // namespace

QString FileNameText(const QByteArray& bytes)
{
    const std::string_view view(bytes.constData(), size_t(bytes.size()));
    QString text;
    for (size_t i = 0; i < view.size();) {
        if (const size_t length = Utf8SequenceLength(view, i)) {
            text += QString::fromUtf8(view.data() + i, qsizetype(length));
            i += length;
        } else {
            text += QChar(char16_t(EscapeBase + static_cast<unsigned char>(view[i])));
            ++i;
        }
    }
    return text;
}

QByteArray FileNameBytes(const QString& text)
{
    QByteArray bytes;
    qsizetype runStart = 0;  // the characters since the last escaped byte
    for (qsizetype i = 0; i <= text.size(); ++i) {
        // A low surrogate after a high one is half of a character, not an escaped byte.
        const bool escaped = i < text.size() && IsEscapedByte(text[i]) && (i == 0 || !text[i - 1].isHighSurrogate());
        if (i < text.size() && !escaped)
            continue;
        bytes += QStringView(text).sliced(runStart, i - runStart).toUtf8();
        if (escaped)
            bytes += char(text[i].unicode() - EscapeBase);
        runStart = i + 1;
    }
    return bytes;
}

bool OpenRegularFile(QFile& file, const QString& path)
{
    const QByteArray bytes = FileNameBytes(path);
    struct stat status {};
    // Looked at before it is opened, since opening a device can already do something; checked
    // again once open, in case the name changed hands in between. The open does not wait, so
    // that a pipe put there meanwhile cannot block; for a regular file the flag changes nothing.
    if (::stat(bytes.constData(), &status) != 0 || !S_ISREG(status.st_mode))
        return false;
    const int handle = ::open(bytes.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (handle < 0)
        return false;
    if (::fstat(handle, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(handle);
        return false;
    }
    return file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}
