#include "file_names.h"

#include "platform.h"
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
    const int handle = Platform::OpenRegularFile(FileNameBytes(path));
    return handle >= 0 && file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle);
}
