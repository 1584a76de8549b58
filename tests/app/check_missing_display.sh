#!/usr/bin/env bash
# The window started where there is no display: exactly one line on standard
# error and exit status 1 (never the toolkit's abort, status 134), whether no
# platform is chosen at all, or one is chosen whose display is not there.
#
# usage: check_missing_display.sh path/to/tavrelov
set -uo pipefail
program=$1
err=$(mktemp)
trap 'rm -f "$err"' EXIT
failures=0

# Runs the program with the environment settings before `--` and the
# arguments after it, and checks status 1 and one line on stderr holding
# `text`.
expect_refusal() {
  local label=$1 text=$2
  shift 2
  local settings=()
  while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do settings+=("$1"); shift; done
  [ "$#" -gt 0 ] && shift
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "${settings[@]}" "$program" "$@" \
    >/dev/null 2>"$err" </dev/null
  local got=$?
  local lines
  lines=$(wc -l <"$err")
  if [ "$got" -ne 1 ] || [ "$lines" -ne 1 ] || ! grep -qF -- "$text" "$err"; then
    echo "FAIL: $label: exit status $got (expected 1), $lines line(s) on stderr (expected 1):"
    cat "$err"
    failures=$((failures + 1))
  else
    echo "ok: $label -> 1: $(cat "$err")"
  fi
}

expect_refusal "no display at all" "tavrelov: 无法打开窗口：没有可用的显示"
expect_refusal "QT_QPA_PLATFORM=xcb without DISPLAY" "tavrelov: 无法打开窗口：图形界面无法启动" QT_QPA_PLATFORM=xcb
# A display number no X server listens on.
absent=150
while [ -e "/tmp/.X11-unix/X$absent" ] || [ -e "/tmp/.X$absent-lock" ]; do absent=$((absent + 1)); done
expect_refusal "DISPLAY of no server" "could not connect to display :$absent" "DISPLAY=:$absent"
expect_refusal "-platform xcb without DISPLAY" "tavrelov: 无法打开窗口：图形界面无法启动" -- -platform xcb

echo "$failures failed"
[ "$failures" -eq 0 ]
