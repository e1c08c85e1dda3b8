#!/usr/bin/env bash
# Escape attempts while the lock screen is up: the usual key combinations, a click on the background, and a
# second client trying to take the keyboard. The lock screen stays up, covering the whole screen, with the
# keyboard and the pointer grabbed, also while its own prompt is open.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24
e2e_start_wh
win=$(e2e_window "Wardenhouse 2001 - Main Screen") || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the keyboard was not grabbed"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"

still_locked()
{
    local when=$1
    e2e_wh_running || e2e_die "$when: the program ended"
    e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "$when: the lock screen is gone"
    e2e_assert_eq "$when: geometry" "0 0 1024 768" "$(e2e_geometry "$win")"
    e2e_assert_eq "$when: keyboard grab" AlreadyGrabbed "$(e2e_grab_status)"
    e2e_assert_eq "$when: pointer grab" AlreadyGrabbed "$(e2e_pointer_grab_status)"
}

for keys in alt+Tab alt+F4 ctrl+w ctrl+q Escape Super_L super+d ctrl+alt+Delete ctrl+Escape; do
    e2e_key "$keys"
done
xdotool mousemove 500 400 click 1 click 3 click 2
sleep 0.3
still_locked "after the key combinations and clicks"
e2e_no_window "Enter Password" || e2e_fail "a key combination opened the password prompt"

# Over the prompt: the grab moves with it, and the same keys leave everything in place.
e2e_key alt+a
e2e_window "Enter Password" 5 >/dev/null || e2e_die "no password prompt"
for keys in alt+Tab alt+F4 ctrl+w ctrl+q super+d ctrl+alt+Delete; do
    e2e_key "$keys"
done
sleep 0.3
e2e_window "Enter Password" 2 >/dev/null || e2e_fail "the prompt closed on a system key"
still_locked "with the prompt open"
# Escape is the prompt's Cancel: a refused log-in, the lock screen stays.
e2e_key Escape
e2e_window "Invalid Password" 5 >/dev/null || e2e_fail "Cancel did not give the invalid-password message"
still_locked "with the invalid-password message"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Invalid Password" || e2e_fail "the message did not close"
sleep 0.3
still_locked "after the refused log-in"
grep -q '"Failed Admin Login - False"' "$E2E_DATA/usage.log" || e2e_fail "the cancelled prompt was not logged"
e2e_finish
