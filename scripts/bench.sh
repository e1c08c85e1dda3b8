#!/usr/bin/env bash
# Runs every benchmark: the Google Benchmark executables, then bench/*.sh.
set -euo pipefail
build=${1:-build}
status=0
for b in "$build"/bench/bench_*; do
  [ -f "$b" ] && [ -x "$b" ] || continue
  echo "== $(basename "$b")"
  "$b" --benchmark_counters_tabular=true || status=1
done
for s in bench/*.sh; do
  [ -f "$s" ] || continue
  echo "== $(basename "$s")"
  WH_BUILD_DIR="$build" bash "$s" || status=1
done
exit $status
