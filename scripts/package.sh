#!/usr/bin/env bash
# Builds the Debian package corvelune_<version>_<arch>.deb (and its -dbgsym)
# into dist/ (or $CORVELUNE_PACKAGE_DIR), from the files of this checkout
# copied into a scratch folder, so that the tree stays as it is. Installs the
# build dependencies that debian/control names first (through sudo unless
# root), then checks the result with lintian, whose findings fail the script.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
out=${CORVELUNE_PACKAGE_DIR:-$root/dist}

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

echo "== Packaging tools and build dependencies"
as_root apt-get update
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends dpkg-dev debhelper lintian
as_root env DEBIAN_FRONTEND=noninteractive apt-get build-dep -y "$root"

scratch=$(mktemp -d /tmp/corvelune-package.XXXXXX)
trap 'rm -rf "$scratch"' EXIT
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
source=$scratch/corvelune-${version%-*}
mkdir -p "$source"
echo "== Sources copied into $source"
if git -C "$root" rev-parse --git-dir >/dev/null 2>&1; then
  # The tracked files and the new ones not ignored, as they are in the tree.
  (cd "$root" && git ls-files -z --cached --others --exclude-standard |
    tar --null --ignore-failed-read -T - -cf -) | tar -xf - -C "$source"
else
  (cd "$root" && tar --exclude='./build*' --exclude=./dist -cf - .) | tar -xf - -C "$source"
fi

echo "== Build"
(cd "$source" && DEB_BUILD_OPTIONS="parallel=$(nproc) ${DEB_BUILD_OPTIONS:-}" dpkg-buildpackage -b -us -uc)

mkdir -p "$out"
arch=$(dpkg --print-architecture)
changes=$scratch/corvelune_${version}_${arch}.changes
# Everything the build made, as its .changes file lists it.
files=$(sed -n '/^Files:/,/^[^ ]/s/^ [0-9a-f]\{32\} [0-9]* [^ ]* [^ ]* //p' "$changes")
for file in $files; do cp "$scratch/$file" "$out/"; done
cp "$changes" "$out/"
echo "== Made in $out:"
for file in $files; do echo "  $file"; done

echo "== lintian"
# lintian advises against running as root; as nobody it reads dist/ as anyone may.
lint=(lintian --fail-on error,warning --info "$out/corvelune_${version}_${arch}.changes")
if [[ $(id -u) -eq 0 ]] && command -v runuser >/dev/null; then lint=(runuser -u nobody -- "${lint[@]}"); fi
# From a folder that anyone may enter, wherever the script was started.
(cd / && "${lint[@]}")
echo "lintian: no error, no warning (overrides: debian/corvelune.lintian-overrides)"
