// The comparison page as the tests read it: its lines, split at CR LF.
#pragma once

#include <QByteArray>
#include <gtest/gtest.h>
#include <string>
#include <string_view>
#include <vector>

// Every line of the page ends in CR LF, the last one too; a lone CR or LF stays inside its line.
inline std::vector<std::string> PageLines(const QByteArray& page)
{
    std::vector<std::string> lines;
    EXPECT_TRUE(page.endsWith("\r\n"));
    std::string_view rest(page.constData(), size_t(page.size()));
    for (size_t end; (end = rest.find("\r\n")) != std::string_view::npos; rest.remove_prefix(end + 2))
        lines.emplace_back(rest.substr(0, end));
    return lines;
}
