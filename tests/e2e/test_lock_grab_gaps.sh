#!/usr/bin/env bash
# The lock's grab has no gaps: while the window manager's usual keys are hammered, a second client holding
# passive grabs on them (as a window manager does) is given no key event through many transitions: the
# password prompt opened and cancelled, its message box closed, Floppy Explorer opened and closed, a pop-up
# menu in it opened and closed by a key and by a click outside it; a third client trying to grab the
# keyboard and the pointer all the while never gets either. A system screen saver starting and ending
# leaves no gap either. Then the same under Openbox with its default key bindings: after every transition
# the lock screen is still mapped, on top and grabbed.
# GAPS_ROUNDS sets the rounds of each part (five transitions a round, 15 by default; make test's normal build
# runs 50, over 500 transitions); scripts/e2e/grab_gaps.sh runs 100 of each, 1,000 transitions.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
ROUNDS=${GAPS_ROUNDS:-15}
MAIN="Wardenhouse 2001 - Main Screen"
# Hammered while each transition happens: the keys a window manager binds (ALL), or only those no window
# of ours acts on (SAFE: Alt and the arrows would move about in an open menu).
ALL="super+d alt+Tab alt+F4 ctrl+alt+Left Super_L ctrl+alt+Right alt+F4 ctrl+alt+Up ctrl+alt+Down"
SAFE="super+d Super_L super+d Super_R"

# act_until KEYS ACTION CONDITION...: gives the action, then hammers the keys until the condition holds
# (checked between bursts; the action is given again each second, 5 s at most).
act_until()
{
    local keys=$1 action=$2 deadline next
    shift 2
    deadline=$(($(date +%s%N) / 1000000 + 5000))
    next=0
    while :; do
        if [ "$(($(date +%s%N) / 1000000))" -ge "$next" ]; then
            [ "$next" -eq 0 ] || RETRIES=$((RETRIES + 1))
            eval "$action"
            next=$(($(date +%s%N) / 1000000 + 1000))
        fi
        xdotool key --delay 1 $keys
        "$@" >/dev/null 2>&1 && return 0
        [ "$(($(date +%s%N) / 1000000))" -lt "$deadline" ] || return 1
    done
}

mapped_above() { [ "$("$XGRAB" mapped)" -gt "$1" ]; }
mapped_at_most() { [ "$("$XGRAB" mapped)" -le "$1" ]; }
window_up() { e2e_window "$1" 0 >/dev/null; }

start_locked()
{
    printf ' 1 \r\n"&Files"\r\n 0 \r\n 0 \r\n 2000 \r\n 600 \r\n"&explore"\r\n' >"$E2E_DATA/butticon.lst"
    rm -f "$E2E_INI"
    e2e_preset Settings CurrentlyRunning=False "$@"
    e2e_start_locked
    BASE=$("$XGRAB" mapped)
}

# Each check runs once a transition has finished.
CHECK=:
TRANSITIONS=0
RETRIES=0
transition_done()
{
    TRANSITIONS=$((TRANSITIONS + 1))
    $CHECK "$1"
}

one_round()
{
    local round=$1
    # Every round's cancelled prompt is a failed log-in; the wait they would cost is not what this tests.
    rm -f "$E2E_DATA/logins.dat"
    act_until "$ALL" "xdotool key alt+a" window_up "Enter Password" || e2e_die "round $round: no password prompt"
    act_until "$ALL" "xdotool key Escape" window_up "Invalid Password" || e2e_die "round $round: the prompt stayed"
    transition_done "round $round: the prompt closed"
    act_until "$ALL" "xdotool key Return" mapped_at_most "$BASE" || e2e_die "round $round: the message box stayed"
    transition_done "round $round: the message box closed"

    act_until "$ALL" "xdotool key alt+f" window_up "Floppy Explorer" || e2e_die "round $round: no Floppy Explorer"
    transition_done "round $round: Floppy Explorer opened"
    local with_explorer
    with_explorer=$("$XGRAB" mapped)
    act_until "$SAFE" "xdotool key alt+f" mapped_above "$with_explorer" || e2e_die "round $round: no menu"
    if [ $((round % 2)) -eq 0 ]; then
        act_until "$SAFE" "xdotool key Escape" mapped_at_most "$with_explorer" || e2e_die "round $round: the menu stayed"
    else
        # A click outside the menu (on the lock screen beside the explorer) closes it.
        act_until "$SAFE" "xdotool mousemove 1010 380 click 1" mapped_at_most "$with_explorer" ||
            e2e_die "round $round: a click outside did not close the menu"
    fi
    transition_done "round $round: the menu closed"
    act_until "$ALL" "xdotool key Escape ctrl+x" mapped_at_most "$BASE" || e2e_die "round $round: the explorer stayed"
    transition_done "round $round: Floppy Explorer closed"
}

