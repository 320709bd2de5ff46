#!/usr/bin/env bash
# Fails when lines changed since the base are not laid out as .clang-format
# says. The base is where this branch left main (or origin/main); on main
# itself (a fresh clone) the commit before HEAD; with no earlier commit (a
# shallow clone) nothing is checked. Only changed lines are checked, so older
# hand-wrapped code stays as it is until someone edits it.
#   scripts/check-format.sh [base]
set -euo pipefail
cd "$(dirname "$0")/.."
base="${1:-}"
if [ -z "$base" ]; then
  for ref in main origin/main; do
    if git rev-parse -q --verify "$ref" >/dev/null; then
      [ "$(git rev-parse "$ref")" != "$(git rev-parse HEAD)" ] && base="$(git merge-base HEAD "$ref" || true)"
      break
    fi
  done
  if [ -z "$base" ] || [ "$base" = "$(git rev-parse HEAD)" ]; then
    base="$(git rev-parse -q --verify HEAD~1 || true)"
  fi
fi
if [ -z "$base" ]; then
  echo "check-format: no earlier commit to compare with"
  exit 0
fi
out="$(git clang-format --diff --extensions h,cpp "$base" -- Source Tests Bench Fuzz 2>&1 || true)"
case "$out" in
  ""|*"no modified files to format"*|*"did not modify any files"*)
    echo "check-format: changed lines since ${base:0:12} follow .clang-format" ;;
  *)
    echo "$out"
    echo "check-format: lines changed since ${base:0:12} need clang-format (git clang-format $base)"
    exit 1 ;;
esac
