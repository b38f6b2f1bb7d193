#!/usr/bin/env bash
# Builds corvelune-cli with ThreadSanitizer into build/tsan/ (or
# $CORVELUNE_BUILD_DIR/tsan/), where the test app_cli_thread_sanitizer finds
# it; without this build that test is skipped. Only the program and the
# libraries it links are built.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_BUILD_DIR:-$root/build}/tsan
jobs=${CORVELUNE_JOBS:-$(nproc)}
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELUNE_BENCHMARKS=OFF \
  -DCMAKE_CXX_FLAGS="-fsanitize=thread -fno-omit-frame-pointer" \
  -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=thread" >/dev/null
cmake --build "$build" --target corvelune-cli -j "$jobs"
echo "ThreadSanitizer build: $build/corvelune-cli"
