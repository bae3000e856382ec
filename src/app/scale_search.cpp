// The scale search: a look into the folder Data of the current working directory.
#include "scale_search.h"

#include <algorithm>
#include <iterator>
#include <string_view>

#include "file_names.h"
#include "platform.h"
#include "text_lines.h"

namespace {

const QString ScaleFolder = QStringLiteral("Data");

bool StartsWithIgnoringCase(std::string_view text, std::string_view start)
{
    return text.size() >= start.size() && SameIgnoringCase(text.substr(0, start.size()), start);
}

bool EndsWithIgnoringCase(std::string_view text, std::string_view end)
{
    return text.size() >= end.size() && StartsWithIgnoringCase(text.substr(text.size() - end.size()), end);
}

// scale_*.txt, or a colour library a user copied in under its own name, in any letter case. A
// hidden file, whose name starts with a full stop, is not listed.
bool IsScaleFileName(std::string_view name)
{
    constexpr std::string_view prefix = "scale_";
    constexpr std::string_view suffix = ".txt";
    constexpr std::string_view librarySuffixes[] = {".ase", ".cxf", ".icc", ".icm", ".gpl"};
    if (name.starts_with('.'))
        return false;
    return (name.size() >= prefix.size() + suffix.size() && StartsWithIgnoringCase(name, prefix) && EndsWithIgnoringCase(name, suffix)) ||
           std::any_of(std::begin(librarySuffixes), std::end(librarySuffixes),
                       [name](std::string_view librarySuffix) { return EndsWithIgnoringCase(name, librarySuffix); });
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
