// The settings file, edited as lines of bytes. QSettings is no use here: it splits values at
// commas, treats ";" as a comment and "\" as an escape, and rewrites the whole file.
#include "ini_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <algorithm>
#include <optional>
#include <string_view>

#include "file_errors.h"
#include "file_names.h"
#include "text_lines.h"

namespace {

// Where a key's value lies in the file's bytes, or where a missing key or section goes.
struct KeyPlace {
    bool keyFound = false;
    qsizetype valueBegin = 0;  // with the key found: the bytes after its first "="
    qsizetype valueEnd = 0;    // up to the line end
    bool sectionFound = false;
    qsizetype sectionEnd = 0;  // with the section found: just past its last non-blank line
    bool sectionEndsText = false;  // that line is the last one and has no line end
};

bool SameName(std::string_view left, std::string_view right)
{
    return std::ranges::equal(left, right, [](char l, char r) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
        return lower(l) == lower(r);
    });
}

// The name inside "[...]" when the trimmed line is a section header.
bool IsSectionHeader(std::string_view trimmed, std::string_view& name)
{
    if (trimmed.size() < 2 || trimmed.front() != '[' || trimmed.back() != ']')
        return false;
    name = TrimControl(trimmed.substr(1, trimmed.size() - 2));
    return true;
}

// The length of the line end at the start of the text: 2 for CR LF, 1 for CR or LF, else 0.
qsizetype LineEndLength(std::string_view text)
{
    if (text.starts_with("\r\n"))
        return 2;
    return text.starts_with('\r') || text.starts_with('\n') ? 1 : 0;
}

KeyPlace FindKey(std::string_view text, std::string_view section, std::string_view key)
{
    KeyPlace place;
    bool inSection = false;
    // A NUL byte is part of its line: the file is an INI file, not a scale.
    ForEachLineToTheEnd(text, [&](std::string_view line) {
        if (place.keyFound)
            return;
        const qsizetype lineBegin = line.data() - text.data();
        const qsizetype lineEnd = lineBegin + qsizetype(line.size());
        const std::string_view trimmed = TrimControl(line);
        std::string_view header;
        if (IsSectionHeader(trimmed, header)) {
            // Only the first section of the name counts; a later one is left alone.
            inSection = !place.sectionFound && SameName(header, section);
            place.sectionFound = place.sectionFound || inSection;
        }
        if (!inSection || trimmed.empty())
            return;
        const qsizetype lineEndLength = LineEndLength(text.substr(size_t(lineEnd)));
        place.sectionEnd = lineEnd + lineEndLength;
        place.sectionEndsText = lineEndLength == 0;
        const size_t equals = line.find('=');
        if (equals != std::string_view::npos && SameName(TrimControl(line.substr(0, equals)), key)) {
            place.keyFound = true;
            place.valueBegin = lineBegin + qsizetype(equals) + 1;
            place.valueEnd = lineEnd;
        }
    });
    return place;
}

std::string_view View(const QByteArray& bytes)
{
    return std::string_view(bytes.constData(), size_t(bytes.size()));
}

// A UTF-16 file with its byte-order mark is edited as its text in UTF-8 and written back in
// UTF-16; its lines could not be found among its bytes. Any other file is edited as it is.
struct SettingsText {
    QByteArray bytes;
    std::optional<QStringConverter::Encoding> utf16;
};

std::optional<QStringConverter::Encoding> Utf16Encoding(const QByteArray& raw)
{
    if (raw.startsWith("\xFF\xFE"))
        return QStringConverter::Utf16LE;
    if (raw.startsWith("\xFE\xFF"))
        return QStringConverter::Utf16BE;
    return std::nullopt;
}

constexpr qsizetype ByteOrderMarkSize = 2;

QByteArray Encode(const SettingsText& text)
{
    if (!text.utf16)
        return text.bytes;
    QStringEncoder encoder(*text.utf16, QStringConverter::Flag::WriteBom);
    return encoder(QString::fromUtf8(text.bytes));
}

bool HasLineEnd(const QByteArray& bytes)
{
    return bytes.contains('\r') || bytes.contains('\n');
}

// UTF-16 only where the bytes read as UTF-16: they come back unchanged from UTF-8 (an even
// count, no unpaired surrogate) and keep their line ends. An 8-bit file may begin with the
// mark's two bytes ("яю" in Windows-1251): it is edited as the bytes it is, and its CR and LF
// bytes, paired with their neighbours, would read as other characters.
SettingsText Decode(const QByteArray& raw)
{
    if (const auto utf16 = Utf16Encoding(raw)) {
        QStringDecoder decoder(*utf16, QStringConverter::Flag::Stateless);
        SettingsText text{QString(decoder(raw.sliced(ByteOrderMarkSize))).toUtf8(), utf16};
        if (Encode(text) == raw && HasLineEnd(text.bytes) == HasLineEnd(raw))
            return text;
    }
    return SettingsText{raw, std::nullopt};
}

// A value is stored as the bytes it stands for (a scale name may be in any code page). A line
// break in it would end its line and start lines of its own in the file, so CR and LF are left
// out of what is stored.
QByteArray SingleLineValue(const QString& value)
{
    QByteArray bytes = FileNameBytes(value);
    bytes.removeIf([](char c) { return c == '\r' || c == '\n'; });
    return bytes;
}

// The file's bytes; empty when it does not exist, nothing when it exists but cannot be read.
std::optional<QByteArray> ReadFile(const QString& fileName)
{
    QFile file(fileName);
    if (!file.exists())
        return QByteArray();
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    return file.readAll();
}

}  // namespace

IniFile::IniFile(QString fileName) : fileName_(std::move(fileName)) {}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& defaultValue) const
{
    const auto raw = ReadFile(fileName_);
    if (!raw)
        return defaultValue;
    const SettingsText text = Decode(*raw);
    const KeyPlace place = FindKey(View(text.bytes), View(section.toUtf8()), View(key.toUtf8()));
    if (!place.keyFound)
        return defaultValue;
    return FileNameText(text.bytes.sliced(place.valueBegin, place.valueEnd - place.valueBegin));
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value)
{
    // A file we cannot read would be replaced by one holding only our key.
    const auto raw = ReadFile(fileName_);
    if (!raw)
        throw UnableToWrite(fileName_);
    SettingsText decoded = Decode(*raw);
    QByteArray& text = decoded.bytes;
    const QByteArray sectionName = section.toUtf8();
    const QByteArray keyName = key.toUtf8();
    const QByteArray valueBytes = SingleLineValue(value);
    const KeyPlace place = FindKey(View(text), View(sectionName), View(keyName));
    // New lines follow the line ends the file already uses.
    const QByteArray lineEnd = text.contains("\r\n") ? "\r\n" : "\n";
    const QByteArray keyLine = keyName + '=' + valueBytes;
    if (place.keyFound) {
        text.replace(place.valueBegin, place.valueEnd - place.valueBegin, valueBytes);
    } else if (place.sectionFound) {
        text.insert(place.sectionEnd, place.sectionEndsText ? lineEnd + keyLine : keyLine + lineEnd);
    } else {
        if (!text.isEmpty() && !text.endsWith('\n') && !text.endsWith('\r'))
            text += lineEnd;
        text += '[' + sectionName + ']' + lineEnd + keyLine + lineEnd;
    }

    // The old file is replaced only by a complete new one, so a failed write loses nothing.
    const QByteArray bytes = Encode(decoded);
    QSaveFile file(fileName_);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UnableToWrite(fileName_);
}
