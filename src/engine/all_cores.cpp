#include "all_cores.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <semaphore>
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
    const size_t threads = pinned > 0 ? pinned : (count < alone ? 1 : std::thread::hardware_concurrency());
    return std::clamp<size_t>(threads, 1, std::max<size_t>(count, 1));
}

void ForEachShare(size_t count, size_t alone, const std::function<void(size_t begin, size_t end)>& work)
{
    const size_t shares = SharesFor(count, alone);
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

void PipelineSteps(size_t steps, bool threaded, const std::function<void(size_t step)>& produce,
                   const std::function<void(size_t step)>& consume)
{
    if (!threaded) {
        for (size_t k = 0; k < steps; ++k) {
            produce(k);
            consume(k);
        }
        return;
    }
    std::counting_semaphore<2> free(2);  // buffers ready to take a produced step
    std::counting_semaphore<2> ready(0);  // steps produced and not yet consumed
    std::atomic<bool> stopped = false;
    std::atomic<size_t> failedStep = steps;  // the step produce threw at, if any
    std::exception_ptr produceError;        // what it threw, read after the join
    std::exception_ptr consumeError;
    {
        std::jthread producer([&] {
            for (size_t k = 0; k < steps; ++k) {
                free.acquire();
                if (stopped)
                    return;
                try {
                    produce(k);
                } catch (...) {
                    produceError = std::current_exception();
                    failedStep = k;
                    ready.release();
                    return;
                }
                ready.release();
            }
        });
        for (size_t k = 0; k < steps; ++k) {
            ready.acquire();
            if (k == failedStep)
                break;
            try {
                consume(k);
            } catch (...) {
                consumeError = std::current_exception();
                stopped = true;
                free.release();  // wakes the producer if it waits, so that it sees the stop
                break;
            }
            free.release();
        }
    }  // the producer joins here
    if (consumeError)
        std::rethrow_exception(consumeError);
    if (produceError)
        std::rethrow_exception(produceError);
}
