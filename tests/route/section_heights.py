#!/usr/bin/env python3
"""The 路基设计表 of tests/app/route_files/sections_curves.csv computed by
other means than the program's: the main points from the clothoid's series
(p, q, T, L of each JD), and each curve's section from its carriageway edges
rather than from the program's rise against the axis: the edge that moves
relative to the fixed one does so linearly over the transition (about an
edge: outer minus inner edge from 0 to 2sb; about the centre line: the outer
edge from -gb to +sb), the inner side keeping its crown until one slope runs
across. Widening linear b*k or b*(4k^3 - 3k^4) on the inner side; the
shoulders as the program documents them. Run by hand when the road changes:

    python3 tests/route/section_heights.py > tests/app/route_files/section_heights.csv

prints 桩号, 左宽, 右宽, 设计高程, 中桩高程, 左边缘高程, 右边缘高程 at every
whole 10 m and at each curve's main and critical stations, to 0.1 mm."""
import math

# The road: BP, JDs (x north, y east, R, Ls), EP; chainage from K0+000.
points = [(0.0, 0.0), (600.0, 0.0), (1000.0, 400.0), (1500.0, 400.0), (1900.0, 0.0), (2400.0, 0.0)]
radius = [None, 300.0, 300.0, 250.0, 400.0, None]
spiral = [None, 70.0, 70.0, 70.0, 80.0, None]
# Superelevation per JD: (s, transition or None, axis, widening, law, widening transition or None)
design = {
    1: (0.06, None, 'inner', 0.60, 'linear', None),
    2: (0.04, 60.0, 'centre', 0.40, 'parabolic', None),
    3: (0.05, 80.0, 'outer', 0.50, 'linear', 50.0),
    4: (0.03, None, 'inner', 0.0, 'linear', None),
}
b = 3.5          # carriageway each side
g = 0.02         # crown
w = 0.75         # shoulder
gs = 0.03        # shoulder slope
start_height, grade = 100.0, 0.01   # the profile: one grade line from K0+000


def azimuth(a, c):
    return math.atan2(c[1] - a[1], c[0] - a[0])


def clothoid_pq(R, Ls):
    A2 = R * Ls
    x = Ls - Ls**5 / (40 * A2**2) + Ls**9 / (3456 * A2**4) - Ls**13 / (599040 * A2**6)
    y = Ls**3 / (6 * A2) - Ls**7 / (336 * A2**3) + Ls**11 / (42240 * A2**5)
    beta = Ls / (2 * R)
    return y - R * (1 - math.cos(beta)), x - R * math.sin(beta)


curves = {}
station = 0.0  # of the point behind
back_tangent = 0.0  # the last curve's T2 (or 0)
for i in range(1, len(points) - 1):
    a_in = azimuth(points[i - 1], points[i])
    a_out = azimuth(points[i], points[i + 1])
    turn = (a_out - a_in + math.pi) % (2 * math.pi) - math.pi
    alpha = abs(turn)
    R, Ls = radius[i], spiral[i]
    p, q = clothoid_pq(R, Ls)
    T = (R + p) * math.tan(alpha / 2) + q
    L = R * (alpha - Ls / R) + 2 * Ls
    dist = math.dist(points[i - 1], points[i])
    zh = station + (dist - back_tangent - T)
    curves[i] = dict(turn=1 if turn > 0 else -1, ZH=zh, HY=zh + Ls, YH=zh + L - Ls, HZ=zh + L, QZ=zh + L / 2)
    station = zh + L
    back_tangent = T
end = station + math.dist(points[-2], points[-1]) - back_tangent


def ramp(k):
    return min(max(k, 0.0), 1.0)


