#!/usr/bin/env bash
# A program button: while the program runs the lock screen lets go of the keyboard so the program's window
# gets the keys, keys typed at the lock screen meanwhile are dropped, and it takes the grab back when the
# program ends. A program that cannot start leaves only its "Run Program" entry and the lock screen as it was.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
command -v xmessage >/dev/null || e2e_die "xmessage (x11-utils) is missing"
printf ' 2 \r\n"&Note"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"%s -geometry +500+400 -default okay Hello"\r\n"&Broken"\r\n 0 \r\n 900 \r\n 1500 \r\n 600 \r\n"/nonexistent/program -x"\r\n' \
    "$(command -v xmessage)" >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked

e2e_key alt+n
msg=$(e2e_window xmessage 5) || e2e_die "the program did not start"
e2e_wait_for 5 test "$(e2e_grab_status)" = GrabSuccess || e2e_fail "the keyboard stays grabbed while the program runs"
grep -q '"Run Program - &Note"' "$E2E_DATA/usage.log" || e2e_fail "the click was not logged"

# Keys typed at the lock screen while the program runs go nowhere, also after it has ended: the admin
# shortcut and the second button's key.
xdotool mousemove 50 300
sleep 0.2
e2e_key alt+a alt+b
sleep 0.3

# The program's window gets the keys (with the pointer over it, as there is no window manager): Enter
# presses its default button and it ends.
read -r x y w h < <(e2e_geometry "$msg")
xdotool mousemove $((x + w / 2)) $((y + h / 2))
e2e_key Return
e2e_wait_for 5 e2e_no_window xmessage || e2e_die "the program did not get the key"
e2e_wait_grab 5 || e2e_fail "the lock screen did not take the keyboard back"
e2e_assert_eq "pointer grab" AlreadyGrabbed "$(e2e_pointer_grab_status)"
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
sleep 0.5
e2e_no_window "Enter Password" || e2e_fail "a key typed during the run opened the password prompt"
grep -q 'Attempted Admin Login\|Run Program - &Broken' "$E2E_DATA/usage.log" &&
    e2e_fail "a key typed during the run reached the lock screen"

# A program that cannot start: only its entry, and the lock screen keeps the keyboard.
e2e_key alt+b
e2e_wait_for 5 grep -q '"Run Program - &Broken"' "$E2E_DATA/usage.log" || e2e_fail "the second click was not logged"
sleep 0.3
e2e_assert_eq "last entry" "09 Run Program - &Broken" "$(e2e_log_entries | tail -n1)"
e2e_assert_eq "keyboard grab after a failed start" AlreadyGrabbed "$(e2e_grab_status)"
# The buttons work again at once.
e2e_key alt+n
e2e_window xmessage 5 >/dev/null || e2e_fail "the buttons stayed disabled after a failed start"
e2e_finish
