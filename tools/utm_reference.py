#!/usr/bin/env python3
"""Reference UTM grid values for the tests, from an exact transverse Mercator.

The projection is the conformal map of the WGS-84 ellipsoid that keeps the
central meridian at true length (times k0). With the isometric latitude psi,
w = psi + i*dlon is an analytic coordinate; the grid is y + i*x = k0*M(phi(w)),
where M is the meridian arc and phi(w) the inverse of psi, both continued to
complex arguments. Both are evaluated here to 40 digits (Newton on psi,
quadrature for M), so no series of any order is involved.

Usage: tools/utm_reference.py LAT LON ZONE [LAT LON ZONE ...]
prints one C++ table row per point: {lat, lon, L"zone", easting, northing}.
"""
import sys
from mpmath import mp, mpf, mpc, sin, cos, atanh, asin, tanh, sqrt, quad, pi

mp.dps = 40
A = mpf(6378137)
F = 1 / mpf("298.257223563")
E2 = F * (2 - F)
E = sqrt(E2)
K0 = mpf("0.9996")


def psi(phi):
    s = sin(phi)
    return atanh(s) - E * atanh(E * s)


def dpsi(phi):
    s = sin(phi)
    return (1 - E2) / ((1 - E2 * s * s) * cos(phi))


def phi_of(w):
    phi = asin(tanh(w))  # the sphere's answer as a start
    for _ in range(60):
        step = (psi(phi) - w) / dpsi(phi)
        phi -= step
        if abs(step) < mpf(10) ** (-35):
            break
    return phi


def arc(phi):
    f = lambda t: (1 - E2 * sin(t) ** 2) ** mpf(-1.5)
    return A * (1 - E2) * quad(f, [0, phi / 2, phi])


def grid(lat_deg, lon_deg, zone):
    lat = mpf(lat_deg) * pi / 180
    dlon = (mpf(lon_deg) - (6 * zone - 183)) * pi / 180
    z = K0 * arc(phi_of(mpc(psi(lat), dlon)))
    easting = 500000 + z.imag
    northing = z.real + (10000000 if lat < 0 else 0)
    return easting, northing


def main(args):
    for i in range(0, len(args), 3):
        lat, lon, zone = args[i], args[i + 1], args[i + 2]
        number = int("".join(c for c in zone if c.isdigit()))
        e, n = grid(lat, lon, number)
        print('    {%s, %s, L"%s", %s, %s},' % (lat, lon, zone, mp.nstr(e, 16), mp.nstr(n, 17)))


if __name__ == "__main__":
    main(sys.argv[1:])
