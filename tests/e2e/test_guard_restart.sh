#!/usr/bin/env bash
# The session runs the guard, and the guard the shell. When the shell dies (killed, or crashing), the guard's
# cover takes the keyboard and the pointer at once, every program the shell started is ended (also a
# background child in a session of its own), the death is logged and a new lock screen comes. The
# administrator's Exit ends the guard too, with code 0.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
# A program that leaves a background sleep and goes on running itself.
cat >"$E2E_DATA/spawner.sh" <<'SH'
#!/bin/sh
sleep 4711 &
exec sleep 4712
SH
chmod +x "$E2E_DATA/spawner.sh"
printf ' 1 \r\n"&Spawn"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"%s"\r\n' "$E2E_DATA/spawner.sh" >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
# A sanitizer build must let SIGSEGV end the shell as it would end the plain one.
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}handle_segv=0"

# The shell the guard runs: a restarted one comes a moment late, so that until then only the guard's own
# grabs can refuse another client's.
cat >"$E2E_TMP/shell.sh" <<SH
#!/bin/sh
[ -n "\$WARDENHOUSE_RESTARTED_AFTER" ] && sleep 2
exec "$WH_BINARY" "\$@"
SH
chmod +x "$E2E_TMP/shell.sh"
WH_BINARY="$E2E_TMP/shell.sh"

programs_left() { pgrep -f 'sleep 471[12]'; }
both_programs_run() { pgrep -f 'sleep 4711' && pgrep -f 'sleep 4712'; }
shell_gone() { [ ! -e "/proc/$1" ]; }
new_shell() { local p; p=$(e2e_shell_pid); [ -n "$p" ] && [ "$p" != "$1" ]; }

e2e_start_guard
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear under the guard"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
e2e_wait_grab || e2e_die "not locked"

for case in "KILL 9" "SEGV 11"; do
    read -r sig number <<<"$case"
    e2e_key alt+s
    e2e_wait_for 5 both_programs_run || e2e_die "SIG$sig: the program did not start"
    e2e_wait_for 5 test "$(e2e_grab_status)" = GrabSuccess || e2e_fail "SIG$sig: the program did not get the keyboard"
    shell=$(e2e_shell_pid)
    [ -n "$shell" ] || e2e_die "SIG$sig: no shell under the guard"
    kill -"$sig" "$shell"

    # The guard has reaped the shell: from then on another client's grabs are refused, well before the next
    # shell could take them.
    e2e_wait_for 3 shell_gone "$shell" || e2e_die "SIG$sig: the shell was not reaped"
    e2e_wait_for 1 e2e_keyboard_grabbed || e2e_fail "SIG$sig: the keyboard was free after the shell died"
    e2e_assert_eq "SIG$sig: pointer grab" AlreadyGrabbed "$(e2e_pointer_grab_status)"
    e2e_no_window "Wardenhouse 2001 - Starting" || e2e_fail "SIG$sig: the next shell came too early to tell"

    e2e_wait_for 10 new_shell "$shell" || e2e_die "SIG$sig: the shell was not started again"
    programs_left >/dev/null && e2e_fail "SIG$sig: a program of the dead shell survived: $(programs_left | tr '\n' ' ')"
    # The new shell reports the improper end of the last run over its lock screen, with the keyboard held.
    box=$(e2e_window "Wardenhouse" 10) || e2e_die "SIG$sig: no lock screen after the restart"
    e2e_window "Wardenhouse 2001 - Main Screen" 5 >/dev/null || e2e_fail "SIG$sig: no lock screen after the restart"
    e2e_wait_grab 5 || e2e_fail "SIG$sig: the new lock screen did not take the keyboard"
    e2e_key Return
    e2e_wait_for 5 e2e_no_window "Wardenhouse" || e2e_die "SIG$sig: the message did not close"
    grep -q "\"Shell Restarted - killed by signal $number\"" "$E2E_DATA/usage.log" ||
        e2e_fail "SIG$sig: the restart is not in the log"
done
e2e_assert_eq "log codes" "01 09 26 01 09 26 01" "$(e2e_log_codes)"

# The administrator's Exit ends the shell and the guard.
admin=$(e2e_admin_log_in)
e2e_click_in "$admin" 276 256
e2e_wait_exit 10 || e2e_die "Exit did not end the guard"
status=0
wait "$WH_PID" 2>/dev/null || status=$?
e2e_assert_eq "guard's exit code" 0 "$status"

# A log-out (SIGTERM to the guard) ends the shell, its programs and the guard.
e2e_start_guard
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not come back"
e2e_wait_grab || e2e_die "not locked after the second start"
e2e_key alt+s
e2e_wait_for 5 both_programs_run || e2e_die "log-out: the program did not start"
shell=$(e2e_shell_pid)
[ -n "$shell" ] || e2e_die "log-out: no shell under the guard"
kill -TERM "$WH_PID"
e2e_wait_exit 10 || e2e_die "SIGTERM did not end the guard"
e2e_wait_for 3 shell_gone "$shell" ||
    e2e_fail "log-out: the shell outlived the guard ($(ps -o stat=,ppid=,comm= -p "$shell" 2>/dev/null))"
programs_left >/dev/null && e2e_fail "log-out: a program outlived the guard: $(programs_left | tr '\n' ' ')"
e2e_finish
