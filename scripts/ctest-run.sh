#!/usr/bin/env bash
# Runs every test of one build tree once; a failed test labelled "display"
# (a binary that drives its own X server) runs once more, every other failure
# stands. Ends with the list of the tests that passed only on their second
# run, so that an intermittent fault is seen and not hidden by the retry.
#   scripts/ctest-run.sh <build folder> [jobs]
# RETRIED_FILE, when set, names a file the retried tests are appended to
# (.ci/run prints it at its end).
set -uo pipefail
tree="$1"
jobs="${2:-${TAVRIX_JOBS:-$(nproc)}}"
failed_log="$tree/Testing/Temporary/LastTestsFailed.log"

# ctest writes the failed-tests log only when a test failed and leaves an
# older one in place otherwise: a log of an earlier run in the same tree
# would name tests this run never failed (and have them retried, and the
# run reported as passed, when it failed before any test ran).
rm -f "$failed_log"
ctest --test-dir "$tree" --output-on-failure -j "$jobs"
rc=$?
[ "$rc" -eq 0 ] && { echo "tests that needed a second try: none"; exit 0; }
[ -f "$failed_log" ] || exit "$rc"

# The names ctest recorded as failed ("<number>:<name>" a line), split by label.
mapfile -t failed < <(sed 's/^[0-9]*://' "$failed_log")
mapfile -t display < <(ctest --test-dir "$tree" -N -L display | sed -n 's/^ *Test *#[0-9]*: //p')
declare -A is_display=()
for t in "${display[@]}"; do is_display["$t"]=1; done
others=()
retry=()
for t in "${failed[@]}"; do
  if [ -n "${is_display[$t]:-}" ]; then retry+=("$t"); else others+=("$t"); fi
done
if [ "${#others[@]}" -gt 0 ]; then
  echo "failed (not retried: only display tests are):"
  printf '  %s\n' "${others[@]}"
  if [ "${#retry[@]}" -gt 0 ]; then
    # The run fails whatever their second run says: they are named, not run.
    echo "display tests that failed too (not run again):"
    printf '  %s\n' "${retry[@]}"
  fi
  exit 1
fi

echo "=== running the ${#retry[@]} failed display test(s) once more"
ctest --test-dir "$tree" --output-on-failure -j "$jobs" --rerun-failed
rc=$?
if [ "$rc" -ne 0 ]; then
  echo "display tests that failed on both runs: see the output above"
  exit "$rc"
fi
echo "tests that needed a second try:"
printf '  %s\n' "${retry[@]}"
if [ -n "${RETRIED_FILE:-}" ]; then
  for t in "${retry[@]}"; do printf '%s: %s\n' "$tree" "$t" >>"$RETRIED_FILE"; done
fi
exit 0
