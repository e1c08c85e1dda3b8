#!/usr/bin/env bash
# Shutdown and restart in the sandbox: a refused question changes nothing; a confirmed one records the
# request in power.log, marks the run as ended properly and ends the program.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
printf ' 2 \r\n"&Off"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"&shutdown"\r\n"Re&boot"\r\n 0 \r\n 900 \r\n 1500 \r\n 600 \r\n"&RESTART"\r\n' \
    >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"

e2e_key alt+b
e2e_window Confirmation 5 >/dev/null || e2e_die "no restart question"
e2e_key Escape
e2e_wait_for 5 e2e_no_window Confirmation || e2e_die "the question stayed"
sleep 0.2
[ -e "$E2E_DATA/power.log" ] && e2e_fail "a refused restart was recorded"
e2e_wh_running || e2e_die "the program ended after a refused restart"
e2e_wait_grab || e2e_fail "not locked after the refused restart"

e2e_key alt+o
e2e_window Confirmation 5 >/dev/null || e2e_die "no shutdown question"
e2e_key Return
e2e_wait_exit 10 || e2e_die "the program did not end"
e2e_assert_eq "power.log" shutdown "$(cat "$E2E_DATA/power.log" 2>/dev/null)"
e2e_assert_eq "CurrentlyRunning" False "$(e2e_setting Settings CurrentlyRunning)"
codes=$(tr -d '\r' <"$E2E_DATA/usage.log" | grep -E '^"(0[2-5])"$' | tr -d '"' | tr '\n' ' ')
e2e_assert_eq "logged events" "04 02 03 " "$codes"
e2e_finish
