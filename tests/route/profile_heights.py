#!/usr/bin/env python3
"""Design heights of the profile typed in tests/route/profile_test.cpp,
computed at 30 digits by other means than the program's: each vertical curve
is a polynomial from its start, its coefficients solved from the conditions
at its ends (height and grade of the grade lines it meets) and, for unequal
tangents, the common height and grade under the PVI; the circle from the
intersection of the two normals. The road's 断链 are applied here from their
definition. Run by hand when the profile changes; prints the expected rows
as C++ initialisers {displayed chainage, occurrence, height}."""
import mpmath as mp
mp.mp.dps = 30
F = mp.mpf

# A straight road from K0+000, continuous station 0 to 4000, with a 长链
# K1+500 = K1+498.400 (K1+498.4 .. K1+500 occur twice) and a 短链
# K2+800 = K2+850 (K2+800 .. K2+850 are not on the road).
equations = [(F('1500'), F('1498.4')), (F('2800'), F('2850'))]

def stretches():
    out, start, shift = [], F(0), F(0)
    for back, ahead in equations:
        at = back - shift
        out.append((start, at, shift))
        start, shift = at, ahead - at
    out.append((start, F(4000), shift))
    return out

def station_of(chainage, occurrence=1):
    places = []
    for a, b, shift in stretches():
        if a + shift <= chainage <= b + shift:
            s = chainage - shift
            if not places or abs(s - places[-1]) > F('1e-9'):
                places.append(s)
    return places[occurrence - 1]

def displayed(station):
    """The displayed chainage of a station and its occurrence: 1, or 2 for
    the repeat a 长链 makes (the stretches behind that show it too)."""
    parts = stretches()
    here = max(k for k, (a, b, shift) in enumerate(parts) if a <= station)
    shown = station + parts[here][2]
    earlier = sum(1 for a, b, shift in parts[:here] if a + shift <= shown <= b + shift)
    return shown, 1 + earlier

# PVIs: displayed chainage, height, curve: ('R', R) parabola by radius,
# ('T', T), ('U', T1, T2) unequal tangents, ('C', R) circle, None.
pvis = [
    (F('100'), F('100.000'), None),
    (F('600'), F('112.500'), ('R', F('8000'))),
    (F('1300'), F('105.000'), ('R', F('3000'))),
    (F('1700'), F('110.200'), ('U', F('60'), F('100'))),
    (F('2300'), F('104.000'), ('C', F('5000'))),
    (F('3200'), F('118.000'), ('T', F('80'))),
    (F('3900'), F('112.000'), None),
]
st = [station_of(c) for c, _, _ in pvis]
H = [h for _, h, _ in pvis]
g = [(H[i + 1] - H[i]) / (st[i + 1] - st[i]) for i in range(len(pvis) - 1)]

curves = []  # (start, end, function of station)
for i in range(1, len(pvis) - 1):
    kind = pvis[i][2]
    s0, h0, i1, i2 = st[i], H[i], g[i - 1], g[i]
    w = i2 - i1
    line_in = lambda s, s0=s0, h0=h0, i1=i1: h0 + i1 * (s - s0)
    line_out = lambda s, s0=s0, h0=h0, i2=i2: h0 + i2 * (s - s0)
    if kind[0] in ('R', 'T'):
        L = kind[1] * abs(w) if kind[0] == 'R' else 2 * kind[1]
        a = s0 - L / 2
        ha = line_in(a)
        # y = ha + i1 x + c x^2 with y'(L) = i2
        c = (i2 - i1) / (2 * L)
        curves.append((a, a + L, lambda s, a=a, ha=ha, i1=i1, c=c: ha + i1 * (s - a) + c * (s - a) ** 2))
    elif kind[0] == 'U':
        T1, T2 = kind[1], kind[2]
        a, b = s0 - T1, s0 + T2
        ha, hb = line_in(a), line_out(b)
        # p1 = ha + i1 x + c1 x^2 (x from a), p2 = hb - i2 u + c2 u^2 (u = b - s):
        # equal height and grade at s0.
        M = mp.matrix([[T1 ** 2, -T2 ** 2], [2 * T1, 2 * T2]])
        rhs = mp.matrix([hb - i2 * T2 - ha - i1 * T1, i2 - i1])
        c1, c2 = mp.lu_solve(M, rhs)
        def f(s, a=a, b=b, ha=ha, hb=hb, i1=i1, i2=i2, c1=c1, c2=c2, s0=s0):
            if s <= s0:
                return ha + i1 * (s - a) + c1 * (s - a) ** 2
            return hb - i2 * (b - s) + c2 * (b - s) ** 2
        curves.append((a, b, f))
    elif kind[0] == 'C':
        R = kind[1]
        # The centre is R from both grade lines, on the inner side: solve
        # n1.(c - p) = R and n2.(c - p) = R with unit normals pointing in.
        side = -1 if w < 0 else 1  # below a crest, above a sag
        n1 = mp.matrix([-i1, 1]) / mp.sqrt(1 + i1 ** 2) * side
        n2 = mp.matrix([-i2, 1]) / mp.sqrt(1 + i2 ** 2) * side
        M = mp.matrix([[n1[0], n1[1]], [n2[0], n2[1]]])
        rhs = mp.matrix([R + n1[0] * s0 + n1[1] * h0, R + n2[0] * s0 + n2[1] * h0])
        cx, cy = mp.lu_solve(M, rhs)
        a = cx - R * n1[0]
        b = cx - R * n2[0]
        curves.append((a, b, lambda s, cx=cx, cy=cy, R=R, side=side: cy - side * mp.sqrt(R ** 2 - (s - cx) ** 2)))

def height(s):
    for a, b, f in curves:
        if a <= s <= b:
            return f(s)
    k = max(j for j in range(len(st)) if st[j] <= s)
    k = min(k, len(st) - 2)
    return H[k] + g[k] * (s - st[k])

# Every 20 m of the road and the points either side of the 长链 and the
# 短链, and inside each curve near its ends and under its PVI.
stations = [st[0] + 20 * k for k in range(int((st[-1] - st[0]) / 20) + 1)]
stations += [F('1499.2'), F('1500.8'), F('2801.5'), F('2801.7')]
for a, b, _ in curves:
    stations += [a + F('0.5'), (a + b) / 2, b - F('0.5')]
stations += st
stations = sorted(set(float(s) for s in stations))
for s in stations:
    s = F(repr(s))
    if s > st[-1]:
        continue
    shown, occ = displayed(s)
    print(f"    {{{mp.nstr(shown, 15, min_fixed=-1, max_fixed=20)}, {occ}, "
          f"{mp.nstr(height(s), 15, min_fixed=-1, max_fixed=20)}}},")
