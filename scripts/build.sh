#!/usr/bin/env bash
# Configures and builds one build tree.
#   scripts/build.sh [release|sanitize]
# release:  g++, optimised, with debug information split into .dwo files
#           beside the objects (build/release): the program and the tests;
#           the benchmarks on request (cmake --build build/release --target
#           bench_<Name>, or --target benchmarks).
# sanitize: clang++ with AddressSanitizer, UndefinedBehaviorSanitizer and
#           libFuzzer's coverage (build/sanitize): the tests and the fuzzing
#           harnesses, linked from the same objects ("asan" is an older name
#           of it).
# TAVRIX_JOBS sets the parallel jobs (default: every core); CI=true builds
# without debug information (nothing reads it there, and it halves the
# time spent compiling and linking), the benchmarks with everything else,
# their files at -O0 (CI only compiles and links them), and 16 files to a
# unity batch instead of 8 (the common headers are parsed and the common
# templates compiled half as often; a developer's tree keeps smaller batches
# for quicker rebuilds).
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
jobs="${TAVRIX_JOBS:-$(nproc)}"
[ "$kind" = asan ] && kind=sanitize
ci=()
# CI fails a build on any compiler warning (both trees build without one);
# a developer's or a user's build only prints them, so a newer compiler's
# new warning never stops a build outside CI.
if [ "${CI:-}" = true ]; then ci=(-DTAVRIX_UNITY_BATCH=16 -DCMAKE_COMPILE_WARNING_AS_ERROR=ON); fi
case "$kind" in
  release)
    flags=(-DTAVRIX_BENCH_OPT= -DTAVRIX_BENCH_IN_ALL=OFF -DTAVRIX_SPLIT_DWARF=ON)
    if [ "${CI:-}" = true ]; then
      flags=(-DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -DNDEBUG" -DTAVRIX_BENCH_OPT=-O0
        -DTAVRIX_BENCH_IN_ALL=ON -DTAVRIX_SPLIT_DWARF=OFF)
    fi
    cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "${flags[@]}" "${ci[@]}" >/dev/null ;;
  sanitize)
    cmake -S . -B build/sanitize -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
      -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
      -DTAVRIX_SANITIZE=ON -DTAVRIX_FUZZ=ON -DTAVRIX_BENCH=OFF "${ci[@]}" >/dev/null ;;
  *) echo "unknown build kind: $kind" >&2; exit 2 ;;
esac
cmake --build "build/$kind" -j "$jobs"
