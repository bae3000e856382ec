// Quicker routes to four floats that the conversion and the difference take from the C
// library's pow, cos and atan2, with the same float bit for bit.
//
// Each shortcut estimates the double that the plain expression rounds, within a bound worked
// out beside it. When every double within that bound of the estimate rounds to one float (the
// rounding is monotonic, so checking both ends suffices), that float is the plain expression's
// too; otherwise, a few times in a million, the plain expression runs. Overflow and NaN always
// take the plain expression, so its errors stay as they are.
#pragma once

// ToFloat(1.055·v^(1/2.4) − 0.055), the power segment of the sRGB curve, for v > 0.0031308.
float SrgbPowerSegment(double v);
float SrgbPowerSegmentPlain(double v);

// ToFloat(t³) as pow(t, 3) gives it, for t > 0.
float CubeToFloat(double t);
float CubeToFloatPlain(double t);

// T of CIEDE2000 (Sharma et al. 2005, Eq. 14) for the mean hue h̄' in degrees:
//   T = 1 − 0.17·cos(h̄' − 30°) + 0.24·cos(2h̄') + 0.32·cos(3h̄' + 6°) − 0.20·cos(4h̄' − 63°)
float HueWeighting(float meanHue);
float HueWeightingPlain(float meanHue);

// ToFloat(atan2(y, x)·180/π): the hue angle of CIEDE2000 (Eq. 6) in degrees, in [−180, 180].
float HueDegrees(float y, float x);
float HueDegreesPlain(float y, float x);
