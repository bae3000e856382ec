// How several cores share the reading of a large CxF3 file.
#pragma once

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string_view>
#include <vector>

// The file past the first Object cut into pieces, each starting just after an Object's end tag
// (if the tag there is one). The calling thread reads on from the front, taking each piece as
// it comes to it; the other cores take pieces from the back, until the two meet.
class CxfPieces {
public:
    CxfPieces(std::string_view bytes, size_t firstEnd, std::string_view endTag, size_t count)
    {
        starts_.push_back(int64_t(firstEnd));
        for (size_t k = 1; k < count; ++k) {
            const size_t tag = bytes.find(endTag, std::max(size_t(starts_.back()), bytes.size() / count * k));
            if (tag == std::string_view::npos)
                break;
            starts_.push_back(int64_t(tag + endTag.size()));
        }
        back_ = starts_.size();
        starts_.push_back(int64_t(bytes.size()));
    }

    // Piece 0 is the calling thread's; the last one ends at the end of the bytes.
    size_t Count() const { return starts_.size() - 1; }
    int64_t Start(size_t k) const { return starts_[k]; }
    int64_t End(size_t k) const { return starts_[k + 1]; }

    // The calling thread, come to the start of piece k, takes it unless another core did.
    bool TakeFront(size_t k)
    {
        const std::scoped_lock lock(mutex_);
        if (k >= back_)
            return false;
        front_ = k + 1;
        return true;
    }
    std::optional<size_t> TakeBack()
    {
        const std::scoped_lock lock(mutex_);
        if (back_ <= front_)
            return std::nullopt;
        return --back_;
    }

private:
    std::vector<int64_t> starts_;
    std::mutex mutex_;
    size_t front_ = 1;  // pieces before it are the calling thread's
    size_t back_ = 0;  // pieces from it on are other cores'
};
