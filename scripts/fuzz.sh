#!/usr/bin/env bash
# Builds the sanitizer tree (scripts/fuzz-build.sh) and runs the harnesses of
# Fuzz/ with libFuzzer.
#   scripts/fuzz.sh [--ci] [--seconds N] [--jobs N] [--no-build] [harness ...]
# --ci runs every harness for 30 seconds when 8 or more run at a time; with
# fewer jobs each runs 30 * jobs / 8 seconds (at least 10), so that CI's
# fuzzing phase on a small machine takes about the time it takes on a large
# one; without --ci each runs for 300 seconds (--seconds changes either). --no-build runs the harnesses already
# built, so that sources can change while a long run goes on. Harnesses run
# --jobs at a time (TAVRIX_JOBS or 1; each keeps its own time). The corpus
# each run grows is kept in build/fuzz/corpus/
# and starts from the seeds in Fuzz/corpus/ and, where they fit, the test
# suites of ../shared/testdata/ (read in place). A crash, hang, leak or
# sanitizer report fails the script; its input lands in build/fuzz/findings/.
# Each run adds a line to build/fuzz/runs.tsv: harness, seconds taken, runs,
# executions per second, result.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=300
ci=0
given=
jobs="${TAVRIX_JOBS:-1}"
names=()
build=1
while [ $# -gt 0 ]; do
  case "$1" in
    --ci) ci=1 ;;
    --seconds) given="$2"; shift ;;
    --jobs) jobs="$2"; shift ;;
    --no-build) build=0 ;;
    -*) echo "unknown option: $1" >&2; exit 2 ;;
    *) names+=("$1") ;;
  esac
  shift
done
if [ -n "$given" ]; then
  seconds="$given"
elif [ "$ci" -eq 1 ]; then
  seconds=$((jobs >= 8 ? 30 : jobs * 30 / 8))
  if [ "$seconds" -lt 10 ]; then seconds=10; fi
fi

if ! command -v clang++ >/dev/null; then
  echo "fuzz.sh: clang++ is missing (scripts/install-deps.sh installs it)" >&2
  exit 1
fi
[ "$build" -eq 1 ] && bash scripts/fuzz-build.sh

out=build/fuzz
bins=build/sanitize/bin/fuzz
testdata=../shared/testdata
mkdir -p "$out/corpus" "$out/findings" "$out/logs" "$out/seeds"
if [ "${#names[@]}" -eq 0 ]; then
  for h in "$bins"/fuzz_*; do names+=("${h##*/fuzz_}"); done
fi

# Seeds read from the shared test suites.
extra_seeds() {
  case "$1" in
    JSON) [ -d "$testdata/json/JSONTestSuite" ] && echo "$testdata/json/JSONTestSuite" ;;
    XPath31)
      # The first expressions of the QT3 parse cases, one file each.
      if [ -f "$testdata/xpath31/qt3-parse.tsv" ]; then
        local dir="$out/seeds/XPath31"
        if [ ! -d "$dir" ]; then
          mkdir -p "$dir"
          awk -F'\t' -v dir="$dir" 'NR % 40 == 1 { f = dir "/qt3-" NR; printf "%s", $4 > f; close(f) }' \
            "$testdata/xpath31/qt3-parse.tsv"
        fi
        echo "$dir"
      fi ;;
    # The writer's golden syntax files.
    XMLSyntax) echo "Tests/XMLSyntax/Golden" ;;
    # The shipped catalogues, window layout and settings files.
    POCatalogue) echo "Data/Languages"; echo "Data/Languages - Do Not Localize" ;;
    WindowLayout | WorkspaceSettings) echo "Data/Settings" ;;
  esac
  return 0
}

# The longest input a harness is given: syntax files are bigger than the
# other readers' inputs.
max_len() {
  case "$1" in
    XMLSyntax) echo 16384 ;;
    *) echo 8192 ;;
  esac
}

run_one() {
  local name="$1" bin="$bins/fuzz_$1" log="$out/logs/$1.log"
  if [ ! -x "$bin" ]; then echo "no harness $name" >&2; return 1; fi
  mkdir -p "$out/corpus/$name"
  local seeds=("Fuzz/corpus/$name") more
  # One folder a line.
  while IFS= read -r more; do [ -n "$more" ] && seeds+=("$more"); done < <(extra_seeds "$name")
  local rc=0 start=$SECONDS
  ASAN_OPTIONS="detect_leaks=1:allocator_may_return_null=1:intercept_tls_get_addr=0" UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
    "$bin" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2048 -max_len="$(max_len "$name")" -print_final_stats=1 \
    -artifact_prefix="$out/findings/$name-" "$out/corpus/$name" "${seeds[@]}" >"$log" 2>&1 || rc=$?
  local runs eps took=$((SECONDS - start))
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
  eps="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)"
  local result=ok
  [ "$rc" -ne 0 ] && result=FAILED
  printf '%s\t%s\t%s\t%s\t%s\n' "$name" "$took" "${runs:-?}" "${eps:-?}" "$result" >>"$out/runs.tsv"
  printf '%-14s %5ss %10s runs %8s exec/s  %s\n' "$name" "$took" "${runs:-?}" "${eps:-?}" "$result"
  if [ "$rc" -ne 0 ]; then
    grep -E "ERROR|FUZZ_CHECK|SUMMARY|foreign|without a message|Test unit written" "$log" | head -20 >&2 || true
    echo "full log: $log" >&2
  fi
  return "$rc"
}

failed=0
pids=()
for name in "${names[@]}"; do
  run_one "$name" &
  pids+=($!)
  if [ "${#pids[@]}" -ge "$jobs" ]; then
    wait "${pids[0]}" || failed=1
    pids=("${pids[@]:1}")
  fi
done
for p in "${pids[@]}"; do wait "$p" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: findings; see build/fuzz/findings/ and build/fuzz/logs/" >&2
  exit 1
fi
