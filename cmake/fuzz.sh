#!/usr/bin/env bash
# fuzz.sh PROGRAM SEEDS WORK: fuzzes for $FUZZ_SECONDS. The growing corpus, the log and any finding land in WORK.
set -euo pipefail
program=$1 seeds=$2 work=$3
mkdir -p "$work/corpus"
cd "$work"
if ! "$program" corpus "$seeds" -max_total_time="${FUZZ_SECONDS:-60}" -timeout=25 >log 2>&1; then
    tail -n 60 log
    exit 1
fi
echo "$(basename "$program"): $(tail -n 1 log)"
