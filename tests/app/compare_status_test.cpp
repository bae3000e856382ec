// The status line's text for each outcome of a compare.
#include <gtest/gtest.h>

#include "compare_status.h"
#include "qstring_printer.h"

namespace {

const QString Page = QStringLiteral("/home/user/work/Sample.html");

struct StatusCase {
    const char* label;
    CompareSummary summary;
    const char* separator;
    const char* expected;
};

const StatusCase kStatusCases[] = {
    {"two references",
     {ComparedReference{"Orange yellow", 10.4537f}, ComparedReference{"Yellow", 13.906f}, Page, true},
     ",",
     "Ближайший: Orange yellow, ΔE 10,45 · второй: Yellow, ΔE 13,91\nСтраница: /home/user/work/Sample.html"},
    {"point separator",
     {ComparedReference{"Orange yellow", 10.4537f}, ComparedReference{"Yellow", 13.906f}, Page, true},
     ".",
     "Ближайший: Orange yellow, ΔE 10.45 · второй: Yellow, ΔE 13.91\nСтраница: /home/user/work/Sample.html"},
    {"one reference",
     {ComparedReference{"Twin", 0.0f}, std::nullopt, Page, true},
     ".",
     "Ближайший: Twin, ΔE 0.00\nСтраница: /home/user/work/Sample.html"},
    {"no references",
     {std::nullopt, std::nullopt, Page, true},
     ".",
     "В шкале нет ни одного цвета\nСтраница: /home/user/work/Sample.html"},
    {"no viewer",
     {ComparedReference{"Серый", 2.5f}, std::nullopt, Page, false},
     ",",
     "Ближайший: Серый, ΔE 2,50\nСтраница записана, но не открылась, откройте её сами: /home/user/work/Sample.html"},
    {"library entries skipped",
     {ComparedReference{"Twin", 0.0f}, std::nullopt, Page, true, 3},
     ".",
     "Ближайший: Twin, ΔE 0.00\nСтраница: /home/user/work/Sample.html\n"
     "Пропущено цветов без L*a*b* и sRGB (CMYK, только спектр): 3"},
};

class CompareStatusTest : public ::testing::TestWithParam<StatusCase> {};

TEST_P(CompareStatusTest, NamesTheClosestAndSaysWhereThePageIs)
{
    const StatusCase& c = GetParam();
    EXPECT_EQ(CompareStatusText(c.summary, c.separator), QString::fromUtf8(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, CompareStatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) {
                             std::string name = info.param.label;
                             std::replace(name.begin(), name.end(), ' ', '_');
                             return name;
                         });

}  // namespace
