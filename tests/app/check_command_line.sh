#!/usr/bin/env bash
# The program's command line as a user meets it: --help and --version answer
# without any display, an unknown option is refused with the usage and exit
# status 2, and the toolkit's own options still open the window.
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
