// Work that is independent per item, spread over the machine's cores. Whatever the number of
// cores, the results are the same: each item's work reads and writes that item alone.
#pragma once

#include <cstddef>
#include <functional>

// How many threads a pass of `count` items uses: one below `alone` items, where a thread would
// cost more than it saves, else the machine's hardware threads; never more than the items. The
// environment variable COLOUR_THREADS overrides both, for passes of any size: 1 pins the program
// to the calling thread (the benchmarks' one-core figures), more ask for that many threads on
// any machine (the tests).
size_t SharesFor(size_t count, size_t alone);

// The threads a pass of a great many items uses: the machine's hardware threads, or
// COLOUR_THREADS.
size_t MostShares();

// Whether work may go to a thread beside the calling one: false on a machine of one core, or with
// COLOUR_THREADS=1.
bool CoresToSpare();

// Below this many patches, converting or comparing them on one thread is quicker than starting
// another (docs/performance.md).
constexpr size_t FewestPatchesForThreads = 4000;

// Calls work(begin, end) for SharesFor(count, alone) consecutive shares of [0, count), each on a
// thread of its own (the first on the calling thread), and returns when all have ended. An
// exception in a share is rethrown here once all have ended: the earliest share's, when several
// throw.
void ForEachShare(size_t count, size_t alone, const std::function<void(size_t begin, size_t end)>& work);

// ForEachShare for work that may only start once every share passes check(begin, end): each
// thread checks its share, and when all have passed, works on it. Returns whether all passed;
// when one did not, no work was done. The check thus needs no pass of its own on one thread.
bool ForEachShareIfAll(size_t count, size_t alone, const std::function<bool(size_t begin, size_t end)>& check,
                       const std::function<void(size_t begin, size_t end)>& work);
