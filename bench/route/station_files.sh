#!/usr/bin/env bash
# The files the command line's 反算 and 正算 figures are measured on, made by
# the program itself from two JD tables:
#
#   bench/route/station_files.sh path/to/tavrelov folder
#
# road.csv: the 500-JD road of about 309 km (legs of 560 to 680 m turning
# 12° to 24° left and right in turn, R 700 to 1000 m, spirals of 60 to
# 120 m), as bench/route/five_hundred_jds.py makes it for command_stakes.sh too.
# switchback.csv: a switchback of 5,000 JDs (legs of 600 to 680 m turning
# back by about 170° at each JD, each JD 60 to 90 m up the slope from the
# one before, hairpins of R 15 to 25 m with spirals of 20 to 30 m): each leg
# runs back beside the one before, so most points have the neighbouring
# leg within a few tens of metres.
# For each road, chainages and offsets (within 50 m either side) spread
# evenly at random over it (chainages_100k.txt, and 1,000,000 for the
# 500-JD road), and the points they give by `route point` as point files
# (points_100k.csv, points_1m.csv), named P1, P2, ...
#
# Then, for example:
#   tavrelov route station folder/switchback.csv --points folder/switchback_points_100k.csv -o out.csv
#   tavrelov route station folder/road.csv --points folder/road_points_100k.csv -o out.csv
set -euo pipefail
program=$(realpath "$1")
folder=$2
mkdir -p "$folder"

python3 "$(dirname "$0")/five_hundred_jds.py" "$folder/road.csv"
python3 - "$folder" <<'PY'
import random, sys
folder = sys.argv[1]

def write(name, rows):
    with open(f"{folder}/{name}", "w", encoding="utf-8") as out:
        out.write("交点号,X,Y,交点桩号,R,Ls1,Ls2\n")
        out.write("\n".join(",".join(cells) for cells in rows) + "\n")

random.seed(24)
rows = []
climbed = 0.0
count = 5000
for i in range(count + 2):
    name = "BP" if i == 0 else "EP" if i == count + 1 else f"JD{i}"
    east = random.uniform(600, 680) if i % 2 == 1 else 0.0
    cells = [name, f"{3000000.0 + climbed:.4f}", f"{500000.0 + east:.4f}", "K0+000" if i == 0 else "", "", "", ""]
    climbed += random.uniform(60, 90)
    if 0 < i <= count:
        cells[4] = f"{random.uniform(15, 25):.3f}"
        cells[5] = f"{random.uniform(20, 30):.3f}"
        cells[6] = f"{random.uniform(20, 30):.3f}"
    rows.append(cells)
write("switchback.csv", rows)
PY

# The chainages of a road's ends, from its 直曲表 (BP's and EP's rows).
ends() {
    "$program" route table "$1" --format tsv | python3 -c '
import sys
rows = [line.rstrip("\n").split("\t") for line in sys.stdin]
head = rows[0]
k = head.index("交点桩号")
def metres(text):
    km, m = text[1:].split("+")
    return int(km) * 1000 + float(m)
print(metres(rows[1][k]), metres(rows[-1][k]))'
}

for road in road switchback; do
    read -r start end < <(ends "$folder/$road.csv")
    for size in 100k 1m; do
        [[ $road == switchback && $size == 1m ]] && continue
        count=$([[ $size == 1m ]] && echo 1000000 || echo 100000)
        python3 - "$start" "$end" "$count" "$folder/${road}_chainages_$size.txt" <<'PY'
import random, sys
start, end, count = float(sys.argv[1]), float(sys.argv[2]), int(sys.argv[3])
random.seed(18)
with open(sys.argv[4], "w") as out:
    for _ in range(count):
        out.write(f"{random.uniform(start + 0.001, end - 0.001):.4f},{random.uniform(-50, 50):.4f}\n")
PY
        "$program" route point "$folder/$road.csv" --input "$folder/${road}_chainages_$size.txt" --format tsv |
            awk -F'\t' 'NR > 1 { printf "P%d,%s,%s\n", NR - 1, $3, $4 }' >"$folder/${road}_points_$size.csv"
        echo "$road: $count points, $(wc -c <"$folder/${road}_points_$size.csv") bytes"
    done
done
