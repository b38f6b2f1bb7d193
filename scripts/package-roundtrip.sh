#!/usr/bin/env bash
# package-roundtrip.sh [DEB]: the life of the package (dist/corvelune_1.2-1_amd64.deb
# by default) on a Debian 12 machine without any build package: a fresh
# minimal system made by debootstrap from the mirror apt is configured with,
# given what a desktop keeps its menus with (desktop-file-utils,
# shared-mime-info, gtk-update-icon-cache, man-db, xdg-utils) and what this
# check drives the program with (Xvfb, gio, xdotool). There the package is
# installed with apt, corvelune-cli --help and jpeg run, its manual pages, "Open with"
# and icon cache looked up, the program launched from its desktop entry by
# gio under Xvfb (screenshot in dist/), and the package removed, purged, and
# looked for: nothing of it may be left. Root only; takes some minutes.
# CORVELUNE_ROUNDTRIP_BASE=DIR starts from a copy of a debootstrap'ed DIR
# instead of a new one; CORVELUNE_ROUNDTRIP_DISPLAY picks the X display (118).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
deb=$(realpath "${1:-$root/dist/corvelune_1.2-1_amd64.deb}")
display=${CORVELUNE_ROUNDTRIP_DISPLAY:-118}
shots=$(dirname "$deb")
[[ $(id -u) -eq 0 ]] || { echo "package-roundtrip.sh needs root (debootstrap, chroot)." >&2; exit 1; }
[[ -f "$deb" ]] || { echo "No package $deb: bash scripts/package.sh first." >&2; exit 1; }
command -v debootstrap >/dev/null || apt-get install -y --no-install-recommends debootstrap