# --- A second client with the window manager's keys --------------------------------------------------
e2e_start_xvfb 1024x768x24
"$XGRAB" passive >"$E2E_TMP/passive.out" 2>"$E2E_TMP/passive.err" &
E2E_PIDS+=($!)
e2e_wait_for 5 grep -qx ready "$E2E_TMP/passive.out" || e2e_die "the passive grabs did not hold"
# The client sees the keys while nothing is locked: it would see any that got through.
xdotool key --delay 2 super+d ctrl+alt+Left
seen_keys() { [ "$(grep -c '^key' "$E2E_TMP/passive.out")" -ge "$1" ]; }
e2e_wait_for 5 seen_keys 4 ||
    e2e_die "the passive client does not see the keys it grabbed"
: >"$E2E_TMP/passive.out"

watching() { grep -q '^watching' "$E2E_TMP/watch.err" 2>/dev/null; }
start_watch()
{
    : >"$E2E_TMP/watch.err"
    "$XGRAB" watch >"$E2E_TMP/watch.out" 2>"$E2E_TMP/watch.err" &
    WATCH_PID=$!
    E2E_PIDS+=("$WATCH_PID")
    # Asked to stop before it watches, it would end without its counts.
    e2e_wait_for 10 watching || e2e_die "the watching client did not start: $(cat "$E2E_TMP/watch.err")"
}

# Ends the watching client and sets gaps and attempts from what it counted. It prints the counts as it
# ends; they are waited for in the file (a command substitution could not wait for this shell's child).
watch_reported() { [ -s "$E2E_TMP/watch.out" ]; }
stop_watch()
{
    kill -TERM "$WATCH_PID"
    e2e_wait_for 10 watch_reported || e2e_fail "the watching client did not report its counts"
    read -r gaps attempts <"$E2E_TMP/watch.out"
}

start_locked
start_watch
started=$SECONDS
for ((r = 1; r <= ROUNDS; r++)); do
    one_round "$r"
done
e2e_log "$TRANSITIONS transitions in $((SECONDS - started)) s ($RETRIES actions given again)"
stop_watch
[ "${attempts:-0}" -gt 100 ] || e2e_fail "the watching client made only ${attempts:-0} attempts"
e2e_assert_eq "grabs the watching client got in $attempts attempts" 0 "$gaps"
got=$(grep -c '^key' "$E2E_TMP/passive.out" || true)
e2e_assert_eq "key events given to the other client" 0 "$got"
e2e_assert_eq "keyboard grab at the end" AlreadyGrabbed "$(e2e_grab_status)"
e2e_kill_wh

# --- A system screen saver starting and ending -------------------------------------------------------
mkdir -p "$E2E_TMP/system"
cat >"$E2E_TMP/system/fakehack" <<HACK
#!/bin/sh
echo started >>"$E2E_TMP/hack.starts"
exec sleep 1000
HACK
chmod +x "$E2E_TMP/system/fakehack"
printf 'SaverFolderS=%s\n' "$E2E_TMP/system" >"$E2E_DATA/wardenhouse.conf"
started_times() { [ -f "$E2E_TMP/hack.starts" ] && [ "$(wc -l <"$E2E_TMP/hack.starts")" -ge "$1" ]; }
start_locked "ScreenSaverPath=fakehack[s]" ScreenSaverDelay=2
start_watch
SAVERS=${GAPS_SAVERS:-4}
for ((i = 1; i <= SAVERS; i++)); do
    # No key meanwhile: the saver waits for two idle seconds. Any key then ends it.
    e2e_wait_for 10 started_times "$i" || e2e_die "saver $i did not start"
    e2e_wait_for 5 window_up "Wardenhouse - Screen Saver" || e2e_die "saver $i has no window"
    act_until "$ALL" : mapped_at_most "$BASE" || e2e_die "saver $i did not end on the keys"
    TRANSITIONS=$((TRANSITIONS + 2))
    e2e_wait_grab 5 || e2e_die "the lock screen did not keep the keyboard after saver $i"
done
stop_watch
e2e_assert_eq "grabs the watching client got while savers came and went" 0 "$gaps"
got=$(grep -c '^key' "$E2E_TMP/passive.out" || true)
e2e_assert_eq "key events given to the other client with the savers" 0 "$got"
e2e_kill_wh
rm -f "$E2E_DATA/wardenhouse.conf"

# --- Openbox with its default bindings ---------------------------------------------------------------
if command -v openbox >/dev/null; then
    openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
    E2E_PIDS+=($!)
    e2e_wait_for 10 sh -c 'xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"' ||
        e2e_die "Openbox did not start"
    still_locked()
    {
        "$XGRAB" on-top "$MAIN" wardenhouse || e2e_fail "$1: the lock screen is not on top"
        e2e_window "$MAIN" 0 >/dev/null || e2e_fail "$1: the lock screen is not mapped"
        [ "$(e2e_grab_status)" = AlreadyGrabbed ] || e2e_fail "$1: the keyboard is not grabbed"
        [ "$E2E_FAILED" -eq 0 ] || e2e_die "$1"
    }
    start_locked
    CHECK=still_locked
        started=$SECONDS
    for ((r = 1; r <= ROUNDS; r++)); do
        one_round "$r"
    done
        e2e_log "$TRANSITIONS transitions in all; under Openbox in $((SECONDS - started)) s"
    still_locked "under Openbox at the end"
else
    e2e_fail "openbox is not installed (scripts/install-deps.sh installs it)"
fi
e2e_finish
