#!/usr/bin/env bash
# The program's command line as a user meets it: --help and --version answer
# without any display, an unknown option is refused with the usage and exit
# status 2, the route commands compute without a display with their exit
# statuses 0, 1 and 2, and the toolkit's own options still open the window.
#
# usage: check_command_line.sh path/to/tavrelov
set -uo pipefail
program=$1
out=$(mktemp) err=$(mktemp)
trap 'rm -f "$out" "$err"' EXIT
failures=0

# Runs the program with no display of any kind and checks its exit status and
# that `stream` holds `text`.
expect() {
  local status=$1 stream=$2 text=$3
  shift 3
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$program" "$@" >"$out" 2>"$err"
  local got=$?
  local file=$out
  [ "$stream" = stderr ] && file=$err
  if [ "$got" -ne "$status" ] || ! grep -qF -- "$text" "$file"; then
    echo "FAIL: tavrelov $* exited $got (expected $status), $stream:"
    cat "$file"
    failures=$((failures + 1))
  else
    echo "ok: tavrelov $* -> $got"
  fi
}

expect 0 stdout "Usage: tavrelov" --help
expect 0 stdout "Usage: tavrelov" -h
expect 0 stdout "tavrelov 2." --version
expect 0 stdout "tavrelov 2." -v
expect 2 stderr "unknown option '--bogus'" --bogus
expect 2 stderr "Usage: tavrelov" --bogus
expect 2 stderr "unexpected argument 'curve.txt'" curve.txt
expect 2 stderr "needs a value" -platform

# The route commands compute without any display, before the toolkit starts.
files=$(dirname "$0")/route_files
expect 0 stdout "route stakes FILE --interval N" --help
expect 0 stdout "交点号,X,Y,交点桩号,转角" route table "$files/road.csv"
expect 0 stdout "K10+100.0000,5.0000,10077.0000,20064.0000" route point "$files/road.csv" K10+100,5
expect 0 stdout "1,10077.0000,20064.0000,K10+100.0000,5.0000,直线," route station "$files/road.csv" 10077,20064
expect 0 stdout "K10+500(2),10416.000,20312.000" route stakes "$files/road.csv" --interval 100 --to K10+600
expect 0 stderr "第 3 行 JD1，交点桩号" route table "$files/typo.csv"
expect 1 stderr "第 3 行 JD1" route table "$files/errors.csv"
expect 1 stderr "不在路线上" route point "$files/road.csv" K12+620
expect 2 stderr "缺少路线命令" route
expect 2 stderr "需要 --interval" route stakes "$files/road.csv"
expect 2 stderr "no_such_file.csv" route table "$files/no_such_file.csv"

# route landxml writes a file the published LandXML 1.2 schema takes; where
# the schema (../shared/landxml beside the clone) or xmllint is absent, one
# line says so.
schema=$(dirname "$0")/../../../shared/landxml/LandXML-1.2.xsd
xml=$(mktemp --suffix=.xml)
if env -u DISPLAY -u WAYLAND_DISPLAY "$program" route landxml "$files/road.csv" -o "$xml" >"$out" 2>"$err"; then
  if [ -f "$schema" ] && command -v xmllint >/dev/null; then
    if xmllint --noout --schema "$schema" "$xml" 2>"$err"; then
      echo "ok: tavrelov route landxml writes a file the LandXML 1.2 schema takes"
    else
      echo "FAIL: the file of tavrelov route landxml does not validate:"
      cat "$err"
      failures=$((failures + 1))
    fi
  else
    echo "skipped: no LandXML 1.2 schema at $schema or no xmllint"
  fi
else
  echo "FAIL: tavrelov route landxml exited $?:"
  cat "$err"
  failures=$((failures + 1))
fi
rm -f "$xml"

# What a Chinese spreadsheet saves: the JD table and a point file in
# GB18030; the answers come out in UTF-8.
gb=$(mktemp -d)
iconv -f UTF-8 -t GB18030 "$files/road.csv" >"$gb/road.csv"
printf '\xd7\xae\xba\xc51,,20064,10077,\r\n' >"$gb/points.dat"  # 桩号1 in GB18030
expect 0 stdout "JD1,10800.0000,20600.0000,K10+980.000" route table "$gb/road.csv"
expect 0 stdout "桩号1,10077.0000,20064.0000,K10+100.0000,5.0000,直线," route station "$gb/road.csv" --points "$gb/points.dat"
rm -rf "$gb"

# Standard output by its names (-o -, -o /dev/stdout, a pipe): the same
# bytes as without -o, and nothing replaced. A device like /dev/full (made
# in a scratch folder where the test may make one, never the machine's own):
# 磁盘已满 and status 1, both through -o and behind standard output, and the
# device still a device.
plain=$(env -u DISPLAY "$program" route table "$files/road.csv")
expect 0 stdout "交点号,X,Y,交点桩号,转角" route table "$files/road.csv" -o -
expect 0 stdout "交点号,X,Y,交点桩号,转角" route table "$files/road.csv" -o /dev/stdout
piped=$(env -u DISPLAY "$program" route table "$files/road.csv" -o /dev/stdout | cat)
if [ "$piped" = "$plain" ]; then echo "ok: -o /dev/stdout into a pipe"; else
  echo "FAIL: -o /dev/stdout into a pipe gave other bytes"; failures=$((failures + 1)); fi
devices=$(mktemp -d)
if mknod "$devices/full" c 1 7 2>/dev/null; then
  expect 1 stderr "无法写入文件“$devices/full”：磁盘已满" route table "$files/road.csv" -o "$devices/full"
  env -u DISPLAY "$program" route table "$files/road.csv" >"$devices/full" 2>"$err"
  got=$?
  if [ "$got" -eq 1 ] && grep -qF "无法写入标准输出：磁盘已满" "$err"; then
    echo "ok: standard output on a full device -> 1"
  else
    echo "FAIL: standard output on a full device exited $got:"; cat "$err"; failures=$((failures + 1))
  fi
  if [ -c "$devices/full" ]; then echo "ok: the device is still a device"; else
    echo "FAIL: the device was replaced"; failures=$((failures + 1)); fi
else
  echo "skipped: no device can be made here (root can)"
fi
rm -rf "$devices"

# With the toolkit's options and nothing of its own the window opens and
# stays open: still running after three seconds (timeout's 124).
for options in "-platform offscreen" "-platform offscreen -style fusion -reverse" "--platform offscreen -style=fusion"; do
  # shellcheck disable=SC2086
  env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM timeout 3 "$program" $options >"$out" 2>"$err"
  got=$?
  if [ "$got" -ne 124 ]; then
    echo "FAIL: tavrelov $options exited $got instead of staying open:"
    cat "$err"
    failures=$((failures + 1))
  else
    echo "ok: tavrelov $options stays open"
  fi
done

echo "$failures failed"
[ "$failures" -eq 0 ]
