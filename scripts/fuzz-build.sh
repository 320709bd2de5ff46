#!/usr/bin/env bash
# Builds the fuzzing harnesses of Fuzz/: they live in the sanitizer tree
# (build/sanitize), where the whole project is compiled by clang++ with
# AddressSanitizer, UndefinedBehaviorSanitizer and libFuzzer's coverage.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh sanitize