def curve_section(i, s_at):
    """Slopes (positive falling outward) and widenings, each side, and the
    centre's rise, of curve i at station s_at; None off its transitions."""
    c = curves[i]
    s, lc, axis, wid, law, lw = design[i]
    lc_in = lc if lc is not None else c['HY'] - c['ZH']
    lc_out = lc if lc is not None else c['HZ'] - c['YH']
    lw_in = lw if lw is not None else c['HY'] - c['ZH']
    lw_out = lw if lw is not None else c['HZ'] - c['YH']
    start, stop = c['HY'] - lc_in, c['YH'] + lc_out
    wstart, wstop = c['HY'] - lw_in, c['YH'] + lw_out
    if not (min(start, wstart) < s_at < max(stop, wstop)):
        return None
    if s_at <= start or s_at >= stop:
        k = 0.0
    elif s_at < c['HY']:
        k = (s_at - start) / lc_in
    elif s_at <= c['YH']:
        k = 1.0
    else:
        k = (stop - s_at) / lc_out
    if s_at <= wstart or s_at >= wstop:
        kw = 0.0
    elif s_at < c['HY']:
        kw = (s_at - wstart) / lw_in
    elif s_at <= c['YH']:
        kw = 1.0
    else:
        kw = (wstop - s_at) / lw_out
    widening = wid * (kw if law == 'linear' else 4 * kw**3 - 3 * kw**4)
    if axis == 'centre':
        outer_edge = -g * b + (g + s) * b * k          # against the centre
        so = -outer_edge / b
        si = g if outer_edge <= g * b else outer_edge / b
        rise = 0.0
    else:
        diff = 2 * s * b * k                            # outer edge minus inner edge
        if diff <= 2 * g * b:
            si, so = g, g - diff / b
        else:
            si = diff / (2 * b)
            so = -si
        # the fixed edge keeps its normal height, g*b below the normal centre
        rise = (si - g) * b if axis == 'inner' else (so - g) * b
    return k, si, so, widening, rise


def section_at(s_at):
    """Left and right: width to the 路基边缘 and its fall below the centre;
    and the centre's height above the design height."""
    left = dict(slope=g, shoulder=gs, carriageway=b)
    right = dict(slope=g, shoulder=gs, carriageway=b)
    rise = 0.0
    for i in curves:
        got = curve_section(i, s_at)
        if got is None:
            continue
        k, si, so, widening, rise = got
        inner, outer = (right, left) if curves[i]['turn'] > 0 else (left, right)
        if k > 0:
            outer['shoulder'] = min(so, gs)
            inner['shoulder'] = max(si, gs)
            outer['slope'], inner['slope'] = so, si
        inner['carriageway'] = b + widening
        break
    centre = (g * b + gs * w) + rise   # above the design height at the normal 路基边缘
    out = []
    for side in (left, right):
        width = side['carriageway'] + w
        edge = centre - side['carriageway'] * side['slope'] - w * side['shoulder']
        out.append((width, edge))
    return centre, out


def k_form(m):
    km = int(m // 1000)
    return 'K%d+%07.3f' % (km, m - 1000 * km)


stations = set(round(10.0 * n, 6) for n in range(int(end // 10) + 1))
stations.add(round(end, 6))
for i, c in curves.items():
    for key in ('ZH', 'HY', 'QZ', 'YH', 'HZ'):
        stations.add(c[key])
    s, lc, axis = design[i][0], design[i][1], design[i][2]
    lc_in = lc if lc is not None else c['HY'] - c['ZH']
    lc_out = lc if lc is not None else c['HZ'] - c['YH']
    # The outer side level and at the inner crown: where the moving edge
    # has come g*b and 2gb of its way ((g + s)b about the centre, 2sb
    # about an edge).
    level = (g * b / ((g + s) * b)) if axis == 'centre' else (g * b / (2 * s * b))
    single = (2 * g * b / ((g + s) * b)) if axis == 'centre' else (2 * g * b / (2 * s * b))
    for f in (0.0, level, single):
        stations.add(c['HY'] - lc_in + f * lc_in)
        stations.add(c['YH'] + lc_out - f * lc_out)

print('桩号,左宽,右宽,设计高程,中桩高程,左边缘高程,右边缘高程')
for s_at in sorted(stations):
    if s_at > end + 1e-9:
        continue
    design_height = start_height + grade * s_at
    centre, ((lw_, le), (rw_, re)) = section_at(s_at)
    print('%s,%.4f,%.4f,%.4f,%.4f,%.4f,%.4f' % (k_form(s_at), lw_, rw_, design_height, design_height + centre,
                                               design_height + le, design_height + re))
