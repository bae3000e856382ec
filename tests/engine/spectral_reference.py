#!/usr/bin/env python3
"""The worked computation behind spectral_test.cpp's table: L*a*b* of a few reflectance spectra
under D50/2° and D65/10°, by CIE 15:2004's summation at 5 nm from 380 to 780 nm, written apart
from the program. It reads colord-data's files with its own small parser, interpolates 10 and
20 nm data to 5 nm by Sprague (CIE 15:2004 §7.2.1.1, with the end extrapolation of its Table 7.2)
and repeats the end values beyond the measured range. Run it to print the table's rows."""
import math
import re
import sys

COLORD = sys.argv[1] if len(sys.argv) > 1 else "/usr/share/colord"


def read_cgats(path):
    text = open(path).read()
    start = float(re.search(r"SPECTRAL_START_NM\s+(\S+)", text).group(1))
    end = float(re.search(r"SPECTRAL_END_NM\s+(\S+)", text).group(1))
    bands = int(re.search(r"SPECTRAL_BANDS\s+(\S+)", text).group(1))
    data = text.split("BEGIN_DATA\n")[1].split("END_DATA")[0]
    step = (end - start) / (bands - 1)
    rows = [[float(v) for v in line.split()] for line in data.splitlines() if line.strip()]
    return [{round(start + i * step): row[i] for i in range(bands)} for row in rows]


WAVELENGTHS = list(range(380, 781, 5))


def sprague_to_5nm(first, step, values):
    n = len(values)
    ends = [[884, -1960, 3033, -2648, 1080, -180], [508, -540, 488, -367, 144, -24],
            [-24, 144, -367, 488, -540, 508], [-180, 1080, -2648, 3033, -1960, 884]]
    head, tail = values[:6], values[n - 6:]
    p = ([sum(c * v for c, v in zip(ends[0], head)) / 209, sum(c * v for c, v in zip(ends[1], head)) / 209]
         + list(values)
         + [sum(c * v for c, v in zip(ends[2], tail)) / 209, sum(c * v for c, v in zip(ends[3], tail)) / 209])
    last = first + step * (n - 1)
    result = {}
    for nm in WAVELENGTHS:
        if nm <= first:
            result[nm] = values[0]
        elif nm >= last:
            result[nm] = values[-1]
        else:
            i, x = divmod((nm - first) / step, 1)
            k = int(i) + 2
            m2, m1, p0, p1, p2, p3 = p[k - 2:k + 4]
            a = [p0,
                 (2 * m2 - 16 * m1 + 16 * p1 - 2 * p2) / 24,
                 (-m2 + 16 * m1 - 30 * p0 + 16 * p1 - p2) / 24,
                 (-9 * m2 + 39 * m1 - 70 * p0 + 66 * p1 - 33 * p2 + 7 * p3) / 24,
                 (13 * m2 - 64 * m1 + 126 * p0 - 124 * p1 + 61 * p2 - 12 * p3) / 24,
                 (-5 * m2 + 25 * m1 - 50 * p0 + 50 * p1 - 25 * p2 + 5 * p3) / 24]
            result[nm] = sum(a[e] * x ** e for e in range(6))
    return result


def lab(first, step, values, illuminant, observer):
    cmf = read_cgats(f"{COLORD}/cmf/{observer}-XYZ.cmf")
    power = read_cgats(f"{COLORD}/illuminant/CIE-{illuminant}.sp")[0]
    r = sprague_to_5nm(first, step, values)
    k = 100 / sum(power[w] * cmf[1][w] for w in WAVELENGTHS)
    xyz = [k * sum(power[w] * cmf[c][w] * r[w] for w in WAVELENGTHS) for c in range(3)]
    white = [k * sum(power[w] * cmf[c][w] for w in WAVELENGTHS) for c in range(3)]

    def f(t):
        return t ** (1 / 3) if t > 216 / 24389 else (24389 / 27 * t + 16) / 116

    fx, fy, fz = (f(xyz[c] / white[c]) for c in range(3))
    return 116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)


def logistic(nm, middle, width):
    return 1 / (1 + math.exp(-(nm - middle) / width))


AT_10 = list(range(380, 731, 10))
AT_20 = list(range(400, 701, 20))
SPECTRA = [
    ("PerfectWhite", 380, 10, [1.0 for _ in AT_10]),
    ("Grey", 380, 10, [0.18 + 0.0002 * (nm - 380) for nm in AT_10]),
    ("Red", 380, 10, [0.04 + 0.86 * logistic(nm, 600, 12) for nm in AT_10]),
    ("Green", 380, 10, [0.05 + 0.65 * math.exp(-((nm - 530) / 40) ** 2) for nm in AT_10]),
    ("Blue", 380, 10, [0.06 + 0.78 * logistic(-nm, -480, 15) for nm in AT_10]),
    ("OrangeAt20nm", 400, 20, [0.06, 0.06, 0.05, 0.05, 0.06, 0.07, 0.10, 0.18, 0.35, 0.55, 0.68, 0.74, 0.77, 0.78,
                               0.79, 0.79]),
]

for name, first, step, values in SPECTRA:
    values = [round(v, 4) for v in values]
    d50 = lab(first, step, values, "D50", "CIE1931-2deg")
    d65 = lab(first, step, values, "D65", "CIE1964-10deg")
    numbers = lambda xs: ", ".join(f"{x:.4f}" for x in xs)
    print(f'    {{"{name}", {{{first}, {step}, {len(values)}}},\n     {{{numbers(values)}}},\n'
          f'     {{{numbers(d50)}}}, {{{numbers(d65)}}}}},')
