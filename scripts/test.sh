#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
#   scripts/test.sh [release|asan]
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
bash scripts/install-deps.sh
bash scripts/build.sh "$kind"
ctest --test-dir "build/$kind" --output-on-failure -j "${TAVRIX_JOBS:-$(nproc)}"
