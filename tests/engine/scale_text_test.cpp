/*
 * Checks how TAB-separated scale text becomes patches, first line by line, then for whole texts
 * with comments and mixed line ends, and last for text delivered in blocks. The first two groups
 * compare with values written out by hand. The block test instead takes the result of
 * ParseScaleText as its reference for ParseScaleBlocks, so it shows that the two agree, and relies
 * on the earlier tests for what is right.
 */
#include "scale_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "../common/pinned_threads.h"
#include "case_names.h"

using namespace std::string_view_literals;

namespace {

struct EntryCase {
    // A view made from a plain literal ends at the first NUL, so lines with an embedded NUL are
    // tested further down with the sv suffix instead.
    std::string_view line;
    std::string name;
    float L, a, b;
};

// The rows fit one rule: after the name, L and then a are taken only while a TAB follows them, and
// b gets all that remains. So "82" alone lands in b, "82, -1.5" fills L and b, and with a fourth
// number the rest is "12 TAB 7", which is no number and gives 0.
const EntryCase kEntryCases[] = {
    {"Ivory\t82\t-1,5\t12.25", "Ivory", 82, -1.5f, 12.25f},
    {"Ivory\t\t82\t-1.5\t12", "Ivory", 82, -1.5f, 12},
    {"Ivory \t 82 \t -1.5 \t 12", "Ivory", 82, -1.5f, 12},
    {"Light Ivory 2\t82\t-1.5\t12", "Light Ivory 2", 82, -1.5f, 12},
    {"Ivory\t82", "Ivory", 0, 0, 82},
    {"Ivory\t82\t-1.5", "Ivory", 82, 0, -1.5f},
    {"Ivory\t82\t-1.5\t12\t7", "Ivory", 82, -1.5f, 0},
    {"Ivory\t82\t-1.5\t12 // measured", "Ivory", 82, -1.5f, 0},
    {"Ivory 82 -1.5 12", "", 0, 0, 0},
    {"A\t1", "A", 0, 0, 1},
    // An empty name loses its TAB to trimming, so the fields shift left.
    {"\t82\t-1.5\t12", "82", -1.5f, 0, 12},
    {"  Ivory\t82\t-1.5\t12\r", "Ivory", 82, -1.5f, 12},
    {"\" Ivory \"\t82\t-1.5\t12", " Ivory ", 82, -1.5f, 12},
    {"Iv\"o\"ry\t\"82\"\t-1.5\t12", "Ivory", 0, -1.5f, 12},
    {"Ivory\xC2\xA0\t82\t-1.5\t12", "Ivory\xC2\xA0", 82, -1.5f, 12},
    {"\xEF\xBB\xBFIvory\t82\t-1.5\t12", "\xEF\xBB\xBFIvory", 82, -1.5f, 12},
    // A byte-order mark hides the comment; with TABs the fields read as usual.
    {"\xEF\xBB\xBF// Ivory scale", "", 0, 0, 0},
    {"\xEF\xBB\xBF// Ivory\t82\t-1.5\t12", "\xEF\xBB\xBF// Ivory", 82, -1.5f, 12},
};

class EntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryTest, ReadsNameAndNumbers)
{
    const auto& row = GetParam();
    PatchTable table;
    ParseScaleText(row.line, table);
    // Even a line without a TAB must give one patch, with an empty name and zeros. Asserting the
    // count first keeps Patch(0) from raising an index error on an empty table.
    ASSERT_EQ(table.Count(), 1);
    const FPatch& patch = table.Patch(0);
    EXPECT_EQ(patch.Name, row.name);
    EXPECT_EQ(patch.L, row.L);
    EXPECT_EQ(patch.a, row.a);
    EXPECT_EQ(patch.b, row.b);
}

INSTANTIATE_TEST_SUITE_P(Lines, EntryTest, ::testing::ValuesIn(kEntryCases),
                         NamedBy([](const EntryCase& row) { return row.line; }));

class ScaleFileTest : public ::testing::Test {
protected:
    // Name and b of every patch, in table order; b carries the entry's position in the text.
    std::vector<std::pair<std::string, float>> Parse(std::string_view bytes)
    {
        ParseScaleText(bytes, table);
        std::vector<std::pair<std::string, float>> entries;
        for (int32_t i = 0; i < table.Count(); ++i) {
            // Checked in passing for each text: skipped lines must leave no gap in the numbering.
            EXPECT_EQ(table.Patch(i).Index, i);
            entries.emplace_back(table.Patch(i).Name, table.Patch(i).b);
        }
        return entries;
    }

