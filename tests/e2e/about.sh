#!/usr/bin/env bash
# The about icon shows the about dialog centred on the screen with its
# banner; a right click closes it.
source "$(dirname "$0")/desktop.sh"
start_program

click_icon "$MAIN" 369 254  # about
dialog=$(wait_window '^ A propos$') || fail "no about dialog"
expect_place "$dialog" $(((1280 - 401) / 2)) $(((1024 - 236) / 2)) "the about dialog"
wait_painted "$dialog" 3 3 || fail "the about dialog was never drawn"
about=$(shot "$dialog" shown)
# The banner picture covers (56, 0), 289 x 105, on the #665E55 background; the
# fader's text runs over its foot, so its top 80 rows are looked at.
PICTURE_GROW=0 expect_picture "$about" 56 0 289 80 '#665E55' 56 0 289 80
click "$dialog" 20 220 3
wait_gone '^ A propos$' || fail "a right click did not close the about dialog"
quit_program
pass "about dialog"
