// Scales whose compare must come out the same on one thread and on several: ties and crowded
// differences (where the rank sort's steps decide), odd lines, and absurd values that stop the
// compare (the first in file order must be the one reported).
#pragma once

#include <string>
#include <vector>

struct ThreadScale {
    const char* name;
    std::string text;
};

// `count` entries in CR LF lines, a comment every hundred; entry k reads as `line(k)`, or as
// the generated line when that gives an empty text.
template <typename Line>
std::string ScaleOf(int count, const Line& line)
{
    std::string text;
    for (int k = 0; k < count; ++k) {
        if (k % 100 == 0)
            text += "// block " + std::to_string(k / 100) + "\r\n";
        std::string entry = line(k);
        if (entry.empty()) {
            // Differences to 82, 11, 41 that crowd within hundredths, with exact repeats.
            const int step = k % 37;
            entry = "Ref \"" + std::to_string(k) + "\" <&>\t" + std::to_string(60 + step * 0.003) + "\t" +
                    std::to_string(10 + (k % 5) * 0.002) + "\t40";
        }
        text += entry + "\r\n";
    }
    return text;
}

inline std::vector<ThreadScale> ThreadScales()
{
    const auto plain = [](int) { return std::string(); };
    const auto at = [](std::vector<std::pair<int, std::string>> lines) {
        return [lines](int k) {
            for (const auto& [where, line] : lines)
                if (where == k)
                    return line;
            return std::string();
        };
    };
    return {
        {"empty", ""},
        {"one entry", "Only\t50\t0\t0"},
        {"crowded ties", ScaleOf(5000, plain)},
        {"more rows than a batch of the page", ScaleOf(40000, plain)},
        // The page is then written while the ranks are found.
        {"closest two clear of the crowd",
         ScaleOf(40000, at({{30000, "Second\t82\t11\t43"}, {20, "Closest\t82\t11\t41.5"}}))},
        {"closest two within a hair", ScaleOf(3000, at({{2000, "Twin\t82\t11\t41.01"}, {1000, "Twin\t82\t11\t41"}}))},
        {"odd lines", ScaleOf(3000, at({{7, "x"}, {8, "\tNoName\t1\t2"}, {9, "A\t1"}, {10, "B\t1\t2\t3\t4"},
                                        {11, "  // indented comment"}, {12, "C 1 2 3"}}))},
        {"two absurd conversions", ScaleOf(3000, at({{1200, "Huge\t1e30\t0\t0"}, {2400, "Huger\t1e35\t0\t0"}}))},
        {"absurd difference then absurd conversion",
         ScaleOf(3000, at({{1800, "Wide\t50\t1e6\t1e6"}, {2600, "Huge\t1e30\t0\t0"}}))},
        {"two absurd differences", ScaleOf(3000, at({{900, "Wide\t50\t1e6\t1e6"}, {2900, "Wider\t50\t2e6\t1e6"}}))},
        {"large but sound values", ScaleOf(3000, at({{100, "Far\t50\t2e4\t-3e4"}, {2000, "Dark\t-5e4\t0\t0"}}))},
    };
}
