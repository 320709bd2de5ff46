#!/usr/bin/env bash
# Builds the fuzzing tree build/fuzz: the whole project compiled by clang++
# with AddressSanitizer, UndefinedBehaviorSanitizer and coverage for
# libFuzzer, plus one harness per reader in Fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs="${TAVRIX_JOBS:-$(nproc)}"
cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O1 -gline-tables-only" \
  -DTAVRIX_FUZZ=ON -DTAVRIX_TESTS=OFF -DTAVRIX_BENCH=OFF >/dev/null
cmake --build build/fuzz -j "$jobs"
