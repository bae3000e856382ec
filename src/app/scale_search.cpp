// The scale search: a look into the folder Data of the current working directory.
#include "scale_search.h"

#include <dirent.h>
#include <algorithm>
#include <iterator>
#include <string_view>
#include <sys/stat.h>

#include "file_names.h"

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
    DIR* folder = ::opendir(FileNameBytes(ScaleFolder).constData());
    if (!folder)
        return names;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name(entry->d_name);
        struct stat status {};
        // A regular file or a link to one; folders, broken links, pipes and devices stay out.
        if (IsScaleFileName(name) && ::fstatat(::dirfd(folder), entry->d_name, &status, 0) == 0 &&
            S_ISREG(status.st_mode))
            names << FileNameText(QByteArray(name.data(), qsizetype(name.size())));
    }
    ::closedir(folder);
    return names;
}

QString ScalePath(const QString& name)
{
    return ScaleFolder + QLatin1Char('/') + name;
}
