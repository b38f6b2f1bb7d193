#!/usr/bin/env bash
# Installs what is missing, builds Corvelune and installs it system-wide
# (into $PREFIX, /usr/local by default), with its menu entry, metainfo, icons
# and help pages.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${CORVELUNE_BUILD_DIR:-$root/build}
prefix=${PREFIX:-/usr/local}
"$root/scripts/deps.sh" run
"$root/scripts/build.sh"
as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}
as_root cmake --install "$build" --prefix "$prefix"
# Let the desktop see the new entry and icon at once where the tools exist.
command -v update-desktop-database >/dev/null && as_root update-desktop-database -q "$prefix/share/applications" || true
command -v gtk-update-icon-cache >/dev/null && as_root gtk-update-icon-cache -q -t "$prefix/share/icons/hicolor" || true
