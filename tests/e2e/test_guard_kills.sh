#!/usr/bin/env bash
# The shell killed at random moments under the guard, over a "desktop" window of a known colour: locked, the
# password prompt open, a program running (with a child in a session of its own), Floppy Explorer open, the
# blank screen saver up, the settings dialog open. After each SIGKILL or SIGSEGV: no screenshot shows the
# desktop's colour, another client's grab is refused again soon after the shell's death, the lock screen
# comes back, no program of the dead shell is left, and at the end usage.log, butticon.lst and the settings
# store read whole. The limits here only catch a guard that does not act (a shared, loaded machine runs the
# tests); `make bench` (bench/guard_recovery.sh) measures the times against their goals, 50 ms and 1 s, and
# this test prints the worst it saw. KILLS sets how many (100 by default; the sanitizer build, slower, runs
# 20). RANDOM_SEED repeats a run.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
if [ -n "${WH_SANITIZED:-}" ]; then
    KILLS=${KILLS:-20} LOCK_LIMIT=15000 GRAB_LIMIT=1000
else
    KILLS=${KILLS:-100} LOCK_LIMIT=5000 GRAB_LIMIT=500
fi
SEED=${RANDOM_SEED:-$$}
RANDOM=$SEED
e2e_log "seed $SEED (RANDOM_SEED=$SEED repeats this run)"
MAIN="Wardenhouse 2001 - Main Screen"
DESKTOP=ff00ff
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}handle_segv=0" UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}handle_segv=0"
e2e_start_xvfb 640x480x24

# The desktop: a window of its own colour over the whole screen, there before the session.
xmessage -name desktop -title Desktop -geometry 640x480+0+0 -bg "#$DESKTOP" -fg "#$DESKTOP" -bd "#$DESKTOP" \
    Desktop >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_window Desktop 10 >/dev/null || e2e_die "the desktop window did not appear"

cat >"$E2E_DATA/spawner.sh" <<'SH'
#!/bin/sh
setsid -f sleep 4713
sleep 4711 &
exec sleep 4712
SH
chmod +x "$E2E_DATA/spawner.sh"
{
    printf ' 2 \r\n'
    printf '"&Spawn"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"%s"\r\n' "$E2E_DATA/spawner.sh"
    printf '"&Files"\r\n 0 \r\n 0 \r\n 1500 \r\n 1200 \r\n"&explore"\r\n'
} >"$E2E_DATA/butticon.lst"
cp "$E2E_DATA/butticon.lst" "$E2E_TMP/butticon.before"
e2e_preset Settings CurrentlyRunning=False "ScreenSaverPath=Blank Screen" ScreenSaverDelay=2

