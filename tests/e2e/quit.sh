#!/usr/bin/env bash
# The quit confirmation comes centred over the main window; Esc keeps the
# program, Oui by the quit icon ends it with status 0.
source "$(dirname "$0")/desktop.sh"
start_program

click "$MAIN" 600 200 3
box=$(wait_window '^Confirmation$') || fail "no confirmation after a right click"
eval "$(xdotool getwindowgeometry --shell "$box")"
expect_place "$box" $((MAIN_X + (770 - WIDTH) / 2)) $((MAIN_Y + (568 - HEIGHT) / 2)) "the confirmation"
shot "$box" confirmation >/dev/null
xdotool key Escape
wait_gone '^Confirmation$' || fail "Esc did not close the confirmation"
sleep 0.3
kill -0 "$pid" 2>/dev/null || fail "Esc ended the program"
quit_program
pass "quit confirmation"
