#!/usr/bin/env python3
"""Printed figures of the design table typed in tests/route/jd_route_test.cpp,
computed by mpmath quadrature of the curvature law at 30 digits: each curve
is integrated from ZH in its own frame and T1, T2 come from where its end
tangent meets its start tangent, never from p and q. Run by hand when the
table's points change; prints the table as CSV."""
import mpmath as mp
mp.mp.dps = 30
pi = mp.pi

def dms(deg):
    t = int(mp.nint(abs(deg) * 36000))
    d, rem = divmod(t, 36000)
    m, st = divmod(rem, 600)
    return f"{d}°{m:02d}′{st/10:04.1f}″"

def kform(ch):
    mm = int(mp.nint(ch * 1000))
    km, rest = divmod(mm, 1000000)
    return f"K{km}+{rest/1000:07.3f}"

# Legs: (azimuth in degrees, length) from BP.
bp = (mp.mpf('3421876.123'), mp.mpf('512345.678'))
bp_chainage = mp.mpf('12000')
rows = [  # name, R, Ls1, Ls2, A1 (instead of Ls1), turn after this row (deg, right +)
    ('BP', 0, 0, 0, None),
    ('JD1', 800, 120, 150, None),
    ('JD2', 0, 0, 0, None),
    ('JD3', 1500, 0, 0, None),
    ('JD4', 30, 40, 40, None),
    ('JD5', 400, 100, 100, None),
    ('JD6', 600, None, 80, 300),
    ('EP', 0, 0, 0, None),
]
legs = [(45.2, 800), (73.61, 600), (71.35, 500), (59.27, 400), (164.5, 350), (124.05, 700), (157.3, 600)]
pts = [bp]
for az, ln in legs:
    a = mp.radians(az)
    x, y = pts[-1]
    pts.append((mp.nint((x + ln * mp.cos(a)) * 1000) / 1000, mp.nint((y + ln * mp.sin(a)) * 1000) / 1000))

def azimuth(p, q):
    a = mp.atan2(q[1] - p[1], q[0] - p[0])
    return a if a >= 0 else a + 2 * pi

def curve(R, ls1, ls2, alpha):
    R = mp.mpf(R); ls1 = mp.mpf(ls1); ls2 = mp.mpf(ls2)
    t1 = ls1 / (2 * R); t2 = ls2 / (2 * R)
    ly = R * (alpha - t1 - t2)
    L = ls1 + ly + ls2
    def theta(s):
        if s <= ls1:
            return s * s / (2 * R * ls1) if ls1 > 0 else 0
        if s <= ls1 + ly:
            return t1 + (s - ls1) / R
        r = L - s
        return alpha - r * r / (2 * R * ls2)
    def point(s):
        cuts = [c for c in (0, ls1, ls1 + ly, L) if c <= s]
        cuts = sorted(set(cuts + [s]))
        x = sum(mp.quad(lambda t: mp.cos(theta(t)), [a, b]) for a, b in zip(cuts, cuts[1:]))
        y = sum(mp.quad(lambda t: mp.sin(theta(t)), [a, b]) for a, b in zip(cuts, cuts[1:]))
        return x, y
    xe, ye = point(L)
    T1 = xe - ye * mp.cos(alpha) / mp.sin(alpha)
    T2 = ye / mp.sin(alpha)
    half = alpha / 2
    if half < t1: sq = mp.sqrt(half * 2 * R * ls1)
    elif half <= t1 + ly / R: sq = ls1 + R * (half - t1)
    else: sq = L - mp.sqrt(half * 2 * R * ls2)
    qx, qy = point(sq)
    E = mp.sqrt((qx - T1) ** 2 + qy ** 2)
    return dict(T1=T1, T2=T2, Ly=ly, L=L, E=E, J=T1 + T2 - L, toQZ=sq, ls1=ls1, ls2=ls2)

n = len(rows)
azs = [azimuth(pts[i], pts[i + 1]) for i in range(n - 1)]
dists = [mp.sqrt((pts[i+1][0]-pts[i][0])**2 + (pts[i+1][1]-pts[i][1])**2) for i in range(n - 1)]
cur = [None] * n
turns = [0] * n
for i in range(1, n - 1):
    d = azs[i] - azs[i - 1]
    while d > pi: d -= 2 * pi
    while d < -pi: d += 2 * pi
    turns[i] = d
    name, R, ls1, ls2, A1 = rows[i]
    if R:
        if A1 is not None: ls1 = mp.mpf(A1) ** 2 / R
        cur[i] = curve(R, ls1, ls2, abs(d))
print("交点号,X,Y,交点桩号,转角,R,Ls1,A1,Ls2,Ly,T1,T2,L,E,J,ZH,HY,QZ,YH,HZ,交点间距,方位角,直线长")
station = bp_chainage
prevT2 = 0
for i in range(n):
    name, R, ls1, ls2, A1 = rows[i]
    c = cur[i]
    cells = [name, f"{float(pts[i][0]):.3f}", f"{float(pts[i][1]):.3f}"]
    T1 = c['T1'] if c else 0
    if i > 0:
        station += dists[i - 1] - prevT2 - T1
    if c:
        zh = station; hy = zh + c['ls1']; qz = zh + c['toQZ']; yh = hy + c['Ly']; hz = yh + c['ls2']
        jd = zh + c['T1']
    else:
        jd = station
    cells.append(kform(jd))
    if 0 < i < n - 1:
        cells.append(("右 " if turns[i] > 0 else "左 ") + dms(mp.degrees(abs(turns[i]))))
    else:
        cells.append("")
    if c:
        cells += [str(R), "" if A1 is not None else f"{float(c['ls1']):.3f}", "" if A1 is None else str(A1),
                  f"{float(c['ls2']):.3f}"]
        cells += [f"{float(c[k]):.3f}" for k in ('Ly', 'T1', 'T2', 'L', 'E', 'J')]
        cells += [kform(v) for v in (zh, hy, qz, yh, hz)]
        station = hz
        prevT2 = c['T2']
    else:
        cells += [""] * 4 + [""] * 6 + [""] * 5
        prevT2 = 0
    if i < n - 1:
        nT1 = cur[i + 1]['T1'] if cur[i + 1] else 0
        cells += [f"{float(dists[i]):.3f}", dms(mp.degrees(azs[i])), f"{float(dists[i] - prevT2 - nT1):.3f}"]
    else:
        cells += ["", "", ""]
    print(",".join(cells))
