// Rounding points of the engine. Every value the algorithms name is rounded to float when it is
// formed; that store is where the arithmetic leaves the float range, so that is where we raise.
#pragma once

#include <cmath>
#include <limits>

#include "Unitpatches.h"

inline const char* const FloatOverflowMessage = "Floating point overflow";
inline const char* const FloatDivideByZeroMessage = "Floating point division by zero";
inline const char* const FloatInvalidMessage = "Invalid floating point operation";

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
