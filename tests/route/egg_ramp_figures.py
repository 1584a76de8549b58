#!/usr/bin/env python3
"""Printed figures of the hand-made ramp in tests/route/data/egg_ramp_elements.csv,
computed by mpmath quadrature of the curvature law at 30 digits: the heading is
the integral of the curvature (linear in the length on each element, from 1/R1
to 1/R2 with the turn's sign), X and Y the integrals of its cosine and sine,
element after element from the first row's start. Nothing here uses the
program's formulas (no clothoid series, no chord of an arc). Run by hand when the
ramp changes; prints station,X,Y,azimuth in degrees to
tests/route/data/egg_ramp_figures.csv:

    python3 tests/route/egg_ramp_figures.py > tests/route/data/egg_ramp_figures.csv
"""
import mpmath as mp
mp.mp.dps = 30

INF = None
# length (or None with A), R1, R2, turn (+1 right, -1 left), A
rows = [
    (60, INF, INF, 0, None),     # straight
    (50, INF, 60, 1, None),      # spiral into R 60
    (40, 60, 60, 1, None),       # arc R 60
    (None, 60, 120, 1, 60),      # egg spiral R 60 -> R 120, A = 60: L = 3600 * (1/60 - 1/120) = 30
    (70, 120, 120, 1, None),     # arc R 120
    (60, 250, 250, 1, None),     # arc R 250: a compound curve without transition
    (80, 200, 200, -1, None),    # arc R 200 left: a reverse curve
    (60, 200, INF, -1, None),    # spiral out of R 200
    (80, INF, INF, 0, None),     # straight
]
x0, y0 = mp.mpf(3000), mp.mpf(5000)
theta0 = mp.radians(30)
station0 = mp.mpf(1000)

def k(radius, turn):
    return mp.mpf(0) if radius is None else mp.mpf(turn) / radius

elements = []
for length, r1, r2, turn, a in rows:
    k1, k2 = k(r1, turn), k(r2, turn)
    if length is None:
        length = mp.mpf(a) ** 2 * abs(k2 - k1)
    elements.append((mp.mpf(length), k1, k2))

def heading(e, theta, s):
    length, k1, k2 = e
    return theta + k1 * s + (k2 - k1) * s * s / (2 * length)

def along(e, x, y, theta, s):
    if s == 0:
        return x, y, theta
    dx = mp.quad(lambda t: mp.cos(heading(e, theta, t)), [0, s])
    dy = mp.quad(lambda t: mp.sin(heading(e, theta, t)), [0, s])
    return x + dx, y + dy, heading(e, theta, s)

def degrees(theta):
    d = mp.degrees(theta) % 360
    return d

starts = []
x, y, theta, station = x0, y0, theta0, station0
for e in elements:
    starts.append((station, x, y, theta))
    x, y, theta = along(e, x, y, theta, e[0])
    station += e[0]
end_station = station

print("station,X,Y,azimuth")
wanted = set()
s = station0
while s <= end_station:
    wanted.add(s)
    s += 10
for st, *_ in starts:
    wanted.add(st)
wanted.add(end_station)
for s in sorted(wanted):
    i = max(j for j, (st, *_rest) in enumerate(starts) if st <= s)
    st, sx, sy, sth = starts[i]
    px, py, pth = along(elements[i], sx, sy, sth, s - st)
    print(f"{mp.nstr(s, 12)},{mp.nstr(px, 15, min_fixed=0, max_fixed=10)},{mp.nstr(py, 15, min_fixed=0, max_fixed=10)},{mp.nstr(degrees(pth), 15)}")
