#!/usr/bin/env bash
# The long monkey run on the Debug build (AddressSanitizer and UndefinedBehaviorSanitizer):
# SEEDS seeds (default 10) of EVENTS events (default 100000), MONKEY_JOBS at a time (default 4).
# Each seed's output goes to build/debug/monkey/seed-N.log; a failing seed prints the command
# that plays it again. Exits 1 when any seed failed or crashed.
set -euo pipefail
cd "$(dirname "$0")/.."
seeds=${1:-10}
events=${2:-100000}
jobs=${MONKEY_JOBS:-4}
cmake --preset debug >/dev/null
cmake --build --preset debug --target sideslip_monkey >/dev/null
export SIDESLIP_CONTENT_DIR="$PWD/content"
mkdir -p build/debug/monkey
start=$(date +%s)
status=0
seq 1 "$seeds" | xargs -P "$jobs" -I{} sh -c \
    'build/debug/tests/reliability/monkey/sideslip_monkey --seed {} --events '"$events"' \
        > build/debug/monkey/seed-{}.log 2>&1 || { echo "seed {} FAILED (exit $?):"; cat build/debug/monkey/seed-{}.log; exit 1; }
     grep "^seed {}: ok" build/debug/monkey/seed-{}.log' || status=1
echo "monkey: $seeds seeds x $events events in $(( $(date +%s) - start )) s, $([ $status = 0 ] && echo "all passed" || echo "FAILURES above")"
exit $status
