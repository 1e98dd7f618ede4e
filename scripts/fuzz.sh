#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, ASan + UBSan) and runs each for SECONDS
# (default 30) on the corpus kept in fuzz/corpus/<target>/, in parallel up to JOBS at a time
# (default: the number of processors). New inputs go to build/fuzz/corpus/<target>/, findings
# to build/fuzz/findings/<target>/; the repository's corpus is only read.
#
#   bash scripts/fuzz.sh [SECONDS] [TARGET...]      e.g.  bash scripts/fuzz.sh 300 store_open
#
# Prints each target's executions and exits 1 when any target found something.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-30}"
shift || true
targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(store_open car_file track_file panel_file vehicle_settings service_settings scenario_file other_content)
fi
jobs="${JOBS:-$(nproc)}"
# The store syncs its file; in memory that costs nothing, on a disk it would cost most of each run.
if [ -z "${TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then export TMPDIR=/dev/shm; fi

bash scripts/setup.sh fuzz
cmake --preset fuzz > /dev/null
cmake --build --preset fuzz

run_one() {
  local target="$1" seconds="$2"
  local work="build/fuzz/corpus/$target" findings="build/fuzz/findings/$target"
  mkdir -p "$work" "$findings"
  local log="build/fuzz/logs/$target.log"
  mkdir -p build/fuzz/logs
  # The first directory takes new inputs; the kept corpus is read only.
  if "build/fuzz/fuzz/$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
      -print_final_stats=1 -artifact_prefix="$findings/" "$work" "fuzz/corpus/$target" \
      > "$log" 2>&1; then
    status=ok
  else
    status=FOUND
  fi
  local execs
  execs=$(grep -m1 'stat::number_of_executed_units' "$log" | awk '{print $2}')
  echo "$target: ${status}, ${execs:-?} executions in ${seconds} s"
  [ "$status" = ok ]
}
export -f run_one

printf '%s\n' "${targets[@]}" | xargs -P "$jobs" -I{} bash -c 'run_one "$@"' _ {} "$seconds"
