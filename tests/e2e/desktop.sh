# Shared steps of the end-to-end journeys: sourced by each journey script,
# which is run as `bash JOURNEY.sh PROGRAM SHOTS_DIR` in the X server that
# scripts/test.sh starts. Every window is driven with xdotool at its own
# coordinates; screenshots are kept in SHOTS_DIR and looked at.
set -euo pipefail

program=$1
shots=$2
journey=$(basename "$0" .sh)
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/needs.sh"
need_x_server
mkdir -p "$shots"
work=$(mktemp -d)
pid=""
bus_pids=()
cleanup() {
  if [[ -n "$pid" ]]; then kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; fi
  for started in "${bus_pids[@]}"; do kill "$started" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=xcb HOME=$work
mkdir -p -m700 "$work/runtime"
export XDG_RUNTIME_DIR=$work/runtime

fail() {
  echo "FAIL ($journey): $*"
  import -window root "$shots/$journey-failure.png" 2>/dev/null || true
  [[ -s "$work/program.log" ]] && sed 's/^/  program: /' "$work/program.log"
  exit 1
}

# The photo of every journey: 333 x 211, so that it is shrunk into the panes.
make_photo() {  # make_photo FILE
  convert -size 333x211 plasma:red-blue -quality 90 "$1"
}

# Starts the program with its arguments and waits for the main window: MAIN
# is its id, MAIN_X and MAIN_Y its place on the screen.
start_program() {
  "$program" "$@" >"$work/program.log" 2>&1 &
  pid=$!
  MAIN=$(wait_window '^CORVELUNE \(Version 1\.2\)$') || fail "the main window did not appear"
  eval "$(xdotool getwindowgeometry --shell "$MAIN")"
  MAIN_X=$X MAIN_Y=$Y
  [[ "$WIDTH" == 770 && "$HEIGHT" == 568 ]] || fail "the main window is ${WIDTH}x${HEIGHT}"
  wait_painted "$MAIN" 5 5 || fail "the main window was never drawn"
  sleep 0.3
}

# Waits until a window has drawn itself: the pixel at X, Y is no longer black
# (every window of the program has a coloured background there).
wait_painted() {  # wait_painted WINDOW X Y
  for _ in $(seq 100); do
    if ! import -window "$1" -crop "1x1+$2+$3" txt:- 2>/dev/null | grep -q '#000000'; then return 0; fi
    sleep 0.1
  done
  return 1
}

# The id of the program's visible window whose name matches, once it is there.
wait_window() {  # wait_window REGEX
  local id
  for _ in $(seq 100); do
    id=$(xdotool search --all --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | tail -1 || true)
    if [[ -n "$id" ]]; then echo "$id"; return 0; fi
    sleep 0.1
  done
  return 1
}

wait_gone() {  # wait_gone REGEX
  for _ in $(seq 100); do
    xdotool search --all --onlyvisible --pid "$pid" --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# A click at a point of a window, in its own coordinates (button 1 unless told).
click() {  # click WINDOW X Y [BUTTON]
  xdotool mousemove --window "$1" "$2" "$3" click "${4:-1}"
  sleep 0.3
}

# A click in the middle of a 32 x 32 command icon whose top-left corner is given.
click_icon() {  # click_icon WINDOW LEFT TOP
  click "$1" $(($2 + 16)) $(($3 + 16))
}

# Types a path into the file dialog that has the focus and confirms it.
type_file_name() {  # type_file_name PATH
  xdotool key ctrl+a
  xdotool type --delay 5 "$1"
  xdotool key Return
}

# The top-left corner of a window on the screen, as "X Y".
window_place() {  # window_place WINDOW
  eval "$(xdotool getwindowgeometry --shell "$1")"
  echo "$X $Y"
}

expect_place() {  # expect_place WINDOW X Y WHAT
  local place
  place=$(window_place "$1")
  [[ "$place" == "$2 $3" ]] || fail "$4 is at $place, not at $2 $3"
}

# A screenshot of one window, kept as SHOTS_DIR/JOURNEY-NAME.png.
shot() {  # shot WINDOW NAME
  sleep 0.3
  import -window "$1" "$shots/$journey-$2.png"
  echo "$shots/$journey-$2.png"
}

# The picture of a pane in a screenshot lies inside the pane, at the place
# the pane's fit rule gives (see picture_bounds.py).
expect_picture() {  # expect_picture SHOT PANE_X PANE_Y PANE_W PANE_H BACKGROUND [EX EY EW EH]
  /usr/bin/python3 "$here/picture_bounds.py" "$@" >/dev/null || fail "picture misplaced in $1"
}

wait_file() {  # wait_file PATH
  for _ in $(seq 100); do [[ -s "$1" ]] && return 0; sleep 0.1; done
  return 1
}

# Ends the program through its quit confirmation and checks its exit status.
quit_program() {
  click_icon "$MAIN" 369 292
  wait_window '^Confirmation$' >/dev/null || fail "no quit confirmation"
  xdotool key Return
  for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
  kill -0 "$pid" 2>/dev/null && fail "Oui did not end the program"
  local status=0
  wait "$pid" || status=$?
  pid=""
  [[ $status == 0 ]] || fail "the program ended with status $status"
}

pass() {
  echo "PASS ($journey): $*"
}

# A D-Bus session of our own with the AT-SPI bus on it, for journeys that
# press the commands through AT-SPI; both are stopped by the journey's cleanup.
start_accessibility_bus() {
  local launcher=/usr/libexec/at-spi-bus-launcher
  [[ -x "$launcher" ]] || fail "$launcher is missing (scripts/deps.sh test installs it)"
  eval "$(dbus-launch --sh-syntax)"
  bus_pids+=("$DBUS_SESSION_BUS_PID")
  "$launcher" --launch-immediately >"$work/bus.log" 2>&1 &
  bus_pids=("$!" "${bus_pids[@]}")
  for _ in $(seq 50); do
    dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && return 0
    sleep 0.1
  done
  fail "the AT-SPI bus did not come up"
}
