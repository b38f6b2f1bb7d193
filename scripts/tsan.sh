#!/usr/bin/env bash
# The parallel batch under ThreadSanitizer, run by hand: builds corvelune-cli
# with -fsanitize=thread into build/tsan/ (or $CORVELUNE_BUILD_DIR/tsan/),
# builds the test program app_cli_thread_sanitizer in the ordinary build, and
# runs it; it fails on any race reported.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_BUILD_DIR:-$root/build}
tsan_build=$build/tsan
jobs=${CORVELUNE_JOBS:-$(nproc)}
cmake -S "$root" -B "$tsan_build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELUNE_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$tsan_build" --target corvelune-cli -j "$jobs"
cmake -S "$root" -B "$build" -DCORVELUNE_TSAN_CLI="$tsan_build/corvelune-cli" >/dev/null
cmake --build "$build" --target app_cli_thread_sanitizer -j "$jobs"
"$build/tests/app/cli/app_cli_thread_sanitizer"
