#!/usr/bin/env bash
# Runs end-to-end test modules against morvane.exe under Wine, headless.
#
# Usage: run_e2e_under_wine.sh EXE MODULE...
#
# Each MODULE is a Python test module that takes the program's path as its
# argument; it gets the path of a launcher that starts `wine EXE`.
# MORVANE_TARGET=windows tells the test helpers that messages name output
# files with "\"; MORVANE_REFERENCE, when set by the caller, names a native
# build to compare with. The Wine prefix lives in build/wine-prefix unless
# WINEPREFIX says otherwise, and is created on first use. Exits non-zero when
# any module fails, after running them all.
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

scratch=$(mktemp -d)
cleanup() {
  wineserver -k 2>/dev/null || true
  rm -rf "$scratch"
}
trap cleanup EXIT

# Creates the prefix, or brings it up to date, before any test runs, so that
# no run of the program prints Wine's own notices about it.
mkdir -p "$WINEPREFIX"
wineboot --init </dev/null >/dev/null 2>&1
wineserver --wait
# One server for every run of the modules, instead of one started per run.
# The first program started in it also starts Wine's background services,
# which would inherit that program's output pipes and keep them open after
# it ends; a first program with no pipes takes that part.
wineserver --persistent
wine cmd /c exit </dev/null >/dev/null 2>&1

launcher=$scratch/morvane
printf '#!/bin/sh\nexec wine "%s" "$@"\n' "$exe" >"$launcher"
chmod +x "$launcher"

status=0
for module in "$@"; do
  echo "== $module under Wine"
  python3 "$module" "$launcher" || status=1
done
exit $status
