#!/usr/bin/env bash
# "corvelune photo.jpg" shows the photo in the source pane; Convertir makes
# its JPEG picture in the result pane; Enregistrer writes cjpeg's bytes of the
# same pixels at 80 %.
source "$(dirname "$0")/desktop.sh"
make_photo "$work/photo.jpg"
start_program "$work/photo.jpg"

source_shot=$(shot "$MAIN" opened)
expect_picture "$source_shot" 40 16 321 321 '#665E55' 40 75 321 203
# The result pane is still empty.
/usr/bin/python3 "$here/picture_bounds.py" "$source_shot" 409 16 321 321 '#665E55' >/dev/null 2>&1 &&
  fail "the result pane shows a picture before Convertir"

click_icon "$MAIN" 369 64   # Convertir
converted=$(shot "$MAIN" converted)
expect_picture "$converted" 409 16 321 321 '#665E55' 409 75 321 203

click_icon "$MAIN" 369 102  # Enregistrer
dialog=$(wait_window '^Enregistrer sous$') || fail "no save dialog"
expect_place "$dialog" $((MAIN_X + 52)) $((MAIN_Y + 40)) "the save dialog"
shot "$dialog" save-dialog >/dev/null
type_file_name "$work/saved.jpg"
wait_file "$work/saved.jpg" || fail "Enregistrer wrote nothing"
djpeg -dct float -ppm "$work/photo.jpg" | cjpeg -dct float -baseline -quality 80 >"$work/expected.jpg"
cmp -s "$work/saved.jpg" "$work/expected.jpg" || fail "the saved file differs from cjpeg's"
quit_program
pass "open with, Convertir, Enregistrer"
