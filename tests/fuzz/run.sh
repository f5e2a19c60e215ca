#!/bin/sh
# Runs every fuzz target in BIN_DIR for FUZZ_SECONDS each, FUZZ_JOBS at a time, from its seeds in
# corpus/<target>/; what it learns goes to BIN_DIR/../fuzz-corpus/<target>/, crashes to
# BIN_DIR/../fuzz-findings/. Usage: run.sh BIN_DIR. Fails when any target found something.
set -eu
bin=$(cd "$1" && pwd)
here=$(cd "$(dirname "$0")" && pwd)
seconds=${FUZZ_SECONDS:-180}
jobs=${FUZZ_JOBS:-1}
work="$bin/.."
mkdir -p "$work/fuzz-corpus" "$work/fuzz-findings" "$work/fuzz-logs"
# Leaks in Qt's plug-in loading stay for the process's life; our code's leaks are checked in test-asan.
export ASAN_OPTIONS=detect_leaks=0:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

run_one() {
  name=$1
  mkdir -p "$work/fuzz-corpus/$name"
  seeds="$here/corpus/$name"
  [ -d "$seeds" ] || seeds=""
  if "$bin/$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$work/fuzz-findings/$name-" \
      "$work/fuzz-corpus/$name" $seeds >"$work/fuzz-logs/$name.log" 2>&1; then
    result=ok
  else
    result=FOUND
  fi
  runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$work/fuzz-logs/$name.log" | tail -n 1)
  printf '%-24s %-6s %12s executions\n' "$name" "$result" "${runs:-?}"
  [ "$result" = ok ]
}

names=$(cd "$bin" && ls fuzz_* 2>/dev/null | sort)
[ -n "$names" ] || { echo "no fuzz targets in $bin" >&2; exit 1; }
status=0
running=0
pids=""
for name in $names; do
  run_one "$name" &
  pids="$pids $!"
  running=$((running + 1))
  if [ "$running" -ge "$jobs" ]; then
    for pid in $pids; do wait "$pid" || status=1; done
    pids=""
    running=0
  fi
done
for pid in $pids; do wait "$pid" || status=1; done
if [ "$status" -ne 0 ]; then
  echo "fuzzing found problems: see $work/fuzz-findings and $work/fuzz-logs" >&2
fi
exit "$status"
