#!/usr/bin/env bash
# While a worker decodes a PNG whose hundreds of compressed text chunks keep
# it busy until its deadline, the main window stays drawn (screenshots taken
# before the error box came look like the idle window's), then the error box
# says why, and the program goes on.
source "$(dirname "$0")/desktop.sh"
/usr/bin/python3 - "$work/text.png" <<'PY'
import struct, sys, zlib
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
text = zlib.compress(b"a" * (10 << 20), 9)
png = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", 64, 64, 8, 2, 0, 0, 0))
png += b"".join(chunk(b"zTXt", b"Comment%d\0\0" % i + text) for i in range(400))
png += chunk(b"IDAT", zlib.compress(bytes(64 * 193))) + chunk(b"IEND", b"")
open(sys.argv[1], "wb").write(png)
PY
start_program
idle=$(shot "$MAIN" idle)

click_icon "$MAIN" 369 26   # Ouvrir
dialog=$(wait_window '^Ouvrir$') || fail "no open dialog"
type_file_name "$work/text.png"
wait_gone '^Ouvrir$' || fail "the open dialog stayed"
# Where the dialog was, the X server shows what it drew until the window's
# next paint: the first shot is taken a moment later, well inside the second
# or more that the worker stays busy.
sleep 0.2
taken=0
for n in $(seq 30); do
  import -window "$MAIN" "$shots/$journey-busy-$n.png"
  # A shot counts when the error box had not come yet once it was taken.
  xdotool search --all --onlyvisible --pid "$pid" --name '^CORVELUNE 1\.2$' >/dev/null 2>&1 && break
  taken=$n
  sleep 0.05
done
((taken > 0)) || fail "the reading ended before a screenshot was taken"
for n in $(seq "$taken"); do
  /usr/bin/python3 "$here/drawn_like.py" "$shots/$journey-busy-$n.png" "$idle" || fail "the window was not drawn while the worker decoded"
done
box=$(wait_window '^CORVELUNE 1\.2$') || fail "no error box"
shot "$box" error >/dev/null
xdotool key Return
wait_gone '^CORVELUNE 1\.2$' || fail "the error box stayed"
quit_program
pass "the window drawn in $taken screenshots while a worker decoded"
