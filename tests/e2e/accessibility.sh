#!/usr/bin/env bash
# Starts a D-Bus session and the AT-SPI bus beside the X server named by
# DISPLAY, runs the program with its accessibility on, and reads its tree as a
# screen reader does (accessibility_tree.py). Everything started here is
# stopped by its PID.
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/skip.sh"
if [[ -z "${DISPLAY:-}" ]] || ! xdpyinfo >/dev/null 2>&1; then missing_service "no X server at DISPLAY"; fi
launcher=/usr/libexec/at-spi-bus-launcher
for tool in dbus-launch "$launcher" xclip convert; do
  command -v "$tool" >/dev/null || { echo "FAIL: $tool is missing (scripts/deps.sh test installs it)"; exit 1; }
done
/usr/bin/python3 -c 'import pyatspi' || { echo "FAIL: python3-pyatspi is missing"; exit 1; }

work=$(mktemp -d)
pids=()
cleanup() {
  for pid in ${program_pid:-} ${clip_pid:-} "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  for pid in ${program_pid:-} ${clip_pid:-}; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export HOME=$work QT_QPA_PLATFORM=xcb
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m700 "$XDG_RUNTIME_DIR"

# A session bus of our own, then the accessibility bus on it.
eval "$(dbus-launch --sh-syntax)"
pids+=("$DBUS_SESSION_BUS_PID")
"$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
pids=("$!" "${pids[@]}")
for _ in $(seq 50); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.1
done

# A picture on the clipboard for Coller.
convert -size 333x211 plasma:red-blue "$work/picture.png"
xclip -quiet -selection clipboard -t image/png -i "$work/picture.png" >/dev/null 2>&1 &
clip_pid=$!

QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$program" >"$work/program.log" 2>&1 &
program_pid=$!

status=0
/usr/bin/python3 "$here/accessibility_tree.py" "333 x 211 pixels" || status=$?
if [[ $status -eq 0 ]]; then
  # Oui of the quit confirmation, pressed through AT-SPI, ends the program.
  for _ in $(seq 50); do kill -0 "$program_pid" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program_pid" 2>/dev/null; then
    echo "FAIL: Oui pressed through AT-SPI did not end the program"; status=1
  else
    wait "$program_pid" || { echo "FAIL: the program ended with status $?"; status=1; }
    program_pid=""
  fi
fi
[[ $status -eq 0 ]] && echo "PASS: the accessibility tree names every command and runs them" || cat "$work/program.log"
exit "$status"
