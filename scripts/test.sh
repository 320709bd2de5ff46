#!/usr/bin/env bash
# Installs what is missing, builds one tree and runs its tests.
#   scripts/test.sh [release|sanitize]
set -euo pipefail
cd "$(dirname "$0")/.."
kind="${1:-release}"
[ "$kind" = asan ] && kind=sanitize
bash scripts/install-deps.sh
bash scripts/build.sh "$kind"
bash scripts/ctest-run.sh "build/$kind" "${TAVRIX_JOBS:-$(nproc)}"
