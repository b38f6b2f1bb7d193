# The program on Qt's Wayland platform, in the weston at screen scale 2 that
# scripts/test.sh starts (CORVELUNE_WAYLAND_SOCKET; its input goes through
# the X server CORVELUNE_WAYLAND_INPUT_DISPLAY that weston runs in): its app
# id is the desktop entry's name, its fixed windows are fixed for the
# compositor and carry the program's own title bar (close only; Fermer ends
# the program), Ouvrir, Convertir and Enregistrer give the same bytes as under
# X11, Copier and Coller work with wl-paste and wl-copy, and weston's own
# screenshot shows a noise picture of the pane's device size pixel for pixel.
source "$(dirname "$0")/needs.sh"
[[ -S "${CORVELUNE_WAYLAND_SOCKET:-}" ]] || skip_for_want_of "no Wayland compositor at CORVELUNE_WAYLAND_SOCKET"
source "$(dirname "$0")/desktop.sh"
for tool in weston-screenshooter wl-copy wl-paste djpeg; do
  command -v "$tool" >/dev/null || fail "$tool is missing (scripts/deps.sh test installs it)"
done
start_accessibility_bus
export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1

# Noise of twice the source pane's 321 pixels wide, so that at scale 2 it is
# drawn unshrunk; another picture for Coller.
convert -size 642x408 xc:gray +noise Random -quality 95 "$work/noise.jpg"
convert -size 120x90 plasma:green-yellow "$work/pasted.png"

# The same journey under X11, for the bytes Enregistrer writes there.
journey() { /usr/bin/python3 "$here/commands_journey.py" "$@"; }
"$program" >"$work/program.log" 2>&1 &
pid=$!
journey files "$work/noise.jpg" "642 x 408 pixels" "$work/x11.jpg" || fail "Ouvrir, Convertir, Enregistrer under X11"
kill "$pid"; wait "$pid" 2>/dev/null || true; pid=""

export WAYLAND_DISPLAY=$CORVELUNE_WAYLAND_SOCKET QT_QPA_PLATFORM=wayland
# Qt's Wayland platform leaves its keyboard maps and its clipboard's data
# behind at exit; in a sanitizer's build, leaks are looked for in the X11
# journeys instead.
WAYLAND_DEBUG=1 DISPLAY= ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" "$program" >"$work/program.log" 2>&1 &
pid=$!
export DISPLAY=$CORVELUNE_WAYLAND_INPUT_DISPLAY
journey files "$work/noise.jpg" "642 x 408 pixels" "$work/wayland.jpg" || fail "Ouvrir, Convertir, Enregistrer"
cmp "$work/x11.jpg" "$work/wayland.jpg" || fail "Enregistrer wrote other bytes under Wayland than under X11"

grep -q 'xdg_toplevel@[0-9]*\.set_app_id("fr\.corvelune\.Corvelune")' "$work/program.log" \
  || fail "the app id is not fr.corvelune.Corvelune: $(grep -o 'set_app_id([^)]*)' "$work/program.log" | head -1)"
# The main window's size limits: minimum and maximum alike, its 770 x 568
# and the 24 of the title bar the program draws itself, Qt's decoration
# (which would offer minimise and maximise) being left out; no decoration is
# asked of the compositor either.
min=$(grep -o 'xdg_toplevel@[0-9]*\.set_min_size([0-9, ]*)' "$work/program.log" | head -1 | grep -o '([0-9, ]*)')
max=$(grep -o 'xdg_toplevel@[0-9]*\.set_max_size([0-9, ]*)' "$work/program.log" | head -1 | grep -o '([0-9, ]*)')
[[ "$min" == "(770, 592)" && "$min" == "$max" ]] || fail "the main window's size limits are $min and $max"
geometry=$(grep -o 'xdg_surface@[0-9]*\.set_window_geometry([0-9, ]*)' "$work/program.log" | head -1 | grep -o '([0-9, ]*)')
[[ "$geometry" == "(0, 0, 770, 592)" ]] || fail "the main window's surface is $geometry: Qt's decoration around it?"
! grep -q 'zxdg_[a-z_]*decoration[a-z0-9_]*@[0-9]*\.' "$work/program.log" || fail "a decoration was asked of the compositor"

# Weston's own screenshot at scale 2: the noise in the source pane, pixel for pixel.
(cd "$work" && weston-screenshooter) || fail "weston-screenshooter"
cp "$(ls "$work"/wayland-screenshot-*.png | head -1)" "$shots/$journey-scale2.png"
djpeg "$work/noise.jpg" >"$work/noise.ppm"
/usr/bin/python3 "$here/device_pixels.py" "$shots/$journey-scale2.png" "$work/noise.ppm" \
  || fail "the noise picture is not drawn in device pixels at scale 2"

# A Wayland client is told what the clipboard holds only while it has the
# keyboard focus. wl-copy takes the focus for a moment to set the clipboard;
# Coller, pressed through AT-SPI, gives the window none (a user's click on it
# would), so it is pressed once weston has given the focus back with the new
# offer, as the program's protocol log shows.
offer_pasted() {
  local seen
  seen=$(wc -l <"$work/program.log")
  wl-copy --foreground --type image/png <"$work/pasted.png" >/dev/null 2>&1 &
  echo $! >"$work/clip.pid"
  for _ in $(seq 100); do
    tail -n +$((seen + 1)) "$work/program.log" | grep -q 'wl_data_device@[0-9]*\.selection(wl_data_offer@' && return 0
    sleep 0.1
  done
  echo "the program was never offered wl-copy's picture" >&2
  return 1
}
export -f offer_pasted
export work
journey clipboard "642 x 408 pixels" "wl-paste --type image/png" "bash -c offer_pasted" "120 x 90 pixels" \
  || { kill "$(cat "$work/clip.pid")" 2>/dev/null; fail "Copier and Coller with wl-paste and wl-copy"; }
kill "$(cat "$work/clip.pid")" 2>/dev/null || true
# Fermer of the program's own title bar, pressed through AT-SPI, ends the
# program at once, as closing by the title bar does.
journey close || fail "Fermer of the main window's title bar"
for _ in $(seq 100); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
! kill -0 "$pid" 2>/dev/null || fail "the program still runs after Fermer"
wait "$pid" || fail "the program ended with status $? after Fermer"
pid=""
pass "app id, fixed size, own title bar with close only, same bytes as under X11, device pixels at scale 2, wl-paste and wl-copy"
