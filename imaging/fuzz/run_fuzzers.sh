#!/bin/sh
# Runs every fuzzer for SECONDS (default 600) in parallel, each with a seed
# corpus written by make_fuzz_seeds. Usage: run_fuzzers.sh BUILD_DIR WORK_DIR [SECONDS]
set -eu
build=$1/imaging/fuzz
work=$2
seconds=${3:-600}
here=$(cd "$(dirname "$0")" && pwd)
export LSAN_OPTIONS=suppressions=$here/lsan.supp
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$work/xdg}
mkdir -p -m700 "$XDG_RUNTIME_DIR"
"$build/make_fuzz_seeds" "$work/seeds"
for run in animator:pic wavefront:rla metafile:wmf metafile:emf jpeg:jpeg qt_readers:qt; do
  target=${run%%:*}; seeds=${run##*:}
  mkdir -p "$work/corpus-$seeds" "$work/artifacts-$seeds"
  "$build/fuzz_$target" -max_total_time="$seconds" -rss_limit_mb=3072 -malloc_limit_mb=2200 -timeout=10 \
    -artifact_prefix="$work/artifacts-$seeds/" "$work/corpus-$seeds" "$work/seeds/$seeds" \
    > "$work/log-$seeds.txt" 2>&1 &
done
wait
