#!/usr/bin/env bash
# The admin log-in from the keyboard: Alt+A and a wrong password give "Invalid password." and the screen
# stays locked (the log keeps no typed password); the root password, typed in lower case, unlocks: the
# admin screen comes up and the keyboard and pointer are free again.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked

e2e_admin_prompt wrongpass
e2e_window "Invalid Password" 5 >/dev/null || e2e_die "no invalid-password message"
e2e_assert_eq "keyboard grab with the message" AlreadyGrabbed "$(e2e_grab_status)"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Invalid Password" || e2e_fail "the message did not close"
sleep 0.3
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
e2e_no_window "Wardenhouse 2001 - Admin Screen" || e2e_fail "a wrong password opened the admin screen"
e2e_assert_eq "keyboard grab after the refusal" AlreadyGrabbed "$(e2e_grab_status)"
e2e_assert_eq "pointer grab after the refusal" AlreadyGrabbed "$(e2e_pointer_grab_status)"
e2e_assert_eq "setting" True "$(e2e_setting Settings CurrentlyRunning)"
e2e_assert_eq "log" "06 Attempted Admin Login|07 Failed Admin Login - ********" \
    "$(e2e_log_entries | tail -n2 | paste -sd'|')"
grep -q wrongpass "$E2E_DATA/usage.log" && e2e_fail "the typed password is in the log"

e2e_admin_prompt qx7b
e2e_window "Wardenhouse 2001 - Admin Screen" 10 >/dev/null || e2e_die "the root password did not unlock"
e2e_wait_for 5 test "$(e2e_grab_status)" = GrabSuccess || e2e_fail "the keyboard stays grabbed in admin mode"
e2e_assert_eq "pointer grab in admin mode" GrabSuccess "$(e2e_pointer_grab_status)"
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Main Screen" || e2e_fail "the lock screen stayed up"
e2e_assert_eq "setting" False "$(e2e_setting Settings CurrentlyRunning)"
e2e_assert_eq "log" "06 Attempted Admin Login|16 Completed Admin Login - Root" "$(e2e_log_entries | tail -n2 | paste -sd'|')"
e2e_finish
