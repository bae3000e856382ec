#include "all_cores.h"

#include <algorithm>
#include <atomic>
#include <barrier>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <thread>
#include <vector>

namespace {

// COLOUR_THREADS as a count of 1 or more, or 0 when it is not set or not such a number.
size_t PinnedCount()
{
    const char* text = std::getenv("COLOUR_THREADS");
    size_t count = 0;
    if (text && std::from_chars(text, text + std::strlen(text), count).ec != std::errc())
        count = 0;
    return count;
}

}  // namespace

size_t SharesFor(size_t count, size_t alone)
{
    const size_t pinned = PinnedCount();
    // Asked once: the C library reads it from /sys on every call.
    static const size_t hardwareThreads = std::thread::hardware_concurrency();
    const size_t threads = pinned > 0 ? pinned : (count < alone ? 1 : hardwareThreads);
    return std::clamp<size_t>(threads, 1, std::max<size_t>(count, 1));
}

size_t MostShares()
{
    return SharesFor(std::numeric_limits<size_t>::max(), 0);
}

bool CoresToSpare()
{
    return MostShares() > 1;
}

namespace {

void ForEachOfShares(size_t shares, size_t count, const std::function<void(size_t begin, size_t end)>& work)
{
    if (shares == 1) {
        work(0, count);
        return;
    }
    std::vector<std::exception_ptr> errors(shares);
    const auto share = [&](size_t k) {
        try {
            work(count * k / shares, count * (k + 1) / shares);
        } catch (...) {
            errors[k] = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(shares - 1);
        for (size_t k = 1; k < shares; ++k)
            helpers.emplace_back(share, k);
        share(0);
    }  // the helpers join here
    for (const std::exception_ptr& error : errors)
        if (error)
            std::rethrow_exception(error);
}

}  // namespace

void ForEachShare(size_t count, size_t alone, const std::function<void(size_t begin, size_t end)>& work)
{
    ForEachOfShares(SharesFor(count, alone), count, work);
}

bool ForEachShareIfAll(size_t count, size_t alone, const std::function<bool(size_t begin, size_t end)>& check,
                       const std::function<void(size_t begin, size_t end)>& work)
{
    const size_t shares = SharesFor(count, alone);
    std::atomic<bool> allPassed = true;
    std::barrier checked(static_cast<std::ptrdiff_t>(shares));
    ForEachOfShares(shares, count, [&](size_t begin, size_t end) {
        // Every share reaches the barrier, whatever its check does, or the others would wait
        // there for ever.
        bool passed = false;
        std::exception_ptr error;
        try {
            passed = check(begin, end);
        } catch (...) {
            error = std::current_exception();
        }
        if (!passed)
            allPassed = false;
        checked.arrive_and_wait();
        if (error)
            std::rethrow_exception(error);
        if (allPassed)
            work(begin, end);
    });
    return allPassed;
}
