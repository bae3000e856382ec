// The name order the window gives the engine: the user's locale, ignoring case.
#include <gtest/gtest.h>

#include <string>

#include "name_order.h"

namespace {

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

TEST(CompareNamesInLocale, IgnoresCaseAndFollowsTheAlphabetNotTheBytes)
{
    const struct {
        std::string left, right;
        int sign;
    } rows[] = {
        {"Grey", "GREY", 0},
        {"apple", "Banana", -1},     // bytes put "B" first
        {"zinc", "Yellow", 1},
        {"Жасмин", "ЖАСМИН", 0},
        {"жасмин", "Ирис", -1},      // bytes put "И" (D0 98) before "ж" (D0 B6)
        {"Apple", "apple pie", -1},
    };
    for (const auto& row : rows)
        EXPECT_EQ(Sign(CompareNamesInLocale(row.left, row.right)), row.sign) << row.left << " / " << row.right;
}

}  // namespace
