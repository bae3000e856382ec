// The scale search: a look into the folder Data of the current working directory.
#include "scale_search.h"

#include <string_view>

#include "file_names.h"
#include "platform.h"

namespace {

const QString ScaleFolder = QStringLiteral("Data");

bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    if (text.size() < start.size())
        return false;
    for (size_t i = 0; i < start.size(); ++i) {
        const char c = text[i];
        if ((c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c) != start[i])
            return false;
    }
    return true;
}

// scale_*.txt in any letter case. Such a name never starts with a full stop, so no hidden file
// matches.
bool IsScaleFileName(std::string_view name)
{
    constexpr std::string_view prefix = "scale_";
    constexpr std::string_view suffix = ".txt";
    return name.size() >= prefix.size() + suffix.size() && StartsWithIgnoringCase(name, prefix) &&
           StartsWithIgnoringCase(name.substr(name.size() - suffix.size()), suffix);
}

}  // namespace

// The folder is read as bytes: Qt's listing decodes names as UTF-8, and a name in another code
// page then no longer names its file and drops out.
QStringList FindScaleFiles()
{
    QStringList names;
    for (const QByteArray& name : Platform::RegularFileNames(FileNameBytes(ScaleFolder), IsScaleFileName))
        names << FileNameText(name);
    return names;
}

QString ScalePath(const QString& name)
{
    return ScaleFolder + QLatin1Char('/') + name;
}
