#!/usr/bin/env bash
# Builds everything and runs every test: the normal build in build/, then a
# sanitizer build with the fuzz targets in build-san/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc)

cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure -j "$jobs"

CC=clang CXX=clang++ cmake -S . -B build-san -G Ninja -DCMAKE_BUILD_TYPE=Debug \
  -DTARN_SANITIZE=ON -DTARN_FUZZ=ON -DTARN_FUZZ_SECONDS="${TARN_FUZZ_SECONDS:-60}"
cmake --build build-san -j "$jobs"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build-san --output-on-failure -j "$jobs" -LE benchmark
