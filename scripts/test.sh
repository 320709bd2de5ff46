#!/usr/bin/env bash
# Installs what is missing, builds one tree and runs its tests.
#   scripts/test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
[ "$kind" = asan ] && kind=sanitize
bash scripts/install-deps.sh
bash scripts/build.sh "$kind"
ctest --test-dir "build/$kind" --output-on-failure --repeat until-pass:2 -j "${TAVRIX_JOBS:-$(nproc)}"
