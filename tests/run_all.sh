#!/usr/bin/env bash
# Builds everything and runs every test: the format check, the release build with its unit,
# end-to-end and hostile-input tests; morvane.exe cross-built for Windows with
# the end-to-end tests run on it under Wine; the whole suite again under
# AddressSanitizer and UndefinedBehaviorSanitizer, and under ThreadSanitizer;
# every fuzz target for about a minute. Needs the packages that the README
# lists.
set -euo pipefail
cd "$(dirname "$0")/.."

# The C++ sources as the project's clang-format settings lay them out.
git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

cmake --preset ci
cmake --build --preset ci -j "$(nproc)"
ctest --preset ci -j "$(nproc)"

started=$SECONDS
cmake --preset windows
cmake --build --preset windows -j "$(nproc)"
echo "windows: cross-build took $((SECONDS - started)) s"
# Linked statically: the exe needs only DLLs that every Windows has
# (SHELL32 for CommandLineToArgvW).
imports=$(x86_64-w64-mingw32-objdump -p build/windows/morvane.exe |
  sed -n 's/^[[:space:]]*DLL Name: //p' | LC_ALL=C sort | tr '\n' ' ')
echo "windows: morvane.exe imports ${imports}"
if [ "$imports" != "KERNEL32.dll SHELL32.dll msvcrt.dll " ]; then
  echo "windows: morvane.exe needs a DLL that Windows does not ship" >&2
  exit 1
fi
started=$SECONDS
# Every end-to-end module, each run also compared with the Linux build.
MORVANE_REFERENCE=build/ci/morvane tests/windows/run_e2e_under_wine.sh \
  build/windows/morvane.exe tests/e2e/test_*.py
echo "windows: Wine run took $((SECONDS - started)) s"

cmake --preset sanitize
cmake --build --preset sanitize -j "$(nproc)"
ctest --preset sanitize -j "$(nproc)"

# The whole suite again under ThreadSanitizer: every run that names no -j
# uses all cores, so each end-to-end and hostile test runs the phases on
# several threads; the first race report fails the run.
started=$SECONDS
cmake --preset tsan
cmake --build --preset tsan -j "$(nproc)"
ctest --preset tsan -j "$(nproc)"
echo "tsan: suite took $((SECONDS - started)) s"

# About a minute per fuzz target, up to four at once; any crash, leak,
# timeout or sanitizer report fails the run. Then every input of the
# corpora they built goes through the program and the Python-level check.
cmake --preset fuzz
cmake --build --preset fuzz -j "$(nproc)"
fuzz_jobs=$(( $(nproc) < 4 ? $(nproc) : 4 ))
python3 fuzz/run_fuzzers.py --seconds 60 --jobs "$fuzz_jobs" \
  --check-with build/ci/morvane
