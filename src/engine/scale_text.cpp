// The text of a scale file: one entry per line, name, L*, a* and b* separated by TABs.
#include "scale_text.h"

#include <algorithm>
#include <climits>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "all_cores.h"
#include "number_text.h"
#include "text_lines.h"

namespace {

// An entry's fields as its line gives them, waiting for their patch.
struct EntryFields {
    std::string_view name;  // quotes still in
    float L, a, b;
};

// Cuts the text up to and including the first TAB off the front of `rest` and returns it
// trimmed; the remainder is trimmed too, so TABs and blanks around a TAB make one separator.
// Without a TAB the field is empty and `rest` keeps everything.
std::string_view TakeField(std::string_view& rest)
{
    const size_t tab = rest.find('\t');
    if (tab == std::string_view::npos)
        return {};
    const auto field = TrimControl(rest.substr(0, tab + 1));
    rest = TrimControl(rest.substr(tab + 1));
    return field;
}

// The fields of a trimmed entry line. The b text is all that follows the third TAB, so a fourth
// field leaves b unreadable, hence 0.
EntryFields ReadEntry(std::string_view entry)
{
    std::string_view rest = entry;
    const auto name = TakeField(rest);
    const auto L = TakeField(rest);
    const auto a = TakeField(rest);
    const auto b = rest;
    return {name, ReadNumberText(L), ReadNumberText(a), ReadNumberText(b)};
}

void ReadEntries(std::string_view text, std::vector<EntryFields>& entries)
{
    entries.clear();
    ForEachLine(text, [&](std::string_view line) {
        const auto entry = TrimControl(line);
        // Two bytes or fewer hold no entry; this covers empty lines and a lone "//".
        if (entry.size() <= 2 || entry.starts_with("//"))
            return;
        entries.push_back(ReadEntry(entry));
    });
}

void Fill(FPatch& patch, const EntryFields& fields)
{
    // Quotes go, whatever they enclose; the name is not trimmed again.
    patch.Name.assign(fields.name);
    std::erase(patch.Name, '"');
    patch.L = fields.L;
    patch.a = fields.a;
    patch.b = fields.b;
}

// The text a block at a time, each block but the last ending just after a line end, handed out
// in file order to whichever thread asks. Cutting just after a line end changes no entry: a
// CR LF cut in two only adds an empty line, and empty lines hold no entry.
class TextBlocks {
public:
    TextBlocks(const ReadBlock& readBlock, size_t blockSize) : readBlock_(readBlock), blockSize_(blockSize) {}

    // The next block into `text` and its place in file order; false once the text has ended.
    bool Next(std::string& text, size_t& place)
    {
        const std::scoped_lock lock(mutex_);
        if (ended_)
            return false;
        text.assign(cutOff_);  // into the thread's own buffer, which keeps its memory from block to block
        for (;;) {
            const size_t kept = text.size();  // holds no line end
            text.resize(kept + blockSize_);
            const long long count = readBlock_(text.data() + kept, blockSize_);
            text.resize(kept + size_t(std::max(count, 0LL)));
            const size_t nul = text.find('\0', kept);
            if (count <= 0 || nul != std::string::npos) {
                text.resize(std::min(nul, text.size()));  // a NUL ends the text
                ended_ = true;
                break;
            }
            const size_t lastLineEnd = std::string_view(text).substr(kept).find_last_of("\r\n");
            if (lastLineEnd != std::string_view::npos) {
                cutOff_.assign(text, kept + lastLineEnd + 1);
                text.resize(kept + lastLineEnd + 1);
                break;
            }
            // A line longer than a block: read on.
        }
        place = next_++;
        return true;
    }

    bool Ended()
    {
        const std::scoped_lock lock(mutex_);
        return ended_;
    }

private:
    std::mutex mutex_;
    const ReadBlock& readBlock_;
    const size_t blockSize_;
    std::string cutOff_;  // the line the last block's end cut off
    size_t next_ = 0;
    bool ended_ = false;
};

// The blocks' turns to add their patches to the table, in file order. A block that fails ends
// every turn, so that no thread waits for it, and its error is kept: the first one's.
class Turns {
public:
    // Waits for the turn of the block at `place`; false when a block failed.
    bool WaitFor(size_t place)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return error_ || current_ == place; });
        return !error_;
    }
    void Pass() { Change([&] { ++current_; }); }
    void Fail(const std::exception_ptr& error)
    {
        Change([&] { error_ = error_ ? error_ : error; });
    }
    // Once every thread has ended.
    const std::exception_ptr& Error() const { return error_; }

private:
    void Change(const auto& change)
    {
        {
            const std::scoped_lock lock(mutex_);
            change();
        }
        changed_.notify_all();
    }

    std::mutex mutex_;
    std::condition_variable changed_;
    size_t current_ = 0;
    std::exception_ptr error_;
};

}  // namespace

void ParseScaleText(std::string_view bytes, PatchTable& table)
{
    size_t at = 0;
    ParseScaleBlocks(
        [&](char* buffer, size_t size) {
            const size_t count = bytes.copy(buffer, size, at);
            at += count;
            return static_cast<long long>(count);
        },
        table, ScaleBlockSize, bytes.size());
}

void ParseScaleBlocks(const ReadBlock& readBlock, PatchTable& table, size_t blockSize, size_t textBytes)
{
    // Each thread reads the entries of a block, takes its patches when the blocks before have
    // taken theirs, fills them while the next block's are taken, and goes on with the next block.
    TextBlocks blocks(readBlock, blockSize);
    Turns turns;
    const auto readBlocks = [&](std::string text, size_t place) {
        std::vector<EntryFields> entries;
        std::vector<FPatch*> taken;
        try {
            do {
                ReadEntries(text, entries);
                if (!turns.WaitFor(place))
                    return;
                const int32_t first = table.TakePatches(int32_t(entries.size()), taken);
                turns.Pass();
                for (size_t k = 0; k < entries.size(); ++k) {
                    PatchTable::StartFresh(*taken[k], first + int32_t(k));
                    Fill(*taken[k], entries[k]);
                }
            } while (blocks.Next(text, place));
        } catch (...) {
            turns.Fail(std::current_exception());
        }
    };
    std::string firstBlock;
    size_t firstPlace = 0;
    if (!blocks.Next(firstBlock, firstPlace))
        return;
    // The patches of a text of several blocks are set aside here, as many as the first block's
    // lines promise: their memory then comes from this thread's pool, not from those of helpers
    // that end with the read, where a table made anew for each compare took twice the memory.
    if (!blocks.Ended() && textBytes > firstBlock.size()) {
        const size_t lines = size_t(std::count(firstBlock.begin(), firstBlock.end(), '\n'));
        table.Reserve(int32_t(std::min<size_t>(lines * textBytes / firstBlock.size(), INT32_MAX)));
    }
    {
        // A text of one block is read on this thread alone.
        std::vector<std::jthread> helpers;
        for (size_t k = 1; k < MostShares() && !blocks.Ended(); ++k)
            helpers.emplace_back([&] {
                std::string text;
                size_t place = 0;
                if (blocks.Next(text, place))
                    readBlocks(std::move(text), place);
            });
        readBlocks(std::move(firstBlock), firstPlace);
    }  // the helpers join here
    if (turns.Error())
        std::rethrow_exception(turns.Error());
}
