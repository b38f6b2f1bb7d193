#!/usr/bin/env bash
# Configures and builds Corvelune into build/ (or $CORVELUNE_BUILD_DIR), with
# the benchmarks unless CORVELUNE_BENCHMARKS=OFF.
# With CORVELUNE_SANITIZE=1 the build is instrumented with AddressSanitizer and
# UndefinedBehaviorSanitizer, at -O1, with line tables only (what the reports
# name) and without the benchmarks, so that it stays quick to build and to run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_BUILD_DIR:-$root/build}
options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCORVELUNE_BENCHMARKS=${CORVELUNE_BENCHMARKS:-ON}")
if [[ "${CORVELUNE_SANITIZE:-0}" == 1 ]]; then
  options+=(-DCORVELUNE_SANITIZE=ON -DCORVELUNE_BENCHMARKS=OFF "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O1 -g1")
fi
# The ThreadSanitizer build of corvelune-cli that the tests use, when another
# tree holds it (scripts/test.sh makes one for both trees).
if [[ -n "${CORVELUNE_TSAN_CLI:-}" ]]; then
  options+=("-DCORVELUNE_TSAN_CLI=$CORVELUNE_TSAN_CLI")
fi
cmake -S "$root" -B "$build" "${options[@]}" >/dev/null
cmake --build "$build" -j "$(nproc)"
