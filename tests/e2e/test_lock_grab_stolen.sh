#!/usr/bin/env bash
# Another client holds the keyboard and the pointer when the lock takes them back after a program: the lock
# says so once (naming the X clients that are not its own, as none is a program's), stays mapped and on top,
# and holds the grabs the moment that client lets go. The thief is started outside the shell at the program's
# request, as a leftover that escaped it.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
request="$E2E_TMP/request"
cat >"$E2E_DATA/thief.sh" <<SH
#!/bin/sh
: >"$request"
# Until the thief holds the grabs.
while [ ! -s "$E2E_TMP/thief.out" ]; do sleep 0.05; done
SH
chmod +x "$E2E_DATA/thief.sh"
printf ' 1 \r\n"&Thief"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"%s"\r\n' "$E2E_DATA/thief.sh" >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked

# The outside starter: not a descendant of the shell.
(
    e2e_wait_for 20 test -e "$request" || exit 0
    exec "$XGRAB" active >"$E2E_TMP/thief.out"
) &
E2E_PIDS+=($!)
starter=$!
e2e_key alt+t
e2e_wait_for 10 test -s "$E2E_TMP/thief.out" || e2e_die "the thief did not get the grabs"
warned() { [ "$(grep -c 'another client holds the keyboard or pointer' "$E2E_TMP/wardenhouse.log")" -ge 1 ]; }
e2e_wait_for 5 warned || e2e_fail "the lock did not say that another client holds the grabs"
e2e_keyboard_grabbed || e2e_fail "the thief let go by itself"
grep 'another client holds' "$E2E_TMP/wardenhouse.log" | grep -q "$starter (xgrab)" ||
    e2e_fail "the warning does not name the thief: $(grep 'another client holds' "$E2E_TMP/wardenhouse.log")"
"$XGRAB" on-top "Wardenhouse 2001 - Main Screen" || e2e_fail "the lock screen is not on top"
kill "$starter"
e2e_wait_grab 5 || e2e_die "the lock did not take the grabs when the thief let go"
# The retries every few milliseconds while the thief held on did not repeat it.
e2e_assert_eq "warnings" 1 "$(grep -c 'another client holds the keyboard or pointer' "$E2E_TMP/wardenhouse.log")"
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
e2e_finish
