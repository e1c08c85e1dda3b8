#!/usr/bin/env bash
# A shell that stops answering (SIGSTOP) is treated as dead by the guard: its cover goes on top with the
# keyboard held, the shell and what it started are killed, and a new shell starts, its restart recorded in the
# event log as "not responding".
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
e2e_preset Settings CurrentlyRunning=False
# The guard gives a silent shell 15 s.
silence=15

new_shell() { local p; p=$(e2e_shell_pid); [ -n "$p" ] && [ "$p" != "$1" ]; }
shell_gone() { [ ! -e "/proc/$1" ] || [ "$(awk '{print $3}' "/proc/$1/stat" 2>/dev/null)" = Z ]; }

e2e_start_guard
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear under the guard"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
e2e_wait_grab || e2e_die "not locked"
shell=$(e2e_shell_pid)
[ -n "$shell" ] || e2e_die "no shell under the guard"
# A busy moment shorter than the limit is not a death.
kill -STOP "$shell"
sleep 3 # the length of the pause is what is tested here
kill -CONT "$shell"
e2e_wait_for 5 grep -q 'State:.*[RS]' "/proc/$shell/status" || e2e_die "the shell did not go on"
stopped=$SECONDS
kill -STOP "$shell"
e2e_wait_for $((silence + 4)) shell_gone "$shell" || e2e_die "the stopped shell was not ended"
[ $((SECONDS - stopped)) -ge $((silence - 4)) ] || e2e_fail "the shell was ended after a short pause"
e2e_keyboard_grabbed || e2e_fail "the keyboard was free after the stopped shell was ended"
e2e_wait_for 3 new_shell "$shell" || e2e_die "no new shell within a second of the end"
e2e_window "Wardenhouse" 10 >/dev/null || e2e_die "no report of the restart"
e2e_wait_grab 5 || e2e_fail "the new lock screen did not take the keyboard"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Wardenhouse" || e2e_die "the message did not close"
grep -q '"Shell Restarted - not responding"' "$E2E_DATA/usage.log" || e2e_fail "the restart is not in the log"
e2e_assert_eq "log codes" "01 26 01" "$(e2e_log_codes)"
e2e_finish
