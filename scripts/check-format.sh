#!/usr/bin/env bash
# Fails when a C++ file of Source, Tests, Bench or Fuzz is not laid out as
# .clang-format says. Tables that read better hand-aligned are kept between
# "// clang-format off" and "// clang-format on".
#   scripts/check-format.sh [--all]   every file (the default)
#   scripts/check-format.sh --fix     reformat every file in place
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:---all}"
mapfile -d '' files < <(git ls-files -z -- 'Source/*.h' 'Source/*.cpp' 'Tests/*.h' 'Tests/*.cpp' \
  'Bench/*.h' 'Bench/*.cpp' 'Fuzz/*.h' 'Fuzz/*.cpp')
case "$mode" in
  --fix)
    printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format -i
    echo "check-format: ${#files[@]} files formatted" ;;
  --all)
    if ! printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 50 clang-format --dry-run -Werror 2>/tmp/check-format.$$; then
      grep -E "^[^ ].*(error|warning):" /tmp/check-format.$$ | cut -d: -f1 | sort -u | head -50
      rm -f /tmp/check-format.$$
      echo "check-format: the files above need clang-format (scripts/check-format.sh --fix)"
      exit 1
    fi
    rm -f /tmp/check-format.$$
    echo "check-format: all ${#files[@]} files follow .clang-format" ;;
  *) echo "usage: scripts/check-format.sh [--all|--fix]" >&2; exit 2 ;;
esac
