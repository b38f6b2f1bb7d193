#!/usr/bin/env bash
# Copier of the source pane hands the decoded photo to another program:
# xclip sees an image/png whose pixels are djpeg's of the file.
source "$(dirname "$0")/desktop.sh"
make_photo "$work/photo.jpg"
start_program "$work/photo.jpg"
expect_picture "$(shot "$MAIN" opened)" 40 16 321 321 '#665E55' 40 75 321 203

click_icon "$MAIN" 4 178  # Copier (source)
targets=""
for _ in $(seq 50); do
  targets=$(xclip -selection clipboard -t TARGETS -o 2>/dev/null || true)
  grep -qx 'image/png' <<<"$targets" && break
  sleep 0.1
done
grep -qx 'image/png' <<<"$targets" || fail "the clipboard offers no image/png: $targets"
xclip -selection clipboard -t image/png -o >"$work/pasted.png"
djpeg -dct float -ppm "$work/photo.jpg" >"$work/decoded.ppm"
/usr/bin/python3 - "$work/pasted.png" "$work/decoded.ppm" <<'PY' || fail "the pasted pixels are not the photo's"
import sys
from PIL import Image, ImageChops
pasted, decoded = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
sys.exit(pasted.size != decoded.size or ImageChops.difference(pasted, decoded).getbbox() is not None)
PY
quit_program
pass "Copier into another program"