# The Debian mirror and its security mirror, as apt here knows them.
sources=$(cat /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources 2>/dev/null || true)
mirror_of() {  # mirror_of SUFFIX DEFAULT
  local found
  found=$(grep -oE "https?://[^ ]+/$1/?( |\$)" <<<"$sources" | head -1 | tr -d ' ')
  echo "${found%/}" | grep . || echo "$2"
}
mirror=$(mirror_of debian http://deb.debian.org/debian)
security=$(mirror_of debian-security http://deb.debian.org/debian-security)

chroot=$(mktemp -d /var/tmp/corvelune-roundtrip.XXXXXX)
# The system's root folder: its daemons' users (_apt, man) must get in.
chmod 755 "$chroot"
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  umount -R "$chroot/dev" 2>/dev/null || true
  umount "$chroot/proc" 2>/dev/null || true
  # Never delete through a mount that is still there.
  if [[ -z $(findmnt -rn -o TARGET | grep -F "$chroot/" || true) ]]; then rm -rf "$chroot"; else
    echo "Still mounted under $chroot: left in place." >&2; fi
}
trap cleanup EXIT
chroot_env=(env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8
  DEBIAN_FRONTEND=noninteractive DISPLAY=":$display" XDG_RUNTIME_DIR=/tmp/runtime)
in_chroot() { chroot "$chroot" "${chroot_env[@]}" "$@"; }
step() { echo; echo "== $*"; }

step "A Debian 12 system in $chroot (from $mirror)"
start=$SECONDS
if [[ -n "${CORVELUNE_ROUNDTRIP_BASE:-}" ]]; then
  cp -a "$CORVELUNE_ROUNDTRIP_BASE/." "$chroot/"
else
  debootstrap --variant=minbase bookworm "$chroot" "$mirror" >"$chroot.debootstrap.log" 2>&1 ||
    { tail -20 "$chroot.debootstrap.log"; exit 1; }
  rm -f "$chroot.debootstrap.log"
fi
printf 'deb %s bookworm main\ndeb %s bookworm-updates main\ndeb %s bookworm-security main\n' \
  "$mirror" "$mirror" "$security" >"$chroot/etc/apt/sources.list"
cp /etc/resolv.conf "$chroot/etc/resolv.conf"
mount -t proc proc "$chroot/proc"
mount --rbind /dev "$chroot/dev"
mount --make-rslave "$chroot/dev"
mkdir -p -m 700 "$chroot/tmp/runtime"
in_chroot apt-get update -q
in_chroot apt-get install -y -q --no-install-recommends desktop-file-utils shared-mime-info \
  gtk-update-icon-cache hicolor-icon-theme man-db xdg-utils xvfb xauth libglib2.0-bin xdotool x11-utils
dev=$(in_chroot dpkg-query -W -f '${Package}\n' | grep -E -- '-dev$' || true)
echo "Development packages there: ${dev:-none}"
echo "($((SECONDS - start)) s)"

step "apt install ./$(basename "$deb")"
cp "$deb" "$chroot/tmp/"
in_chroot apt install -y "./tmp/$(basename "$deb")" 2>&1 | grep -v 'does not have a stable CLI'
in_chroot dpkg -L corvelune >"$chroot/tmp/files"
echo "$(wc -l <"$chroot/tmp/files") paths; programs: $(grep -c '^/usr/bin/' "$chroot/tmp/files")," \
  "decoder modules: $(grep -c '/corvelune/.*\.so$' "$chroot/tmp/files")"

step "corvelune-cli --help"
help=$(in_chroot corvelune-cli --help)
head -8 <<<"$help"
step "corvelune-cli jpeg of a JPEG file, then of a PNG file"
# JPEG files alone go through the front and the worker for JPEG files, other
# files through corvelune-cli-full and the worker of every kind: all installed.
mkdir -p "$chroot/tmp/pictures/out"
convert -size 640x480 plasma:fractal -quality 90 "$chroot/tmp/pictures/photo.jpg"
convert -size 320x240 gradient:red-blue "$chroot/tmp/pictures/drawing.png"
in_chroot corvelune-cli jpeg -o /tmp/pictures/out /tmp/pictures/photo.jpg
in_chroot corvelune-cli jpeg -o /tmp/pictures/out /tmp/pictures/drawing.png
for made in photo drawing; do
  [[ $(head -c 2 "$chroot/tmp/pictures/out/$made.jpg" | od -An -tx1 | tr -d ' ') == ffd8 ]] \
    || { echo "FAIL: no JPEG file made of $made"; exit 1; }
done
echo "made: $(ls "$chroot/tmp/pictures/out" | tr '\n' ' ')"
rm -rf "$chroot/tmp/pictures"
step "man -w, xdg-mime, icon cache"
in_chroot man -w corvelune corvelune-cli
in_chroot whatis corvelune corvelune-cli
answer=$(in_chroot xdg-mime query default image/jpeg)
echo "xdg-mime query default image/jpeg: $answer"
[[ "$answer" == fr.corvelune.Corvelune.desktop ]] || { echo "FAIL: not the program's entry"; exit 1; }
grep -q corvelune "$chroot/usr/share/icons/hicolor/icon-theme.cache" && echo "icon-theme.cache names the icon"

step "gio launch of the desktop entry under Xvfb :$display"
# Started as a simple command, so that $! is the server itself.
chroot "$chroot" "${chroot_env[@]}" Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
for _ in $(seq 100); do in_chroot xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
in_chroot gio launch /usr/share/applications/fr.corvelune.Corvelune.desktop
window=$(in_chroot timeout 30 xdotool search --sync --name '^CORVELUNE \(Version 1\.2\)$' | head -1)
program=$(in_chroot xdotool getwindowpid "$window")
pids+=("$program")
sleep 2
in_chroot xwininfo -id "$window" | grep -E 'Width|Height|Map State'
if command -v import >/dev/null; then
  import -display ":$display" -window root "$shots/roundtrip-launched.png" && echo "screenshot: $shots/roundtrip-launched.png"
fi
kill "$program"
sleep 1

step "apt remove corvelune"
in_chroot apt remove -y corvelune 2>&1 | grep -v 'does not have a stable CLI'
step "apt purge corvelune"
# The package has no configuration file, so remove left dpkg nothing to
# purge; apt, which knew it only from the file, may then not find it at all.
in_chroot apt purge -y corvelune 2>&1 | grep -v 'does not have a stable CLI' || true
in_chroot dpkg --purge corvelune

step "What is left of the package"
left=$(while read -r path; do
  [[ "$path" == /. ]] && continue
  if [[ -L "$chroot$path" || -f "$chroot$path" ]]; then echo "file $path"
  elif [[ -d "$chroot$path" ]] && ! in_chroot dpkg -S "$path" >/dev/null 2>&1; then echo "folder $path"; fi
done <"$chroot/tmp/files")
named=$(cd "$chroot" && find . -xdev -iname '*corvelune*' -not -path './tmp/*' | sed 's/^\.//')
# The manual index is asked rather than read: its database keeps freed bytes.
caches=$(cd "$chroot" && grep -lai corvelune usr/share/applications/mimeinfo.cache usr/share/icons/hicolor/icon-theme.cache \
  usr/share/mime/mime.cache 2>/dev/null || true)
# man-db's trigger updates its index without purging (mandb -p), as for
# every package; its daily job purges. Run that job's command, then ask.
if in_chroot whatis corvelune >/dev/null 2>&1; then
  echo "whatis corvelune, before man-db's daily job: $(in_chroot whatis corvelune 2>&1)"
  in_chroot runuser -u man -- mandb --quiet
fi
in_chroot whatis corvelune >/dev/null 2>&1 && caches+=" the manual index (whatis)"
[[ -n $(in_chroot xdg-mime query default image/jpeg) ]] && caches+=" xdg-mime's default for JPEG"
status=$(in_chroot dpkg-query -W -f '${db:Status-Abbrev}' corvelune 2>/dev/null | grep -v '^[pu]n' || true)
echo "paths of dpkg -L still there: ${left:-none}"
echo "files named corvelune anywhere: ${named:-none}"
echo "caches naming it: ${caches:-none} (whatis corvelune: $(in_chroot whatis corvelune 2>&1 || true))"
echo "dpkg status: ${status:-not known}"
if [[ -n "$left$named$caches$status" ]]; then echo "FAIL: something is left"; exit 1; fi
echo "Nothing of the package is left. ($((SECONDS - start)) s in all)"
