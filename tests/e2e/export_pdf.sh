#!/usr/bin/env bash
# Multiplier, Convertir, Enregistrer a PDF of six copies: qpdf finds nothing
# wrong, pdfimages lists six images, each cjpeg's bytes of the pixels at 80 %.
source "$(dirname "$0")/desktop.sh"
make_photo "$work/photo.jpg"
start_program "$work/photo.jpg"

click_icon "$MAIN" 369 178  # Multiplier
window=$(wait_window '^PrincipalFormBis$') || fail "no export window"
expect_place "$window" $(((1280 - 684) / 2)) $(((1024 - 452) / 2)) "the export window"
wait_painted "$window" 5 5 || fail "the export window was never drawn"
click_icon "$window" 326 130  # Convertir
exported=$(shot "$window" converted)
# 333 x 211 shrunk into 308 x 351, and stretched over the whole 308 x 308.
expect_picture "$exported" 8 8 308 351 '#4D4D39' 8 86 308 195
expect_picture "$exported" 367 30 308 308 '#4D4D39' 367 30 308 308

click_icon "$window" 326 168  # Enregistrer
dialog=$(wait_window 'Exporter les images en PDF$') || fail "no export dialog"
wx=$(window_place "$window" | cut -d' ' -f1); wy=$(window_place "$window" | cut -d' ' -f2)
expect_place "$dialog" $((wx + 91)) $((wy + 40)) "the export dialog"
type_file_name "$work/six.pdf"
wait_file "$work/six.pdf" || fail "the export wrote nothing"
sleep 0.3
qpdf --check "$work/six.pdf" >"$work/qpdf.log" 2>&1 || fail "qpdf --check: $(cat "$work/qpdf.log")"
count=$(pdfimages -list "$work/six.pdf" | tail -n +3 | wc -l)
[[ $count == 6 ]] || fail "pdfimages lists $count images, not 6"
mkdir "$work/images"
pdfimages -j "$work/six.pdf" "$work/images/copy"
djpeg -dct float -ppm "$work/photo.jpg" | cjpeg -dct float -baseline -quality 80 >"$work/expected.jpg"
for image in "$work"/images/copy-*.jpg; do
  cmp -s "$image" "$work/expected.jpg" || fail "$(basename "$image") is not cjpeg's bytes"
done
# The page as a reader shows it, kept beside the screenshots.
pdftoppm -png -r 50 -singlefile "$work/six.pdf" "$shots/$journey-page"

click "$window" 200 200 3  # a right click closes the window
wait_gone '^PrincipalFormBis$' || fail "a right click did not close the export window"
quit_program
pass "Multiplier, Convertir, Enregistrer a PDF"
