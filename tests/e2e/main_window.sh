#!/usr/bin/env bash
# Starts the program in the X server named by DISPLAY and works it as a user:
# Ouvrir a photo, Enregistrer it at 80 %, then the quit confirmation (Esc keeps
# the program, Oui ends it). The saved file must be cjpeg's of the same pixels.
set -euo pipefail
program=$1
source "$(dirname "$0")/skip.sh"
if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then missing_service "no X server at DISPLAY"; fi
work=$(mktemp -d)
trap 'kill "$pid" 2>/dev/null || true; rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=xcb HOME=$work
fail() { echo "FAIL: $*"; import -window root "$work/failure.png" 2>/dev/null || true; exit 1; }

# A photo-like picture of odd size.
convert -size 333x211 plasma:red-blue -quality 90 "$work/photo.jpg"

"$program" >"$work/out.log" 2>&1 &
pid=$!
window=""
for _ in $(seq 100); do
  window=$(xdotool search --onlyvisible --name '^CORVELUNE \(Version 1\.2\)$' 2>/dev/null | head -1 || true)
  [[ -n "$window" ]] && break
  sleep 0.1
done
[[ -n "$window" ]] || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$window")"
[[ "$WIDTH" == 770 && "$HEIGHT" == 568 ]] || fail "window is ${WIDTH}x${HEIGHT}"

wait_for() {  # wait_for NAME: a visible window whose title matches
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  return 1
}
wait_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# Ouvrir (icon at 369, 26): type the path into the dialog.
xdotool mousemove --window "$window" 385 42 click 1
sleep 0.8
xdotool type --delay 5 "$work/photo.jpg"
xdotool key Return
sleep 0.8

# Enregistrer (369, 102): save under another name in the same folder.
xdotool mousemove --window "$window" 385 118 click 1
sleep 0.8
xdotool key ctrl+a
xdotool type --delay 5 "$work/saved.jpg"
xdotool key Return
for _ in $(seq 50); do [[ -s "$work/saved.jpg" ]] && break; sleep 0.1; done
[[ -s "$work/saved.jpg" ]] || fail "Enregistrer wrote nothing"
djpeg -dct float -ppm "$work/photo.jpg" | cjpeg -dct float -baseline -quality 80 >"$work/expected.jpg"
cmp -s "$work/saved.jpg" "$work/expected.jpg" || fail "the saved file differs from cjpeg's"

# A right click asks; Esc keeps the program running.
xdotool mousemove --window "$window" 600 200 click 3
wait_for '^Confirmation$' || fail "no confirmation after a right click"
xdotool key Escape
wait_gone '^Confirmation$' || fail "Esc did not close the confirmation"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "Esc ended the program"

# The quit icon (369, 292) asks again; Oui ends the program.
xdotool mousemove --window "$window" 385 308 click 1
wait_for '^Confirmation$' || fail "no confirmation from the quit icon"
xdotool key Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Oui did not end the program"
wait "$pid" || fail "the program ended with status $?"
echo "PASS: open, save, quit confirmation"
