#!/usr/bin/env bash
# Installs the Debian 12 packages that Corvelune needs, skipping those already
# there, with apt's progress shown. `deps.sh install` installs what building
# and running what is installed need (Qt's Wayland platform included);
# `deps.sh run` adds GoogleTest, for the whole build that scripts/build.sh
# makes; `deps.sh test` adds what the tests use (X server, a Wayland
# compositor and its clipboard tools, CUPS, JPEG and PDF tools, sample makers,
# the D-Bus session and AT-SPI bus with their Python bindings).
set -euo pipefail

BUILD_PACKAGES=(
  cmake g++ make pkg-config
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins qt6-translations-l10n libgl-dev
  libjpeg62-turbo-dev libmagick++-6.q16-dev
  libcups2-dev libheif-dev libwebp-dev libjxl-dev liblcms2-dev zlib1g-dev libtiff-dev libseccomp-dev
  fonts-liberation2 librsvg2-bin
  qt6-wayland
)
WHOLE_BUILD_PACKAGES=(libgtest-dev)
TEST_PACKAGES=(
  xvfb xauth xdotool xclip x11-utils imagemagick
  cups cups-client printer-driver-cups-pdf
  libjpeg-turbo-progs qpdf poppler-utils mupdf-tools
  graphicsmagick netpbm fonts-urw-base35 valgrind locales
  dbus-x11 at-spi2-core python3-pyatspi openbox
  desktop-file-utils appstream python3-pil libtiff-tools gifsicle xdg-utils man-db
  libheif-examples libavif-bin webp libjxl-tools liblcms2-utils libgs-common
  clang img2pdf
  weston wl-clipboard
)

packages=("${BUILD_PACKAGES[@]}")
case "${1:-run}" in
  install) ;;
  run) packages+=("${WHOLE_BUILD_PACKAGES[@]}") ;;
  test) packages+=("${WHOLE_BUILD_PACKAGES[@]}" "${TEST_PACKAGES[@]}") ;;
  *) echo "usage: deps.sh [install|run|test]" >&2; exit 2 ;;
esac

as_root() {
  if [[ $(id -u) -eq 0 ]]; then "$@"; else sudo "$@"; fi
}

missing=()
for package in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$package")
done

if [[ ${#missing[@]} -gt 0 ]]; then
  echo "Installing: ${missing[*]}"
  as_root apt-get update
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
fi

# The tests also run in a French session, which needs its locale.
locales=$(locale -a 2>/dev/null || true)
if [[ "${1:-run}" == test ]] && ! grep -qi '^fr_FR\.utf-\?8$' <<<"$locales"; then
  as_root sed -i 's/^# *\(fr_FR.UTF-8 UTF-8\)/\1/' /etc/locale.gen
  grep -q '^fr_FR.UTF-8 UTF-8' /etc/locale.gen || echo 'fr_FR.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
  as_root locale-gen >/dev/null
fi
