#!/usr/bin/env bash
# Floppy Explorer from a lock-screen button with the path "&explore" (in lower case): it opens over the
# lock screen with the keyboard, Ctrl+N makes a folder on drive A:, Ctrl+X closes it, and the lock screen's
# buttons work again.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24
printf ' 1 \r\n"&Files"\r\n 0 \r\n 0 \r\n 2000 \r\n 600 \r\n"&explore"\r\n' >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked

e2e_key alt+f
e2e_window "Floppy Explorer" 5 >/dev/null || e2e_die "the button did not open Floppy Explorer"
e2e_assert_eq "log" "09 Run Program - &Files|25 Floppy Explorer Opened" "$(e2e_log_entries | tail -n2 | paste -sd'|')"
e2e_assert_eq "keyboard grab with the explorer" AlreadyGrabbed "$(e2e_grab_status)"
sleep 0.3
e2e_key ctrl+n
e2e_window "New Folder" 5 >/dev/null || e2e_die "Ctrl+N did not ask for a folder name"
sleep 0.2
e2e_type "Reports 2001"
e2e_key Return
e2e_wait_for 5 test -d "$E2E_DATA/floppy/Reports 2001" || e2e_fail "the folder was not made on drive A:"
e2e_wait_for 5 e2e_no_window "New Folder" || e2e_fail "the name box stayed"
sleep 0.3
e2e_key ctrl+x
e2e_wait_for 5 e2e_no_window "Floppy Explorer" || e2e_die "Ctrl+X did not close the explorer"
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
e2e_wait_grab 5 || e2e_fail "the lock screen did not take the keyboard back"
# The button works again.
e2e_key alt+f
e2e_window "Floppy Explorer" 5 >/dev/null || e2e_fail "the button stayed disabled after the explorer closed"
e2e_assert_eq "opened twice" 2 "$(e2e_log_entries | grep -c 'Floppy Explorer Opened')"
e2e_finish
