#!/usr/bin/env bash
# A folder saver ("NAME[w]") started by the idle timer, with nobody at the machine: it draws its own window
# over the lock screen while the lock keeps the keyboard and the pointer (another client's grab is refused
# all along), and a key ends it and whatever it started, without reaching the lock screen.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
command -v xmessage >/dev/null || e2e_die "xmessage (x11-utils) is missing"
mkdir -p "$E2E_DATA/savers"
cat >"$E2E_DATA/savers/Marquee.scr" <<SAVER
#!/bin/sh
echo "\$*" >"$E2E_TMP/saver.args"
sleep 1000 &
echo \$! >"$E2E_TMP/saver.child"
exec $(command -v xmessage) -title Marquee -geometry 300x100+250+250 Marquee
SAVER
chmod +x "$E2E_DATA/savers/Marquee.scr"
xdotool mousemove 400 300
e2e_preset Settings CurrentlyRunning=False "ScreenSaverPath=Marquee[w]" ScreenSaverDelay=2
e2e_start_locked

e2e_window Marquee 10 >/dev/null || e2e_die "the idle timer did not start the saver"
e2e_wait_for 5 test -s "$E2E_TMP/saver.child" || e2e_die "the saver did not start"
e2e_assert_eq "arguments" "/s" "$(cat "$E2E_TMP/saver.args")"
e2e_assert_eq "log while it runs" "18 Started Screen Saver" "$(e2e_log_entries | tail -n1)"
for i in 1 2 3 4 5; do
    e2e_assert_eq "keyboard grab while the saver runs ($i)" AlreadyGrabbed "$(e2e_grab_status)"
    e2e_assert_eq "pointer grab while the saver runs ($i)" AlreadyGrabbed "$(e2e_pointer_grab_status)"
    sleep 0.2
done
e2e_window Marquee 1 >/dev/null || e2e_fail "the saver ended with nobody at the machine"

# Alt+A: it ends the saver and is not the admin shortcut this time.
child=$(cat "$E2E_TMP/saver.child")
e2e_key alt+a
e2e_wait_for 5 e2e_no_window Marquee || e2e_fail "a key did not end the saver"
e2e_wait_for 5 bash -c "! kill -0 $child" || e2e_fail "what the saver started is still running"
last_entry_is() { [ "$(e2e_log_entries | tail -n1)" = "$1" ]; }
e2e_wait_for 5 last_entry_is "19 Exited Screen Saver" || e2e_fail "no event 19 after the saver: $(e2e_log_codes)"
e2e_assert_eq "keyboard grab after the saver" AlreadyGrabbed "$(e2e_grab_status)"
sleep 0.3
e2e_no_window "Enter Password" || e2e_fail "the key that ended the saver reached the lock screen"
e2e_finish
