#!/usr/bin/env bash
# install-tree.sh BUILD: installs the build folder BUILD into $PREFIX
# (/usr/local by default), brings the "Open with" and icon caches up to date,
# and keeps in $PREFIX/share/corvelune/install-manifest.txt what it put there:
# every file, the caches and the folders that were not there before (the
# prefix included, deepest first), for scripts/uninstall.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$1
prefix=$(realpath -m "${PREFIX:-/usr/local}")
manifest=$prefix/share/corvelune/install-manifest.txt
source "$root/scripts/prefix.sh"

if [[ -f "$manifest" ]]; then
  echo "Corvelune is already installed in $prefix: scripts/uninstall.sh first." >&2
  exit 1
fi
echo "== Install into $prefix"
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
touch "$scratch/folders-before"
[[ -d "$prefix" ]] && find "$prefix" -xdev -type d | LC_ALL=C sort >"$scratch/folders-before"
caches_before=()
while read -r cache; do [[ -e "$cache" ]] && caches_before+=("$cache"); done < <(desktop_cache_files "$prefix")
as_root cmake --install "$build" --prefix "$prefix"
installed=$scratch/installed
# CMake ends its list without a newline.
{ cat "$build/install_manifest.txt"; echo; } | grep -v '^$' >"$installed"
refresh_desktop_caches "$prefix"

{
  sed 's/^/file /' "$installed"
  echo "file $manifest"
  while read -r cache; do
    [[ -e "$cache" && " ${caches_before[*]} " != *" $cache "* ]] && echo "file $cache"
  done < <(desktop_cache_files "$prefix")
  { cat "$installed"; desktop_cache_files "$prefix"; } | while read -r path; do
    folder=$(dirname "$path")
    while [[ "$folder" == "$prefix"/* ]]; do
      echo "$folder"
      folder=$(dirname "$folder")
    done
    echo "$prefix"
  done | LC_ALL=C sort -u | LC_ALL=C comm -23 - "$scratch/folders-before" |
    awk '{ print length($0) "\t" $0 }' | sort -rn | cut -f2- | sed 's/^/folder /'
} >"$scratch/manifest"
as_root cp "$scratch/manifest" "$manifest"
echo "Installed; what was put there is listed in $manifest"
