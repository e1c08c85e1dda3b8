#!/usr/bin/env bash
# A program that leaves a background child behind when it ends: the child is ended (SIGTERM, or SIGKILL two
# seconds later when it ignores that) before the lock screen takes the keyboard back. So is one that left its
# process group: a new session (setsid -f), a daemon that forked twice, and one that also moved itself out of
# the program's cgroup (as root it may).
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
chmod +x "$E2E_DATA"/*.sh
{
    printf ' 5 \r\n'
    col=0
    for name in Polite Stubborn New Daemon Cgroup; do
        file=$(echo "$name" | tr 'A-Z' 'a-z')
        printf '"&%s"\r\n 0 \r\n %d \r\n 1500 \r\n 600 \r\n"%s"\r\n' "$name" "$col" "$E2E_DATA/$file.sh"
        col=$((col + 900))
    done
} >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked

released() { [ "$(e2e_grab_status)" = GrabSuccess ]; }
for case in "p 4721 0" "s 4722 2" "n 4723 2" "d 4724 0" "c 4725 0"; do
    read -r key marker least <<<"$case"
    e2e_key "alt+$key"
    e2e_wait_for 5 pgrep -f "sleep $marker" || e2e_die "alt+$key: the program did not start"
    e2e_wait_for 5 released || e2e_fail "alt+$key: the program did not get the keyboard"
    started=$SECONDS
    # The lock takes the keyboard back only once the child is gone.
    e2e_wait_grab 8 || e2e_die "alt+$key: the lock screen did not take the keyboard back"
    pgrep -f "sleep $marker" >/dev/null && e2e_fail "alt+$key: the background child outlived its program"
    [ $((SECONDS - started)) -ge "$least" ] || e2e_fail "alt+$key: the child ignoring SIGTERM was not given its time"
done
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
e2e_finish