programs_left() { pgrep -f 'sleep 471[123]'; }
programs_run() { pgrep -f 'sleep 4711' && pgrep -f 'sleep 4712' && pgrep -f 'sleep 4713'; } >/dev/null
locked() { e2e_window "$MAIN" 0 >/dev/null && e2e_keyboard_grabbed; }
# The restarted shell reports the improper end of the one before in a message box over its lock screen,
# which may come a while after the lock screen on a busy machine and takes the keys until it is answered.
# Not after a death in admin mode: the unlock counted as a proper end.
dismiss_report() # STATE
{
    if [ "$1" = "settings open" ]; then
        e2e_window "Wardenhouse" 2 >/dev/null || return 0
    else
        e2e_window "Wardenhouse" 10 >/dev/null || e2e_die "$1: no report of the improper end after the restart"
    fi
    e2e_key Return
    e2e_wait_for 5 e2e_no_window "Wardenhouse" || e2e_die "the improper-shutdown message did not close"
    return 0
}
# A session of its own, started as after a proper shutdown (no report to dismiss).
start_session()
{
    [ -f "$E2E_INI" ] && sed -i 's/^CurrentlyRunning=.*/CurrentlyRunning=False/' "$E2E_INI"
    e2e_start_guard
    e2e_wait_for 20 locked || e2e_die "no lock screen under the guard"
}
# Screenshots while the shell is gone and comes back; each is checked for the desktop's colour.
shots_from() # DELAY
{
    sleep "$1"
    local n=0
    while [ ! -e "$E2E_TMP/shots.stop" ] && [ -d "$E2E_TMP/shots" ]; do
        n=$((n + 1))
        import -silent -window root "$E2E_TMP/shots/$n.png" 2>/dev/null || true
    done
}
# The first of the screenshots that shows the desktop's colour anywhere, if one does.
shot_with_desktop()
{
    local files=("$E2E_TMP"/shots/*.png) i=0 found
    [ -e "${files[0]}" ] || return 0
    while read -r found; do
        [ "$found" = 0 ] || { echo "${files[$i]}"; return 0; }
        i=$((i + 1))
    done < <(convert "${files[@]}" -fill black +opaque "#$DESKTOP" -fill white -opaque "#$DESKTOP" \
        -format '%[fx:maxima]\n' info: 2>/dev/null)
}

SAVER="Wardenhouse - Blank Screen Screensaver"
prompt_open() { e2e_window "Enter Password" 0 >/dev/null; }
explorer_open() { e2e_window "Floppy Explorer" 0 >/dev/null; }
# Presses the key until the condition holds (three tries): a screen saver that came meanwhile takes the
# first key for itself, and so may a late report of the last run's end.
press_until() # KEY CONDITION...
{
    local key=$1 try
    shift
    for try in 1 2 3; do
        if ! e2e_no_window "$SAVER"; then
            e2e_key Escape
            e2e_wait_for 5 e2e_no_window "$SAVER" || e2e_die "the screen saver did not end"
        fi
        if e2e_window "Wardenhouse" 0 >/dev/null; then
            e2e_key Return
            e2e_wait_for 5 e2e_no_window "Wardenhouse" || e2e_die "the report did not close"
        fi
        e2e_key "$key"
        e2e_wait_for 4 "$@" && return 0
    done
    return 1
}
# Brings the shell into a state; prints its name.
enter_state()
{
    case $1 in
    0) echo locked ;;
    1)
        press_until alt+a prompt_open || e2e_die "no password prompt"
        echo "prompt open"
        ;;
    2)
        press_until alt+s programs_run || e2e_die "the program did not start"
        echo "program running"
        ;;
    3)
        press_until alt+f explorer_open || e2e_die "Floppy Explorer did not open"
        echo "explorer open"
        ;;
    4)
        e2e_window "$SAVER" 15 >/dev/null || e2e_die "the screen saver did not come"
        echo "saver running"
        ;;
    5)
        local admin
        press_until alt+a prompt_open || e2e_die "no password prompt"
        sleep 0.3 # until the password box has the focus
        e2e_type qx7b
        e2e_key Return
        admin=$(e2e_window "Wardenhouse 2001 - Admin Screen" 10) || e2e_die "no admin screen"
        # "Edit Settings" on the admin screen.
        e2e_click_in "$admin" 92 256
        e2e_window "Wardenhouse Settings" 10 >/dev/null || e2e_die "the settings dialog did not open"
        echo "settings open"
        ;;
    esac
}

start_session
kills=0 deaths=0 worst_grab=0 worst_lock=0 handovers=0 shots=0
while [ "$kills" -lt "$KILLS" ]; do
    # Three deaths within 30 s would make the guard wait before the next start: a new session every two.
    if [ "$deaths" -ge 2 ]; then
        kill -TERM "$WH_PID"
        e2e_wait_exit 10 || e2e_die "the guard did not end"
        start_session
        deaths=0
    fi
    state=$(enter_state $((RANDOM % 6)))
    # A random moment: at once, or up to 0.3 s later.
    sleep "0.$(printf '%03d' $((RANDOM % 300)))"
    signal=$([ $((RANDOM % 2)) -eq 0 ] && echo 9 || echo 11)
    shell=$(e2e_shell_pid)
    [ -n "$shell" ] || e2e_die "$state: no shell under the guard"
    rm -rf "$E2E_TMP/shots" "$E2E_TMP/shots.stop"
    mkdir -p "$E2E_TMP/shots"
    # The desktop may show beside the admin screen's windows until the kill; the shots of the guard's
    # cover start at once otherwise.
    shots_from "$([ "$state" = "settings open" ] && echo 0.05 || echo 0)" &
    shooter=$!
    E2E_PIDS+=("$shooter")
    line=$("$XGRAB" recover "$shell" "$MAIN" "$signal")
    touch "$E2E_TMP/shots.stop"
    wait "$shooter" || true
    kills=$((kills + 1))
    deaths=$((deaths + 1))
    what="kill $kills (signal $signal, $state)"
    [ -n "$line" ] && [ "$line" != timeout ] || e2e_die "$what: no lock screen within 20 s ($line)"
    read -r _ grab lock _ handover <<<"$line"
    awk -v g="$grab" -v l="$GRAB_LIMIT" 'BEGIN { exit !(g <= l) }' ||
        e2e_fail "$what: the keyboard was free until $grab ms after the shell's death"
    handovers=$((handovers + handover))
    awk -v t="$lock" -v l="$LOCK_LIMIT" 'BEGIN { exit !(t <= l) }' ||
        e2e_fail "$what: the lock screen came back $lock ms after the shell's death"
    awk -v a="$grab" -v b="$worst_grab" 'BEGIN { exit !(a > b) }' && worst_grab=$grab
    awk -v a="$lock" -v b="$worst_lock" 'BEGIN { exit !(a > b) }' && worst_lock=$lock
    shot=$(shot_with_desktop)
    if [ -n "$shot" ]; then
        cp "$shot" "$E2E_TMP/desktop-shown.png"
        e2e_fail "$what: a screenshot shows the desktop ($E2E_TMP/desktop-shown.png)"
    fi
    shots=$((shots + $(find "$E2E_TMP/shots" -name '*.png' | wc -l)))
    e2e_wait_for 1 bash -c '! pgrep -f "sleep 471[123]"' ||
        e2e_fail "$what: a program of the dead shell survived: $(programs_left | tr '\n' ' ')"
    e2e_wait_grab 5 || e2e_fail "$what: the new lock screen does not hold the keyboard"
    dismiss_report "$state"
    [ "$E2E_FAILED" -eq 0 ] || e2e_die "$what"
done
e2e_log "$kills kills: the guard's grab at worst $worst_grab ms, the lock screen at worst $worst_lock ms after" \
    "the shell's death; $shots screenshots; $handovers tries found the keyboard free while the guard handed it to a new shell"

# The files read whole: the button list as it was, the settings store an INI file, the log whole entries.
cmp -s "$E2E_TMP/butticon.before" "$E2E_DATA/butticon.lst" || e2e_fail "butticon.lst changed"
python3 - "$E2E_INI" <<'PY' || e2e_fail "the settings store does not read whole"
import configparser, sys
c = configparser.RawConfigParser(strict=False)
c.optionxform = str
c.read(sys.argv[1])
sys.exit(0 if c.has_option("Settings", "CurrentlyRunning") else 1)
PY
tr -d '\r' <"$E2E_DATA/usage.log" | awk 'NR > 1 && (NR - 2) % 3 == 0 && !/^"[0-9][0-9]"$/ { bad = 1 }
    END { exit bad || NR < 2 || (NR - 1) % 3 != 0 }' || e2e_fail "usage.log does not read as whole entries"
restarts=$(e2e_log_codes | tr ' ' '\n' | grep -c '^26$' || true)
e2e_assert_eq "restarts logged" "$kills" "$restarts"
e2e_finish
