#!/usr/bin/env bash
# The start-up picture: once a locked screen has been drawn, its picture (the clock left out) is kept in the
# user's cache, and the next start shows it from the first moment, on the guard's cover and on the shell's
# own start-up cover, before the toolkit is up. A picture whose settings or button list changed since is
# not shown (the cover is black), and beneath the admin screen the guard's cover is black.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24
e2e_preset Settings CurrentlyRunning=False
picture="$HOME/.cache/Wardenhouse/lock-screen.picture"

e2e_start_locked
e2e_wait_for 10 test -s "$picture" || e2e_die "no start-up picture was written"
[ "$(stat -c %a "$picture")" = 600 ] || e2e_fail "the picture is readable by others: $(stat -c %a "$picture")"
"$XGRAB" screen "$E2E_TMP/locked" || e2e_die "cannot read the screen"
e2e_kill_wh

# The guard with a shell that never comes up: what shows is the guard's own cover.
printf '#!/bin/sh\nexec sleep 600\n' >"$E2E_TMP/stall.sh"
chmod +x "$E2E_TMP/stall.sh"
guard_alone()
{
    WARDENHOUSE_SHELL="$E2E_TMP/stall.sh" "$WH_GUARD" --sandbox --data-dir "$E2E_DATA" \
        >>"$E2E_TMP/wardenhouse.log" 2>&1 &
    WH_PID=$!
    E2E_PIDS+=("$WH_PID")
    e2e_window "Wardenhouse 2001 - Guard" 5 >/dev/null || e2e_die "$1: the guard's cover did not appear"
    e2e_wait_grab || e2e_fail "$1: the guard did not grab the keyboard"
}
stop_guard()
{
    kill "$WH_PID"
    wait "$WH_PID" 2>/dev/null || true
}

# The shell left a running mark behind (it was killed): the picture does not depend on that line.
guard_alone "unchanged"
e2e_wait_for 5 "$XGRAB" shows "$E2E_TMP/locked" || e2e_fail "the guard's cover did not show the lock screen"
stop_guard

for change in title buttons; do
    case $change in
    title) sed -i 's/^Caption=.*/Caption=Another Title/' "$E2E_INI" ;;
    buttons) printf ' 1 \r\n"&Other"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"/bin/true"\r\n' >"$E2E_DATA/butticon.lst" ;;
    esac
    guard_alone "$change"
    e2e_wait_pixels 400,300=000000 400,20=000000 20,20=000000 || e2e_fail "$change: a stale picture was shown"
    stop_guard
    case $change in
    title) sed -i 's/^Caption=.*/Caption=Wardenhouse 2001 By Rowan Tillery/' "$E2E_INI" ;;
    buttons) rm "$E2E_DATA/butticon.lst" ;;
    esac
done

# Under the guard, as deployed: the lock screen comes up over the picture; in admin mode what lies beneath
# the admin screen is black, not a picture of buttons that answer nothing.
sed -i 's/^CurrentlyRunning=.*/CurrentlyRunning=False/' "$E2E_INI"
e2e_start_guard
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear under the guard"
e2e_wait_grab || e2e_die "not locked under the guard"
admin=$(e2e_admin_log_in)
read -r x y w h <<<"$(e2e_geometry "$admin")"
px=5
[ "$x" -le 10 ] && px=$((x + w + 5))
e2e_wait_pixels "$px,30=000000" || e2e_fail "the picture shows beneath the admin screen"
e2e_finish
