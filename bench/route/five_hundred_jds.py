# The command-line benchmarks' 500-JD road of about 309 km as a JD table
# file, from a fixed seed: legs of 560 to 680 m turning 12° to 24° left and
# right in turn, R 700 to 1000 m, unequal spirals of 60 to 120 m.
#
#   python3 bench/route/five_hundred_jds.py road.csv [JDS]
#
# JDS (500 unless given) makes a longer road of the same kind from the same
# seed: 50000 gives the 50,000-JD road `route table` is measured on.
#
# bench/route/command_stakes.sh and bench/route/station_files.sh both
# measure this one road.
import math
import random
import sys

random.seed(500)
jds = int(sys.argv[2]) if len(sys.argv) > 2 else 500
rows = []
x, y, azimuth = 3000000.0, 500000.0, 0.3
for i in range(jds + 2):
    name = "BP" if i == 0 else "EP" if i == jds + 1 else f"JD{i}"
    cells = [name, f"{x:.4f}", f"{y:.4f}", "K0+000" if i == 0 else "", "", "", ""]
    if 0 < i < jds + 1:
        cells[4] = f"{random.uniform(700, 1000):.3f}"
        cells[5] = f"{random.uniform(60, 120):.3f}"
        cells[6] = f"{random.uniform(60, 120):.3f}"
        azimuth += (1 if i % 2 == 0 else -1) * math.radians(random.uniform(12, 24))
    rows.append(",".join(cells))
    leg = random.uniform(560, 680)
    x += leg * math.cos(azimuth)
    y += leg * math.sin(azimuth)
with open(sys.argv[1], "w", encoding="utf-8") as out:
    out.write("交点号,X,Y,交点桩号,R,Ls1,Ls2\n")
    out.write("\n".join(rows) + "\n")
