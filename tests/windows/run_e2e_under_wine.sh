#!/usr/bin/env bash
# Runs end-to-end test modules against morvane.exe under Wine, headless.
#
# Usage: run_e2e_under_wine.sh EXE MODULE...
#
# Each MODULE is a Python test module that takes the program's path as its
# argument; it gets the path of a launcher that starts EXE as a shell in a
# console window does: through console_shell.cpp (built here with MinGW-w64),
# which runs EXE on the console that the two then share and waits for it.
# MORVANE_ALONE_ON_CONSOLE names a second launcher, plain `wine EXE`: on a
# terminal Wine gives EXE a console that it is the only process on, as a
# double-clicked program or a folder dropped on it is.
# MORVANE_TARGET=windows tells the test helpers that messages name output
# files with "\"; MORVANE_REFERENCE, when set by the caller, names a native
# build to compare with.
#
# Wine runs as on a Chinese Windows, with code page 936: its locale is
# zh_CN.UTF-8, generated with localedef into build/wine-locale (from the
# `locales` package's sources) and named by LOCPATH for Wine only. The Wine
# prefix lives in build/wine-prefix unless WINEPREFIX says otherwise, and is
# created on first use. Exits non-zero when any module fails, after running
# them all.
set -euo pipefail

if [ $# -lt 2 ]; then
  echo "usage: $0 EXE MODULE..." >&2
  exit 2
fi
exe=$(realpath "$1")
shift

repo=$(cd "$(dirname "$0")/../.." && pwd)
export WINEPREFIX=${WINEPREFIX:-$repo/build/wine-prefix}
export WINEDEBUG=-all
# No display: console programs need none, and no window may open. No Mono or
# Gecko installers either, which a new prefix would otherwise offer.
unset DISPLAY WAYLAND_DISPLAY
export WINEDLLOVERRIDES="mscoree=;mshtml="
export MORVANE_TARGET=windows

# Wine's locale, and so its code page, follows the Unix locale.
locales=$repo/build/wine-locale
if [ ! -f "$locales/zh_CN.UTF-8/LC_CTYPE" ]; then
  mkdir -p "$locales"
  localedef -i zh_CN -f UTF-8 "$locales/zh_CN.UTF-8"
fi
chinese=(env "LOCPATH=$locales" LC_ALL=zh_CN.UTF-8)

scratch=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Creates the prefix, or brings it up to date, before any test runs, so that
# no run of the program prints Wine's own notices about it.
mkdir -p "$WINEPREFIX"
"${chinese[@]}" wineboot --init </dev/null >/dev/null 2>&1
wineserver --wait
# One server for every run of the modules, instead of one started per run.
# The first program started in it also starts Wine's background services,
# which would inherit that program's output pipes and keep them open after
# it ends; a first program with no pipes takes that part.
wineserver --persistent
"${chinese[@]}" wine cmd /c exit </dev/null >/dev/null 2>&1
# A Chinese text that cmd writes to a pipe comes in the code page's bytes.
echoed=$("${chinese[@]}" wine cmd /c echo 模组 </dev/null | od -An -tx1 | tr -d ' \n')
if [ "$echoed" != c4a3d7e90d0a ]; then
  echo "$0: Wine does not run with code page 936 (cmd echoed $echoed)" >&2
  exit 1
fi

# The compiler of cmake/mingw-w64-x86_64.cmake.
x86_64-w64-mingw32-g++-posix -O1 -static -o "$scratch/console_shell.exe" \
  "$repo/tests/windows/console_shell.cpp"
windows_exe=$("${chinese[@]}" winepath -w "$exe" 2>/dev/null)
launcher=$scratch/morvane
printf '#!/bin/sh\nexec env LOCPATH=%s LC_ALL=zh_CN.UTF-8 wine %s %s "$@"\n' \
  "'$locales'" "'$scratch/console_shell.exe'" "'$windows_exe'" >"$launcher"
alone=$scratch/morvane-alone
printf '#!/bin/sh\nexec env LOCPATH=%s LC_ALL=zh_CN.UTF-8 wine %s "$@"\n' \
  "'$locales'" "'$exe'" >"$alone"
chmod +x "$launcher" "$alone"
export MORVANE_ALONE_ON_CONSOLE=$alone

status=0
for module in "$@"; do
  echo "== $module under Wine"
  python3 "$module" "$launcher" || status=1
done
exit $status
