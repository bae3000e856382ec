#include "report_lines.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "page_file.h"

namespace {

// The size of the blocks handed to the file system (docs/performance.md).
constexpr size_t BlockSize = 2 * 1024 * 1024;

thread_local std::string spareBytes;  // the room of the thread's last lines

}  // namespace

ReportLines::ReportLines() : pending_(std::move(spareBytes)) {}

ReportLines::~ReportLines()
{
    // Only the room of ordinary rows: a name of megabytes must not stay in memory for good.
    if (pending_.capacity() <= 4 * BlockSize)
        spareBytes = std::move(pending_);
}

void ReportLines::Add(std::initializer_list<std::string_view> pieces)
{
    size_t size = 2;  // CR LF
    for (const std::string_view piece : pieces)
        size += piece.size();
    char* out = Claim(size);
    for (const std::string_view piece : pieces)
        out = std::copy(piece.begin(), piece.end(), out);
    *out++ = '\r';
    *out++ = '\n';
    Commit(out);
}

char* ReportLines::Claim(size_t most)
{
    claimed_ = used_;
    claimEnd_ = used_ + most;
    if (claimEnd_ > pending_.size())
        pending_.resize(std::max(claimEnd_, 2 * pending_.size()));
    return pending_.data() + claimed_;
}

void ReportLines::Commit(const char* end)
{
    if (end < pending_.data() + claimed_ || end > pending_.data() + claimEnd_) {
        std::fputs("ReportLines: bytes written outside the room claimed for them\n", stderr);
        std::abort();
    }
    used_ = size_t(end - pending_.data());
    if (file_ && used_ >= BlockSize)
        Flush();
}

void ReportLines::StreamTo(PageFile& file)
{
    file_ = &file;
    Flush();
}

void ReportLines::Flush()
{
    if (!file_)
        return;
    file_->write(std::string_view(pending_.data(), used_));
    used_ = 0;
}
