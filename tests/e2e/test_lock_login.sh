#!/usr/bin/env bash
# User log-in on the lock screen: the panel instead of the buttons; a wrong password gives the error and
# keeps what was typed; a user of users.lst typed in mixed case logs in and the buttons come; the log-out
# button brings the panel back with the boxes as they were, and Enter logs the same user in again.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24
printf ' 2 \r\n"Ann Lee"\r\n"Secret"\r\n"Bob"\r\n"pw"\r\n' >"$E2E_DATA/users.lst"
printf ' 1 \r\n"L&og Out"\r\n 0 \r\n 0 \r\n 2000 \r\n 600 \r\n"&LogOut"\r\n' >"$E2E_DATA/butticon.lst"
# A solid background, so that the panel and the button show against it.
e2e_preset Settings CurrentlyRunning=False EnableUsers=True BackgroundType=2 GradientIniR=0 GradientIniG=0 \
    GradientIniB=128
e2e_start_locked

# The panel (2412 x 2172 twips, centred) covers the middle of the screen; no button at the top left.
panel_hidden() { e2e_pixels_are 512,384=000080; }
panel_shown() { ! panel_hidden; }
button_shown() { ! e2e_pixels_are 20,20=000080; }
e2e_wait_for 5 panel_shown || e2e_fail "no log-in panel"
e2e_pixels_are 20,20=000080 || e2e_fail "a button shows before the log-in"

# A wrong password: the error, and both boxes keep what was typed.
e2e_type "aNN lEE"
e2e_key alt+p
e2e_type "wrong"
e2e_key Return
e2e_window "Error" 5 >/dev/null || e2e_die "no error message for a wrong password"
e2e_assert_eq "log" "21 Failed User Login - aNN lEE, ********" "$(e2e_log_entries | tail -n1)"
grep -q wrong "$E2E_DATA/usage.log" && e2e_fail "the typed password is in the log"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Error" || e2e_fail "the error did not close"
e2e_pixels_are 20,20=000080 || e2e_fail "a wrong password showed the buttons"

# The right password in another case (the name box still holds the name).
e2e_key alt+p ctrl+a BackSpace
e2e_type "sECRET"
e2e_key Return
e2e_wait_for 5 button_shown || e2e_die "no buttons after the log-in"
e2e_wait_for 5 panel_hidden || e2e_fail "the panel stayed after the log-in"
e2e_assert_eq "log" "20 Completed User Login - aNN lEE" "$(e2e_log_entries | tail -n1)"

# Log out with the button's key: the panel is back, Enter logs the same user in again.
e2e_key alt+o
e2e_wait_for 5 panel_shown || e2e_fail "the log-out did not bring the panel back"
e2e_assert_eq "log" "09 Run Program - L&og Out|22 Logged Out" "$(e2e_log_entries | tail -n2 | paste -sd'|')"
e2e_key Return
e2e_wait_for 5 panel_hidden || e2e_fail "Enter did not log the same user in again"
e2e_assert_eq "log" "20 Completed User Login - aNN lEE" "$(e2e_log_entries | tail -n1)"
e2e_assert_eq "keyboard grab" AlreadyGrabbed "$(e2e_grab_status)"
e2e_finish
