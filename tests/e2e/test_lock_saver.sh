#!/usr/bin/env bash
# Screen savers on the idle lock screen. "Blank Screen" with a delay of 3 seconds: it covers the lock
# screen after about 3 idle seconds with the pointer hidden, five mouse moves leave it up, the sixth ends
# it, and the log holds events 18 then 19. A system saver program ("[s]") draws in a full-screen window of
# ours; a mouse movement ends it and whatever it started.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24

start_locked()
{
    e2e_start_wh "$@"
    e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
    e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
    e2e_wait_grab || e2e_die "not locked"
}

# --- Blank Screen --------------------------------------------------------------------------------------
xdotool mousemove 400 300
e2e_preset Settings CurrentlyRunning=False "ScreenSaverPath=Blank Screen" ScreenSaverDelay=3 BackgroundType=2 \
    GradientIniR=0 GradientIniG=128 GradientIniB=0
started=$SECONDS
start_locked
blank=$(e2e_window "Wardenhouse - Blank Screen Screensaver" 10) || e2e_die "the blank screen did not come"
elapsed=$((SECONDS - started))
[ "$elapsed" -ge 2 ] || e2e_fail "the blank screen came after $elapsed seconds, before the delay"
e2e_assert_eq "blank screen geometry" "0 0 800 600" "$(e2e_geometry "$blank")"
e2e_wait_pixels 400,300=000000 10,10=000000
e2e_assert_eq "keyboard grab with the blank screen" AlreadyGrabbed "$(e2e_grab_status)"
e2e_assert_eq "log while it is up" "18 Started Screen Saver" "$(e2e_log_entries | tail -n1)"

for i in 1 2 3 4 5; do
    xdotool mousemove $((100 + 40 * i)) $((100 + 20 * i))
    sleep 0.2
done
sleep 0.3
e2e_window "Wardenhouse - Blank Screen Screensaver" 1 >/dev/null || e2e_fail "five mouse moves ended the blank screen"
xdotool mousemove 600 500
e2e_wait_for 5 e2e_no_window "Wardenhouse - Blank Screen Screensaver" || e2e_fail "the sixth move did not end it"
e2e_wait_pixels 400,300=008000
# (the next idle period may already have started the saver again)
codes=$(e2e_log_codes)
[[ "$codes " == "01 18 19 "* ]] || e2e_fail "log: expected 01 18 19 first, got $codes"
e2e_wait_grab 5 || e2e_fail "the lock screen did not take the keyboard back"
e2e_kill_wh

# --- A system saver program ----------------------------------------------------------------------------
mkdir -p "$E2E_TMP/system"
cat >"$E2E_TMP/system/fakehack" <<HACK
#!/bin/sh
echo "\$*" >"$E2E_TMP/hack.args"
echo "\$XSCREENSAVER_WINDOW" >"$E2E_TMP/hack.env"
sleep 1000 &
echo \$! >"$E2E_TMP/hack.child"
setsid -f sh -c 'echo \$\$ >"$E2E_TMP/hack.escaped"; exec sleep 1002'
wait
HACK
chmod +x "$E2E_TMP/system/fakehack"
printf 'SaverFolderS=%s\n' "$E2E_TMP/system" >"$E2E_DATA/wardenhouse.conf"
rm -f "$E2E_INI" "$E2E_DATA/usage.log"
e2e_preset Settings CurrentlyRunning=False "ScreenSaverPath=fakehack[s]" ScreenSaverDelay=2
start_locked
host=$(e2e_window "Wardenhouse - Screen Saver" 10) || e2e_die "the saver window did not come"
e2e_wait_for 5 test -s "$E2E_TMP/hack.child" || e2e_die "the saver program did not start"
id=$(cat "$E2E_TMP/hack.env")
e2e_assert_eq "arguments" "--window-id $id" "$(cat "$E2E_TMP/hack.args")"
parent=$(xwininfo -tree -id "$id" | awk '/Parent window id/ {print $4}')
e2e_assert_eq "the saver draws inside our window" "$(printf '0x%x' "$host")" "$parent"
e2e_assert_eq "saver window geometry" "0 0 800 600" "$(e2e_geometry "$host")"
e2e_assert_eq "keyboard grab with the saver" AlreadyGrabbed "$(e2e_grab_status)"
child=$(cat "$E2E_TMP/hack.child")
kill -0 "$child" || e2e_fail "the saver's own child is not running"
xdotool mousemove 100 100
e2e_wait_for 5 e2e_no_window "Wardenhouse - Screen Saver" || e2e_fail "a mouse movement did not end the saver"
e2e_wait_for 5 bash -c "! kill -0 $child" || e2e_fail "what the saver started is still running"
escaped=$(cat "$E2E_TMP/hack.escaped")
e2e_wait_for 5 bash -c "! kill -0 $escaped" || e2e_fail "what the saver started in a new session is still running"
e2e_wait_grab 5 || e2e_fail "the lock screen did not take the keyboard back"
# (the next idle period may already have started the saver again)
codes=$(e2e_log_codes)
[[ "$codes " == "01 18 19 "* ]] || e2e_fail "log: expected 01 18 19 first, got $codes"
e2e_finish
