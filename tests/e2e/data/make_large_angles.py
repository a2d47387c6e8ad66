#!/usr/bin/env python3
"""Writes tests/e2e/data/large_angles.txt: runs of the program with large
angles, each with the areas it must print, computed here independently of the
program: the single-precision inputs, the radians by the program's two
double-precision products, the true sine of the stored radians by mpmath at
400 bits rounded to the nearest double, the area's products and its rounding
to single precision, and the text of the area (the exact value rounded half
up to 7 significant digits, fixed form for decimal exponents 1 to 7).

Each line: first input line | second input line | first area | second area,
an area being its text, "overflow", or "-" when it is never computed.

Usage: python3 tests/e2e/data/make_large_angles.py > tests/e2e/data/large_angles.txt
"""

import struct
from fractions import Fraction

import mpmath

mpmath.mp.prec = 400
FLT_MAX = struct.unpack("<f", struct.pack("<I", 0x7F7FFFFF))[0]
SINGLE_PI = struct.unpack("<f", struct.pack("<I", 0x40490FDB))[0]
ONE_OVER_180 = struct.unpack("<f", struct.pack("<I", 0x3BB60B61))[0]


def single(v):
    """v (a double) rounded to the nearest binary32, as a double."""
    return struct.unpack("<f", struct.pack("<f", v))[0]


def from_bits(bits):
    return struct.unpack("<f", struct.pack("<I", bits))[0]


def bits_of(v):
    return struct.unpack("<I", struct.pack("<f", v))[0]


def true_sine(x):
    sign, man, exp, _ = mpmath.sin(mpmath.mpf(x))._mpf_
    exact = Fraction(man) * (Fraction(2) ** exp if exp >= 0 else Fraction(1, 2 ** -exp))
    return -float(exact) if sign else float(exact)


def area(a, b, degrees):
    """The stored area (a double holding a binary32), or None on overflow."""
    radians = single((degrees * SINGLE_PI) * ONE_OVER_180)
    p = true_sine(radians) * a
    p = p * b
    p = p * 0.5
    if abs(p) >= 2.0**128 - 2.0**103:
        return None
    return single(p)


def text(v):
    """The list-directed text of a binary32 value."""
    if v == 0:
        return "0.000000E+00"
    exact = abs(Fraction(v))
    e = 0  # 10^(e-1) <= exact < 10^e
    while Fraction(10) ** e <= exact:
        e += 1
    while Fraction(10) ** (e - 1) > exact:
        e -= 1
    scaled = exact * Fraction(10) ** (7 - e)
    digits = int(scaled)
    if scaled - digits >= Fraction(1, 2):
        digits += 1
    carried = digits == 10**7
    if carried:
        digits = 10**6
    seven = f"{digits:07d}"
    sign = "-" if v < 0 else ""
    if 1 <= e <= 7:
        before = e + (1 if carried else 0)
        whole = (seven + "0" * 8)[: before + 6]
        return sign + whole[:before] + "." + whole[before:]
    shown = e + (1 if carried else 0) - 1
    return f"{sign}{seven[0]}.{seven[1:]}E{'-' if shown < 0 else '+'}{abs(shown):02d}"


def value(t):
    """The binary32 value an input text stores (texts here are exact or
    far from a halfway point, so one rounding after the double's is right)."""
    return single(float(t))


def outcome(a, b, d):
    r = area(value(a), value(b), value(d))
    return "overflow" if r is None else text(r)


def run(first, second, separator=" "):
    o1 = outcome(*first)
    o2 = "-" if o1 == "overflow" else outcome(*second)
    return f"{separator.join(first)} | {separator.join(second)} | {o1} | {o2}"


def integer_text(v):
    return str(int(v))


def overflow_edge(degrees):
    """Sides a = b: the largest that gives an area and the next that overflows."""
    low, high = bits_of(1.0), 0x7F7FFFFF
    d = value(degrees)
    while high - low > 1:
        mid = (low + high) // 2
        v = from_bits(mid)
        if area(v, v, d) is None:
            high = mid
        else:
            low = mid
    return integer_text(from_bits(low)), integer_text(from_bits(high))


def main():
    lines = []
    lines.append(run(("3", "4", "1E30"), ("3", "4", "-1E30")))
    lines.append(run(("3.4E38", "3", "3.4E38"), ("3", "4", "3.4E38"), "\t"))
    for k in range(24, 128):
        below = integer_text(from_bits(bits_of(2.0**k) - 1))
        above = integer_text(from_bits(bits_of(2.0**k) + 1))
        lines.append(run(("3", "4", below), ("3", "4", above)))
    for degrees in ("1E30", "-1E30", "3.4E38", integer_text(from_bits(bits_of(2.0**100) + 1))):
        fits, overflows = overflow_edge(degrees)
        lines.append(run((fits, fits, degrees), ("3", "4", degrees)))
        lines.append(run(("3", "4", degrees), (overflows, overflows, degrees)))
        lines.append(run((overflows, overflows, degrees), ("1", "1", "1")))
    print("\n".join(lines))


if __name__ == "__main__":
    main()