    // GoogleTest builds a new fixture object for each test, so this table starts out empty every
    // time.
    PatchTable table;
};

TEST_F(ScaleFileTest, CommentsAndShortLinesTakeNoPosition)
{
    const auto bytes = "// scale\n"
                       "   // indented\n"
                       "\t// by a TAB\n"
                       "//\n"
                       "AB\n"
                       " x \n"
                       "\n"
                       "A\t1\n"
                       "B\t2 // not a comment here\n"
                       "C\t3\n"sv;
    // "AB" is skipped while the three characters of "A TAB 1" are an entry. " x " also has three
    // characters but is skipped, so the length counts after trimming. B stays an entry, yet its
    // trailing comment makes the number unreadable, hence 0.
    const std::vector<std::pair<std::string, float>> expected = {{"A", 1}, {"B", 0}, {"C", 3}};
    EXPECT_EQ(Parse(bytes), expected);
}

TEST_F(ScaleFileTest, MixedLineEndsKeepFileOrder)
{
    // A lone CR, a lone LF and CR LF each end a line, the empty line adds nothing, and D is read
    // although no line end follows it.
    const auto bytes = "A\t1\rB\t2\nC\t3\r\n\r\nD\t4"sv;
    const std::vector<std::pair<std::string, float>> expected = {
        {"A", 1}, {"B", 2}, {"C", 3}, {"D", 4}};
    EXPECT_EQ(Parse(bytes), expected);
}

TEST_F(ScaleFileTest, NulEndsTheText)
{
    // The sv suffix keeps the full length, so the parser is handed the bytes after the NUL as
    // well. B must still count, as the NUL ends its line, while C must not appear.
    const auto bytes = "A\t1\nB\t2\0C\t3\n"sv;
    const std::vector<std::pair<std::string, float>> expected = {{"A", 1}, {"B", 2}};
    EXPECT_EQ(Parse(bytes), expected);
}

TEST_F(ScaleFileTest, TextWithoutEntriesAddsNothing)
{
    EXPECT_TRUE(Parse("\r\n// only a comment\r\n  \r\n"sv).empty());
}

// Every block size cuts the text somewhere else: inside CR LF, inside a number, before a NUL,
// and shorter than a line. The patches are those of the whole text each time, on one thread and
// on three, which take the blocks in turn.
TEST(ScaleBlocks, AnyBlockSizeGivesThePatchesOfTheWholeText)
{
    const auto texts = {"// scale\r\nA\t1\t2\t3\r\nB\t4.5\t-6\t7e1\rC\t8\n\nLong name\t9\t10\t11"sv,
                        "A\t1\r\nB\t2\0C\t3\r\n"sv, ""sv};
    for (const char* threads : {"1", "3"}) {
        const PinnedThreads pinned(threads);
        for (const std::string_view text : texts) {
            PatchTable whole;
            ParseScaleText(text, whole);
            // The largest size is one more than the text, so a block can hold all of it with room
            // to spare. For the empty text this still runs once, with size 1.
            for (size_t blockSize = 1; blockSize <= text.size() + 1; ++blockSize) {
                SCOPED_TRACE(testing::Message() << testing::PrintToString(std::string(text)) << " in blocks of "
                                                << blockSize << " on " << threads << " threads");
                // Starts over for each block size, because the reader below advances it by
                // reference. Left at the end of the text, it would make the next parse see no
                // input.
                size_t at = 0;
                // The reader hands out at most `size` bytes and returns how many it copied. Once
                // the text is used up it returns 0 on each further call.
                const auto readBlock = [&](char* buffer, size_t size) {
                    const size_t count = std::min(size, text.size() - at);
                    text.copy(buffer, count, at);
                    at += count;
                    return static_cast<long long>(count);
                };
                PatchTable blocks;
                ParseScaleBlocks(readBlock, blocks, blockSize);
                ASSERT_EQ(blocks.Count(), whole.Count());
                for (int32_t i = 0; i < whole.Count(); ++i) {
                    const FPatch& expected = whole.Patch(i);
                    const FPatch& actual = blocks.Patch(i);
                    // Compares the fields that come from the text, and Index, which would reveal
                    // blocks put together in the wrong order.
                    EXPECT_EQ(std::tie(actual.Name, actual.L, actual.a, actual.b, actual.Index),
                              std::tie(expected.Name, expected.L, expected.a, expected.b, expected.Index));
                }
            }
        }
    }
}

}  // namespace
