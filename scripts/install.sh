#!/usr/bin/env bash
# Installs what is missing, builds only what is installed (no tests, no
# benchmarks, no GoogleTest) into build-install/ (or
# $CORVELUNE_INSTALL_BUILD_DIR) and installs Corvelune into $PREFIX
# (/usr/local by default), with its menu entry, metainfo, icons, help and
# manual pages and shell completion, keeping the list of what it put there
# for scripts/uninstall.sh (see install-tree.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_INSTALL_BUILD_DIR:-$root/build-install}
prefix=$(realpath -m "${PREFIX:-/usr/local}")

echo "== Packages"
"$root/scripts/deps.sh" install
echo "== Build in $build"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVELUNE_INSTALLED_ONLY=ON \
  -DCMAKE_INSTALL_PREFIX="$prefix"
cmake --build "$build" -j "$(nproc)"

PREFIX=$prefix "$root/scripts/install-tree.sh" "$build"
