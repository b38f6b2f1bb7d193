#!/usr/bin/env bash
# Removes what scripts/install.sh put into $PREFIX (/usr/local by default), as
# its manifest there lists it: the files, then the caches and folders the
# install created (a folder only once empty), and brings the "Open with" and
# icon caches that stay up to date.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
prefix=$(realpath -m "${PREFIX:-/usr/local}")
manifest=$prefix/share/corvelune/install-manifest.txt
source "$root/scripts/prefix.sh"

if [[ ! -f "$manifest" ]]; then
  echo "Nothing installed by scripts/install.sh in $prefix (no $manifest)." >&2
  exit 1
fi
entries=$(cat "$manifest")
while read -r kind path; do
  [[ "$kind" == file ]] && as_root rm -f -- "$path"
done <<<"$entries"
refresh_desktop_caches "$prefix"
# Caches the install created: refreshed above only to be dropped now.
while read -r kind path; do
  if [[ "$kind" == file && -e "$path" ]]; then as_root rm -f -- "$path"; fi
done <<<"$entries"
while read -r kind path; do
  if [[ "$kind" == folder && -d "$path" ]]; then as_root rmdir --ignore-fail-on-non-empty -- "$path"; fi
done <<<"$entries"
echo "Removed from $prefix what the install had put there."
