#!/usr/bin/env bash
# Builds everything and runs every test: the normal build in build/, then a
# sanitizer build with the fuzz targets in build-san/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

# The run must leave the checkout as it found it: a file that a test writes
# into the source tree (untracked, ignored or not; the build directories
# aside) fails the run.
untracked() {
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    git ls-files --others --directory | grep -v -e '^build/$' -e '^build-[^/]*/$' | sort || true
  fi
}
untracked_before=$(untracked)
check_clean() {
  local left
  left=$(comm -13 <(echo "$untracked_before") <(untracked))
  if [ -n "$left" ]; then
    echo "The test run left untracked files in the checkout:" >&2
    echo "$left" >&2
    exit 1
  fi
}

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"
check_clean

CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTARN_SANITIZE=ON -DTARN_FUZZ=ON -DTARN_FUZZ_SECONDS="${TARN_FUZZ_SECONDS:-60}"
cmake --build build-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs" -LE benchmark
check_clean
