// Pins the engine's passes to a number of threads for the life of the object.
#pragma once

#include <cstdlib>

class PinnedThreads {
public:
    explicit PinnedThreads(const char* count) { setenv("COLOUR_THREADS", count, 1); }
    ~PinnedThreads() { unsetenv("COLOUR_THREADS"); }
    PinnedThreads(const PinnedThreads&) = delete;
    PinnedThreads& operator=(const PinnedThreads&) = delete;
};
