#!/usr/bin/env bash
# The stake table of a road of about 300 km at 1 m with side stakes, computed
# and written as CSV by the command line, timed from outside as a user runs
# it: the whole process, start-up, reading and computing the JD table
# included.
#
#   bench/route/command_stakes.sh path/to/tavrelov [runs]
#
# Then 反算 of 100,000 points, the left side stakes of every third stake
# (5 m left of the centre line all along the road), read from a CSV point
# file and written as CSV; the answers are counted 5 m left before the
# timing.
#
# The road: 500 JDs on legs of 560 to 680 m, turning 12° to 24° left and
# right in turn, R 700 to 1000 m, unequal spirals of 60 to 120 m, and three
# 断链 (two 长链 and a 短链) on straights, from a fixed seed. Prints the
# number of stakes written and the timing of farm-bench (quote its median).
set -euo pipefail
program=$(realpath "$1")
runs=${2:-5}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

python3 "$(dirname "$0")/five_hundred_jds.py" "$work/road.csv"

# The 断链 go on straights: the middle of the straight after JD100, JD250
# and JD400, as the route's own 直曲表 gives them.
"$program" route table "$work/road.csv" -o "$work/table.csv"
python3 - "$work/table.csv" "$work/road.csv" <<'PY'
import sys
def metres(k):
    km, m = k[1:].split("+")
    return int(km) * 1000 + float(m)
rows = [line.rstrip("\r\n").split(",") for line in open(sys.argv[1], encoding="utf-8-sig")]
head = rows[0]
hz, zh = head.index("HZ"), head.index("ZH")
equations = []
shift = 0.0
for after, change in ((100, -25.3), (250, 17.7), (400, -8.25)):
    middle = 0.5 * (metres(rows[after + 1][hz]) + metres(rows[after + 2][zh]))
    back = middle + shift
    equations.append(f"K{int(back // 1000)}+{back % 1000:07.3f},K{int((back + change) // 1000)}+{(back + change) % 1000:07.3f},")
    shift += change
with open(sys.argv[2], "a", encoding="utf-8") as out:
    out.write("\n[断链]\n断前桩号,断后桩号,备注\n" + "\n".join(equations) + "\n")
PY

"$program" route stakes "$work/road.csv" --interval 1 --offsets 5,5 -o "$work/stakes.csv"
echo "stakes written: $(($(wc -l <"$work/stakes.csv") - 1)), $(du -m "$work/stakes.csv" | cut -f1) MB"
echo "断链 points in it: $(grep -c "^断链 " "$work/stakes.csv")"
farm-bench -n "$runs" -- "$program" route stakes "$work/road.csv" --interval 1 --offsets 5,5 -o "$work/stakes.csv"

python3 - "$work/stakes.csv" "$work/points.csv" <<'PY'
import sys
rows = [line.rstrip("\r\n").split(",") for line in open(sys.argv[1], encoding="utf-8-sig")][1:]
with open(sys.argv[2], "w", encoding="utf-8") as out:
    for i, row in enumerate(rows[::3][:100000]):
        out.write(f"P{i + 1},{row[5]},{row[6]}\n")
PY
"$program" route station "$work/road.csv" --points "$work/points.csv" -o "$work/stations.csv"
# The side stakes are written to the millimetre, so the offsets found are
# 5 m to within 0.7 mm.
left=$(tail -n +2 "$work/stations.csv" | awk -F, '$5 >= -5.001 && $5 <= -4.999' | wc -l)
echo "points located: $(($(wc -l <"$work/stations.csv") - 1)), of them 5 m left to the mm: $left"
farm-bench -n "$runs" -- "$program" route station "$work/road.csv" --points "$work/points.csv" -o "$work/stations.csv"
