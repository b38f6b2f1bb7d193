# The program under X11 at screen scale 2 (QT_SCALE_FACTOR, in the large
# X server CORVELUNE_HIDPI_DISPLAY that scripts/test.sh starts): a noise
# picture handed to it lands in the source pane pixel for pixel, not in
# 2 x 2 blocks of one colour.
source "$(dirname "$0")/needs.sh"
[[ -n "${CORVELUNE_HIDPI_DISPLAY:-}" ]] || skip_for_want_of "no large X server at CORVELUNE_HIDPI_DISPLAY"
export DISPLAY=$CORVELUNE_HIDPI_DISPLAY
source "$(dirname "$0")/desktop.sh"
export QT_SCALE_FACTOR=2
convert -size 642x408 xc:gray +noise Random -quality 95 "$work/noise.jpg"
"$program" "$work/noise.jpg" >"$work/program.log" 2>&1 &
pid=$!
MAIN=$(wait_window '^CORVELUNE \(Version 1\.2\)$') || fail "the main window did not appear"
eval "$(xdotool getwindowgeometry --shell "$MAIN")"
[[ "$WIDTH" == 1540 && "$HEIGHT" == 1136 ]] || fail "the main window is ${WIDTH}x${HEIGHT} at scale 2"
sleep 2
shot "$MAIN" scale2 >/dev/null
djpeg "$work/noise.jpg" >"$work/noise.ppm"
/usr/bin/python3 "$here/device_pixels.py" "$shots/$journey-scale2.png" "$work/noise.ppm" \
  || fail "the noise picture is not drawn in device pixels at scale 2"
pass "the source pane shows the noise in device pixels at scale 2"
