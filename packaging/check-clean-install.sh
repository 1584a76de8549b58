#!/usr/bin/env bash
# Installs the Debian package into a fresh, minimal Debian 12 tree
# (debootstrap, as root) and starts the program there under Xvfb: shows that
# the package's dependencies are complete on a machine that has nothing else.
# Leaves a screenshot of the window as clean-install.png in the current folder.
#
# usage: sudo packaging/check-clean-install.sh path/to/tavrelov_*.deb [TREE]
set -euo pipefail

deb=$(realpath "$1")
tree=${2:-$(mktemp -d /tmp/tavrelov-clean.XXXXXX)}
export DEBIAN_FRONTEND=noninteractive

command -v debootstrap >/dev/null || apt-get install -y -q debootstrap
[ -x "$tree/bin/bash" ] || debootstrap --variant=minbase bookworm "$tree" http://deb.debian.org/debian
cp "$deb" "$tree/tmp/tavrelov.deb"
mount --bind /proc "$tree/proc"
trap 'umount "$tree/proc"' EXIT

chroot "$tree" /bin/bash -c '
  set -e
  apt-get update -q
  apt-get install -y -q /tmp/tavrelov.deb xvfb x11-apps
  Xvfb :42 -screen 0 1024x768x24 >/dev/null 2>&1 &
  sleep 2
  DISPLAY=:42 tavrelov &
  sleep 4
  kill -0 $! && echo "tavrelov is running"
  DISPLAY=:42 xwd -root -silent >/tmp/clean-install.xwd
  kill $! %1
'
cp "$tree/tmp/clean-install.xwd" clean-install.xwd
command -v convert >/dev/null && convert clean-install.xwd clean-install.png && rm clean-install.xwd
echo "installed and started in $tree"
