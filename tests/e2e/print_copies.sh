#!/usr/bin/env bash
# Seven copies printed to the CUPS queue of the test command: the copy count
# is set by a click in its groove (6 -> 7), and the page that cups-pdf writes
# shows the picture in the first seven squares of the grid and nowhere else.
source "$(dirname "$0")/desktop.sh"
out=${CORVELUNE_CUPS_PDF_OUT:-}
if [[ -z "$out" || ! -d "$out" ]] || ! lpstat -d 2>/dev/null | grep -q 'system default destination'; then
  missing_service "no CUPS queue at CORVELUNE_CUPS_PDF_OUT"
fi
make_photo "$work/photo.jpg"
start_program "$work/photo.jpg"

click "$MAIN" 750 384  # the copy-count groove, right of the thumb (strip at y 352)
before=$(shot "$MAIN" seven-copies)
expect_picture "$before" 40 16 321 321 '#665E55' 40 75 321 203
click_icon "$MAIN" 369 64   # Convertir
click_icon "$MAIN" 734 254  # Imprimer the result
confirmation=$(wait_window '^Confirmation$') || fail "no print confirmation"
shot "$confirmation" confirmation >/dev/null
ls "$out" >"$work/before.txt"
xdotool key Return
pdf=""
for _ in $(seq 600); do
  if [[ -z "$(lpstat -o 2>/dev/null)" ]]; then
    pdf=$(ls "$out" | grep -vxF -f "$work/before.txt" | grep '\.pdf$' | head -1 || true)
    [[ -n "$pdf" ]] && break
  fi
  sleep 0.1
done
[[ -n "$pdf" ]] || fail "no page came out of the queue"
pdftoppm -png -r 40 -singlefile "$out/$pdf" "$shots/$journey-page"
/usr/bin/python3 "$here/grid_copies.py" "$shots/$journey-page.png" 40 7 || fail "the printed page is wrong"
quit_program
pass "seven copies printed"
