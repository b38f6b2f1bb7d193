#!/usr/bin/env bash
# A journey on the keyboard alone, under a window manager (openbox, started
# and stopped here): XTEST key presses only, no click. Ouvrir from the focused
# icon, the quality slider reached by Tab and set to 35, Convertir and
# Enregistrer by their keys (the file is cjpeg's bytes of the pixels at 35),
# 3 copies exported to PDF from the export window (pdfimages lists 3 images),
# a picture pasted from xclip, both panes cleared, Quitter.
source "$(dirname "$0")/desktop.sh"
for tool in openbox xclip xprop; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done

openbox --sm-disable >"$work/openbox.log" 2>&1 &
wm_pid=$!
clip_pid=""
trap 'kill $wm_pid ${clip_pid:-} 2>/dev/null || true; wait $wm_pid ${clip_pid:-} 2>/dev/null || true; cleanup' EXIT
for _ in $(seq 50); do
  xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break
  sleep 0.1
done
xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || fail "openbox did not start"

keys() {  # keys KEY... : pressed one after the other into the focused window
  xdotool key --delay 40 "$@"
  sleep 0.3
}

make_photo "$work/photo.jpg"
start_program
xdotool search --sync --onlyvisible --pid "$pid" --name '^CORVELUNE' >/dev/null

# The focus starts on Ouvrir: Space runs it, and the file is typed.
keys space
wait_window 'Ouvrir|Open|\.jpg' >/dev/null || fail "Space on Ouvrir showed no open dialog"
sleep 0.5
type_file_name "$work/photo.jpg"
wait_gone 'Ouvrir une image|Open' || true
sleep 0.5
shot "$MAIN" opened >/dev/null
expect_picture "$shots/$journey-opened.png" 40 16 321 321 '#665E55'

# From Ouvrir, the fifteenth Tab reaches the quality slider: 80, four pages
# down to 40, five steps left to 35.
keys $(printf 'Tab %.0s' $(seq 15))
keys Next Next Next Next Left Left Left Left Left
shot "$MAIN" quality >/dev/null

keys ctrl+shift+c
keys ctrl+s
wait_window 'Enregistrer|Save' >/dev/null || fail "Ctrl+S showed no save dialog"
sleep 0.5
type_file_name "$work/saved.jpg"
wait_file "$work/saved.jpg" || fail "Ctrl+S wrote nothing"
sleep 0.3
djpeg -dct float -ppm "$work/photo.jpg" | cjpeg -dct float -baseline -quality 35 >"$work/expected.jpg"
cmp -s "$work/saved.jpg" "$work/expected.jpg" || fail "the saved file is not cjpeg's bytes at quality 35"

# The export window: Convertir, the copies down from 6 to 3 without the
# focus, the PDF written, Esc closes it.
keys ctrl+e
window=$(wait_window '^PrincipalFormBis$') || fail "Ctrl+E showed no export window"
wait_painted "$window" 5 5 || fail "the export window was never drawn"
keys ctrl+shift+c
keys alt+Down alt+Down alt+Down
shot "$window" copies >/dev/null
keys ctrl+s
wait_window 'Exporter les images en PDF$' >/dev/null || fail "Ctrl+S showed no export dialog"
sleep 0.5
type_file_name "$work/three.pdf"
wait_file "$work/three.pdf" || fail "the export wrote nothing"
sleep 0.3
count=$(pdfimages -list "$work/three.pdf" | tail -n +3 | wc -l)
[[ $count == 3 ]] || fail "pdfimages lists $count images, not 3"
keys Escape
wait_gone '^PrincipalFormBis$' || fail "Esc did not close the export window"

# A picture of another size on the clipboard, pasted into the source pane
# (neither pane has the focus: the focus is still on the quality slider).
convert -size 200x120 xc:'#20A040' "$work/pasted.png"
xclip -quiet -selection clipboard -t image/png -i "$work/pasted.png" >/dev/null 2>&1 &
clip_pid=$!
sleep 0.5
keys ctrl+v
shot "$MAIN" pasted >/dev/null
PICTURE_GROW=0 expect_picture "$shots/$journey-pasted.png" 40 16 321 321 '#665E55' 100 116 200 120

# Suppr clears the source pane; seven Maj+Tab from the slider reach the
# result pane, where Suppr clears that one.
keys Delete
keys $(printf 'shift+Tab %.0s' $(seq 7))
keys Delete
shot "$MAIN" cleared >/dev/null
for pane in "40 16" "409 16"; do
  if PICTURE_GROW=0 /usr/bin/python3 "$here/picture_bounds.py" "$shots/$journey-cleared.png" $pane 321 321 '#665E55' \
      >/dev/null 2>&1; then
    fail "the pane at $pane still shows a picture"
  fi
done

# Ctrl+Q asks; Entrée answers Oui.
keys ctrl+q
wait_window '^Confirmation$' >/dev/null || fail "Ctrl+Q showed no confirmation"
keys Return
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
kill -0 "$pid" 2>/dev/null && fail "Oui did not end the program"
status=0
wait "$pid" || status=$?
pid=""
[[ $status == 0 ]] || fail "the program ended with status $status"
pass "the whole journey on the keyboard"
