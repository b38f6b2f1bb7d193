#!/usr/bin/env bash
# Informer shows the information dialog centred on the screen, with the
# photo inside its pane; a right click closes it.
source "$(dirname "$0")/desktop.sh"
make_photo "$work/photo.jpg"
start_program "$work/photo.jpg"

click_icon "$MAIN" 369 140  # Informer
dialog=$(wait_window '^ Informations$') || fail "no information dialog"
expect_place "$dialog" $(((1280 - 313) / 2)) $(((1024 - 452) / 2)) "the information dialog"
wait_painted "$dialog" 3 3 || fail "the information dialog was never drawn"
informed=$(shot "$dialog" shown)
# 333 x 211 shrunk into 297 x 297: 297 x 188, centred.
expect_picture "$informed" 8 8 297 297 '#4D4D39' 8 62 297 188
click "$dialog" 150 380 3
wait_gone '^ Informations$' || fail "a right click did not close the dialog"
quit_program
pass "Informer"
