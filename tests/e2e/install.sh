#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the desktop entry and the
# metainfo validate without an error or a warning, the installed program
# starts with its icon on the main window, and F1 opens its help on the
# start page (found under share/corvelune, not beside the program); the
# decoder modules are found in the installed library folder.
source "$(dirname "$0")/desktop.sh"
build=$3
prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 || fail "cmake --install: $(cat "$work/install.log")"
desktop=$prefix/share/applications/fr.corvelune.Corvelune.desktop
metainfo=$prefix/share/metainfo/fr.corvelune.Corvelune.metainfo.xml
for file in "$desktop" "$metainfo" "$prefix/bin/corvelune" "$prefix/share/corvelune/help/index.html" \
            "$prefix/share/icons/hicolor/scalable/apps/corvelune.svg" \
            "$prefix/share/icons/hicolor/48x48/apps/corvelune.png"; do
  [[ -e "$file" ]] || fail "not installed: ${file#"$prefix"/}"
done
# The decoder modules are loaded from the installed library folder.
printf 'P6\n16 16\n255\n' >"$work/grey.ppm"
head -c 768 /dev/zero | tr '\0' '\200' >>"$work/grey.ppm"
{ cjpeg "$work/grey.ppm" >"$work/grey.jpg" && heif-enc -q 80 "$work/grey.jpg" -o "$work/grey.heic"; } >/dev/null 2>&1 \
  || fail "no HEIC picture made"
loaded=$(LD_DEBUG=files "$prefix/bin/corvelune-cli" info "$work/grey.heic" 2>&1 >/dev/null | grep 'corvelune_heif' || true)
[[ "$loaded" == *"file=$prefix/"*"/corvelune/corvelune_heif.so [0];  dynamically loaded"* ]] \
  || fail "the HEIF module was not loaded from the installed folder: $loaded"

said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate: $said"
[[ -z "$said" ]] || fail "desktop-file-validate: $said"
said=$(appstreamcli validate --no-net "$metainfo" 2>&1) || fail "appstreamcli: $said"
grep -qE '^[[:space:]]*[EW]:' <<<"$said" && fail "appstreamcli: $said"

program=$prefix/bin/corvelune
start_program
# Read whole: with pipefail, `xprop | head` fails whenever head closes the pipe first.
xprop -id "$MAIN" _NET_WM_ICON >"$work/icon.txt" 2>&1 || true
icon=$(head -c 200 "$work/icon.txt")
grep -q '_NET_WM_ICON(CARDINAL) = ' <<<"$icon" || fail "no icon on the main window: $icon"

xdotool windowfocus --sync "$MAIN"
xdotool key F1
help=$(wait_window '^Aide de Corvelune$') || fail "F1 opened no help window"
wait_painted "$help" 5 5 || fail "the help window was never drawn"
page=$(shot "$help" start-page)
# The start page's title is drawn in its own colour (#4D4D39); the page that
# says the help cannot be found has black text only.
/usr/bin/python3 - "$page" <<'PY' || fail "the help window does not show its start page"
import sys
from PIL import Image
image = Image.open(sys.argv[1]).convert("RGB")
title = sum(1 for p in image.getdata() if max(abs(a - b) for a, b in zip(p, (0x4D, 0x4D, 0x39))) < 12)
sys.exit(title < 200)
PY
# Esc closes the help window.
xdotool windowfocus --sync "$help"
xdotool key Escape
wait_gone '^Aide de Corvelune$' || fail "Esc did not close the help window"
quit_program
pass "installed, validated, started with its icon and its help"
