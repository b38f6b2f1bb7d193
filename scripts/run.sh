#!/usr/bin/env bash
# Installs what is missing, builds and starts Corvelune.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/deps.sh" run
"$root/scripts/build.sh"
exec "${CORVELUNE_BUILD_DIR:-$root/build}/corvelune"
