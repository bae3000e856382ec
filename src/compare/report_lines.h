// The lines of the comparison page on their way to disk. Lines gather in memory until the page
// file is open; from then on they go out in blocks, so a page of a million rows never sits in
// memory whole.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

class PageFile;

class ReportLines {
public:
    // The memory of the pending bytes is kept for the thread's next lines: fresh memory for
    // every page made a small compare several times slower (docs/performance.md).
    ReportLines();
    ~ReportLines();
    ReportLines(const ReportLines&) = delete;
    ReportLines& operator=(const ReportLines&) = delete;

    // One line from its pieces, copied as bytes and followed by CR LF. Pieces may hold CR LF
    // themselves, to give several lines at once.
    void Add(std::initializer_list<std::string_view> pieces);
    void Add(std::string_view line) { Add({line}); }

    // Room for up to `most` bytes after what has gathered, to write straight into; Commit keeps
    // what was written up to `end` and gives back the rest. Nothing else may touch the lines
    // in between. An `end` outside the room claimed ends the program: the count was wrong and
    // the bytes past the room are no longer the page's.
    char* Claim(size_t most);
    void Commit(const char* end);

    // Sends what has gathered to the page file, and every later line once a block is full.
    // A write that fails raises the page file's FileError out of the call that wrote.
    void StreamTo(PageFile& file);
    void Flush();

private:
    // The bytes gathered are the first used_ of pending_; the rest is room, kept between blocks
    // and grown only when a claim needs more, so no byte is written twice.
    std::string pending_;
    size_t used_ = 0;
    size_t claimed_ = 0;   // where the room of the last Claim begins
    size_t claimEnd_ = 0;  // and where it ends
    PageFile* file_ = nullptr;
};
