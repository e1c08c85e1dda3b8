#!/usr/bin/env bash
# With no lock up (the admin screen's windows), a pop-up menu holds the keyboard and the pointer while it
# is open, so a click anywhere else closes it, and lets go of both when it closes.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked
admin=$(e2e_admin_log_in)
e2e_click_in "$admin" 276 40
viewer=$(e2e_window "View Log" 10) || e2e_die "the log viewer did not open"
keyboard_free() { [ "$(e2e_grab_status)" = GrabSuccess ]; }
e2e_wait_for 5 keyboard_free || e2e_die "the keyboard stayed grabbed after the unlock"
base=$("$XGRAB" mapped)
more_mapped() { [ "$("$XGRAB" mapped)" -gt "$base" ]; }
as_before() { [ "$("$XGRAB" mapped)" -le "$base" ]; }

read -r x y _ <<<"$(e2e_geometry "$viewer")"
xdotool mousemove $((x + 100)) $((y + 60)) click 3
e2e_wait_for 5 more_mapped || e2e_die "no context menu"
e2e_wait_for 5 e2e_keyboard_grabbed || e2e_fail "the open menu does not hold the keyboard"
e2e_assert_eq "pointer with the menu open" AlreadyGrabbed "$(e2e_pointer_grab_status)"
# A click outside the menu, on the screen beside the viewer, closes it and lets go of both.
xdotool mousemove 1015 760 click 1
e2e_wait_for 5 as_before || e2e_fail "a click outside did not close the menu"
e2e_wait_for 5 keyboard_free || e2e_fail "the keyboard stayed grabbed after the menu"
e2e_assert_eq "pointer after the menu" GrabSuccess "$(e2e_pointer_grab_status)"
# Escape closes it too.
xdotool mousemove $((x + 100)) $((y + 60)) click 3
e2e_wait_for 5 more_mapped || e2e_die "no context menu the second time"
e2e_key Escape
e2e_wait_for 5 as_before || e2e_fail "Escape did not close the menu"
e2e_wait_for 5 keyboard_free || e2e_fail "the keyboard stayed grabbed after Escape"
e2e_finish
