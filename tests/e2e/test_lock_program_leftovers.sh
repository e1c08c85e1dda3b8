#!/usr/bin/env bash
# A program that leaves a background child behind when it ends: the child is ended (SIGTERM, or SIGKILL two
# seconds later when it ignores that) before the lock screen takes the keyboard back. So is one that left its
# process group: a new session (setsid -f), a daemon that forked twice, one that also moved itself out of
# the program's cgroup (as root it may), and one that never keeps a process id (it forks and ends, over and
# over, in a new session and a new group each time).
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
cat >"$E2E_DATA/polite.sh" <<'SH'
#!/bin/sh
sleep 4721 &
sleep 0.5
SH
cat >"$E2E_DATA/stubborn.sh" <<'SH'
#!/bin/sh
trap '' TERM
sleep 4722 &
sleep 0.5
SH
cat >"$E2E_DATA/new.sh" <<'SH'
#!/bin/sh
setsid -f sh -c 'trap "" TERM; while :; do sleep 4723; done'
sleep 0.5
SH
cat >"$E2E_DATA/daemon.sh" <<'SH'
#!/bin/sh
( ( exec setsid sleep 4724 ) & ) </dev/null >/dev/null 2>&1
sleep 0.5
SH
cat >"$E2E_DATA/cgroup.sh" <<'SH'
#!/bin/sh
# Out of every cgroup it can leave, then out of the session.
setsid -f sh -c 'for f in /sys/fs/cgroup/cgroup.procs /sys/fs/cgroup/unified/cgroup.procs; do
    echo $$ >"$f" 2>/dev/null; done; exec sleep 4725'
sleep 0.5
SH
cat >"$E2E_TMP/hop.c" <<'C'
#include <signal.h>
#include <stdio.h>
#include <time.h>
#include <unistd.h>
/* Forks and ends, over and over, each child in a session of its own; every 10 ms or so the one alive
 * adds a line to the file it is given, so that the test sees it live however fast its id changes. */
int main(int argc, char** argv)
{
    signal(SIGTERM, SIG_IGN);
    for (long n = 0;; ++n) {
        pid_t child = fork();
        if (child > 0)
            _exit(0);
        if (child == 0)
            setsid();
        if (n % 40 == 0 && argc > 1) {
            FILE* f = fopen(argv[1], "a");
            if (f) {
                fprintf(f, "%ld\n", n);
                fclose(f);
            }
        }
        usleep(200);
    }
}
C
cc -O2 -o "$E2E_DATA/hop4726" "$E2E_TMP/hop.c" || e2e_die "cannot build the hopping program"
cat >"$E2E_DATA/hopper.sh" <<SH
#!/bin/sh
"$E2E_DATA/hop4726" "$E2E_TMP/hop.beats"
sleep 0.5
SH
chmod +x "$E2E_DATA"/*.sh
{
    printf ' 6 \r\n'
    col=0
    for name in Polite Stubborn New Daemon Cgroup Hopper; do
        file=$(echo "$name" | tr 'A-Z' 'a-z')
        printf '"&%s"\r\n 0 \r\n %d \r\n 1500 \r\n 600 \r\n"%s"\r\n' "$name" "$col" "$E2E_DATA/$file.sh"
        col=$((col + 900))
    done
} >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked

released() { [ "$(e2e_grab_status)" = GrabSuccess ]; }
# A live process whose command line holds the text (an ended one waiting to be reaped does not count). The
# hopping one changes its id faster than a look at the process table: it is alive while its file grows.
running()
{
    if [ "$1" = hop4726 ]; then
        local before
        before=$(wc -l <"$E2E_TMP/hop.beats" 2>/dev/null || echo 0)
        sleep 0.2
        [ "$(wc -l <"$E2E_TMP/hop.beats" 2>/dev/null || echo 0)" -gt "$before" ]
    else
        pgrep --runstates R,S,D,T,t -f "$1" >/dev/null
    fi
}
for case in "p sleep.4721 0" "s sleep.4722 2" "n sleep.4723 2" "d sleep.4724 0" "c sleep.4725 0" "h hop4726 2"; do
    read -r key marker least <<<"$case"
    e2e_key "alt+$key"
    e2e_wait_for 5 running "$marker" || e2e_die "alt+$key: the program did not start"
    e2e_wait_for 5 released || e2e_fail "alt+$key: the program did not get the keyboard"
    started=$SECONDS
    # The lock takes the keyboard back only once the child is gone.
    e2e_wait_grab 8 || e2e_die "alt+$key: the lock screen did not take the keyboard back"
    running "$marker" && e2e_fail "alt+$key: the background child outlived its program"
    # Nor does it come back later.
    sleep 1
    running "$marker" && e2e_fail "alt+$key: the background child was still running a second later"
    [ $((SECONDS - started)) -ge "$least" ] || e2e_fail "alt+$key: the child ignoring SIGTERM was not given its time"
done
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
e2e_finish
