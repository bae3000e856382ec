// Rounding points of the engine. Every value the algorithms name is rounded to float when it is
// formed; that store is where the arithmetic leaves the float range, so that is where we raise.
#pragma once

#include <cmath>

#include "Unitpatches.h"

inline const char* const FloatOverflowMessage = "Floating point overflow";
inline const char* const FloatDivideByZeroMessage = "Floating point division by zero";
inline const char* const FloatInvalidMessage = "Invalid floating point operation";

// A wider intermediate stored as a float: overflow or NaN raises FloatError, underflow and
// inexact results pass silently.
inline float ToFloat(double value)
{
    const float stored = static_cast<float>(value);
    if (std::isinf(stored)) [[unlikely]]
        throw FloatError(FloatOverflowMessage);
    if (std::isnan(stored)) [[unlikely]]
        throw FloatError(FloatInvalidMessage);
    return stored;
}
