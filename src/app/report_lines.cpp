#include "report_lines.h"

#include <QIODevice>

namespace {

// Large enough that a row of about 400 bytes rarely costs a system call, small enough to
// stay in cache.
constexpr size_t BlockSize = 64 * 1024;

}  // namespace

void ReportLines::Add(std::initializer_list<std::string_view> pieces)
{
    for (const std::string_view piece : pieces)
        pending_ += piece;
    pending_ += "\r\n";
    if (device_ && pending_.size() >= BlockSize)
        Flush();
}

void ReportLines::StreamTo(QIODevice& device)
{
    device_ = &device;
    Flush();
}

void ReportLines::Flush()
{
    if (!device_)
        return;
    device_->write(pending_.data(), static_cast<qint64>(pending_.size()));
    pending_.clear();
}
