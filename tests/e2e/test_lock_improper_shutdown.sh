#!/usr/bin/env bash
# A run that ends without an admin log-in or a confirmed shutdown (here: killed while the lock screen is
# up) is reported once at the next start; a run that ended through the admin log-in is not.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24

# First run: killed the hard way while locked.
e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "CurrentlyRunning not set"
e2e_kill_wh

# Second run: the message comes, over the lock screen, with the keyboard still held.
e2e_start_wh
box=$(e2e_window "Wardenhouse" 10) || e2e_die "no improper-shutdown message"
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_fail "no lock screen under the message"
e2e_wait_grab || e2e_fail "keyboard not grabbed while the message is up"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Wardenhouse" || e2e_fail "the message did not close on Enter"
e2e_assert_eq "CurrentlyRunning after the message" True "$(e2e_setting Settings CurrentlyRunning)"
e2e_wait_grab || e2e_fail "keyboard not grabbed after the message"

# Unlock with the root password: the run is marked as ended properly.
e2e_key alt+a
e2e_window "Enter Password" 5 >/dev/null || e2e_die "no password prompt"
e2e_type qx7b
e2e_key Return
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Main Screen" || e2e_die "the root password did not unlock"
e2e_assert_eq "CurrentlyRunning after the admin log-in" False "$(e2e_setting Settings CurrentlyRunning)"
e2e_kill_wh

# Third run: no message.
e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_setting Settings CurrentlyRunning True || e2e_fail "CurrentlyRunning not set again"
sleep 0.5
e2e_no_window "Wardenhouse" || e2e_fail "the message came after a proper end"
e2e_finish
