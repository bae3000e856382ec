// Rounding points of the engine. Every value the algorithms name is rounded to float when it is
// formed; that store is where the arithmetic leaves the float range, so that is where we raise.
#pragma once

#include <cmath>
#include <functional>
#include <limits>

#include "Unitpatches.h"
#include "all_cores.h"

// Kept out of line and marked cold, so the check at each rounding point stays one compare and
// one branch that is never taken.
[[noreturn, gnu::cold, gnu::noinline]] inline void RaiseFloatError(float stored)
{
    throw FloatError(std::isnan(stored) ? FloatInvalidMessage : FloatOverflowMessage);
}

// A wider intermediate stored as a float: overflow or NaN raises FloatError, underflow and
// inexact results pass silently.
inline float ToFloat(double value)
{
    const float stored = static_cast<float>(value);
    if (!(std::fabs(stored) <= std::numeric_limits<float>::max())) [[unlikely]]
        RaiseFloatError(stored);
    return stored;
}

// L*, a* and b* of at most this magnitude keep every intermediate of the conversion to sRGB and
// of CIEDE2000 below about 10^31, far inside the float range (chroma 1.5·10^4 at most, its
// seventh power 2·10^30), so they cannot raise a FloatError. Passes over such patches may run
// in any order; one with an absurd value must stop where a pass in file order stops.
constexpr float OrdinaryLabLimit = 1e4f;

inline bool IsOrdinaryLab(float L, float a, float b)
{
    // Written so that NaN is not ordinary.
    return std::fabs(L) <= OrdinaryLabLimit && std::fabs(a) <= OrdinaryLabLimit && std::fabs(b) <= OrdinaryLabLimit;
}

// Whether the patches at positions begin .. end-1 are all ordinary.
inline bool AllOrdinaryLab(const PatchList& patches, size_t begin, size_t end)
{
    for (size_t k = begin; k < end; ++k)
        if (!IsOrdinaryLab(patches[k]->L, patches[k]->a, patches[k]->b))
            return false;
    return true;
}

// Runs work(begin, end) over all the patches: on all cores when `othersOrdinary` holds (the pass's
// other inputs) and every patch is ordinary, otherwise over all of them in file order on this
// thread, so that an absurd patch stops the pass where a pass in file order stops.
inline void ForEachOrdinaryShare(const PatchList& patches, bool othersOrdinary,
                                 const std::function<void(size_t begin, size_t end)>& work)
{
    const auto ordinary = [&](size_t begin, size_t end) { return AllOrdinaryLab(patches, begin, end); };
    if (!othersOrdinary || !ForEachShareIfAll(patches.size(), FewestPatchesForThreads, ordinary, work))
        work(0, patches.size());
}
