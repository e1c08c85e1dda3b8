#!/usr/bin/env bash
# Every monitor, and monitors that change (RandR). The lock screen and the guard's cover span the whole
# virtual screen (the root window); the title, the buttons, "Unlock" and the clock sit on the primary monitor,
# where a one-monitor machine has them. When the screen grows, the covers follow within a second and no pixel
# of the desktop (a magenta root window) shows meanwhile; when it shrinks, or monitors are added or removed,
# the lock screen follows too. Xvfb's screen cannot change size: the program runs on a resizeable Xephyr
# inside it.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1600x1200x24
e2e_start_xephyr 1024x768 || {
    echo "SKIP: no X server whose screen can change size (Xephyr -resizeable, package xserver-xephyr)"
    exit 77
}
DESKTOP=FF00FF
xsetroot -solid "#$DESKTOP"

LOCK_TITLE="Wardenhouse 2001 - Main Screen"
GUARD_TITLE="Wardenhouse 2001 - Guard"

# True when the picture holds no pixel of the desktop's colour (all others turned black, the brightest left).
no_desktop_in() { [ "$("$CONVERT" "$1" -fill black +opaque "#$DESKTOP" -format '%[max]' info:)" = 0 ]; }
# True when the part of the picture (WxH+X+Y) holds no white pixel: no title text there.
no_title_in() { [ "$("$CONVERT" "$1" -crop "$2" +repage -fill black +opaque white -format '%[max]' info:)" = 0 ]; }

spans() { [ "$(e2e_geometry "$1")" = "0 0 $2 $3" ]; }
covered() # W H: both covers span the root and the screen shows nothing of the desktop
{
    spans "$LOCK" "$1" "$2" && spans "$GUARD" "$1" "$2" || return 1
    e2e_screenshot "$E2E_TMP/now.png" && no_desktop_in "$E2E_TMP/now.png"
}

# Changes the screen's size and checks that the covers caught up within a second, then that the screenshots
# of the next second show nothing of the desktop either.
resize_to()
{
    local w=$1 h=$2 start now ms=-1
    start=${EPOCHREALTIME/./}
    xrandr -s "${w}x$h" || e2e_die "xrandr -s ${w}x$h failed"
    while :; do
        now=${EPOCHREALTIME/./}
        if covered "$w" "$h"; then
            ms=$(((now - start) / 1000))
            break
        fi
        [ $(((now - start) / 1000)) -lt 1000 ] || break
    done
    if [ "$ms" -lt 0 ]; then
        e2e_fail "${w}x$h: the covers did not catch up within a second (lock screen $(e2e_geometry "$LOCK"), guard $(e2e_geometry "$GUARD"))"
        return
    fi
    e2e_log "${w}x$h: covered after $ms ms"
    local until=$((${EPOCHREALTIME/./} + 1000000)) n=0
    while [ "${EPOCHREALTIME/./}" -lt "$until" ]; do
        e2e_screenshot "$E2E_TMP/after.png"
        no_desktop_in "$E2E_TMP/after.png" || e2e_fail "${w}x$h: the desktop showed after the covers caught up"
        n=$((n + 1))
    done
    [ "$n" -gt 0 ] || e2e_fail "${w}x$h: no screenshot in the second after"
}

e2e_start_guard
LOCK=$(e2e_window "$LOCK_TITLE") || e2e_die "the lock screen did not appear under the guard"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
e2e_wait_grab || e2e_die "not locked"
GUARD=$(xdotool search --name "^$GUARD_TITLE\$" | head -n1)
[ -n "$GUARD" ] || e2e_die "no guard cover"
e2e_wait_for 5 covered 1024 768 || e2e_fail "1024x768: the covers do not span the screen at start"

# The colours the layout shows on one monitor: the default admin button at the top-left corner, the clock
# at the bottom-left, "Unlock" at the bottom-right.
e2e_screenshot "$E2E_TMP/one.png"
BUTTON=$(e2e_pixel "$E2E_TMP/one.png" 5 12)
CLOCK=$(e2e_pixel "$E2E_TMP/one.png" 2 765)
UNLOCK=$(e2e_pixel "$E2E_TMP/one.png" 1021 765)
e2e_log "button $BUTTON, clock $CLOCK, unlock $UNLOCK"

# Growing: the new area is covered at once, then the lock screen paints it (the gradient's top row is blue)
# and lays itself out on the larger monitor.
resize_to 1600 1200
e2e_wait_pixels 1590,0=0000FF 5,12="$BUTTON" 2,1197="$CLOCK" 1597,1197="$UNLOCK" ||
    e2e_fail "1600x1200: the lock screen did not paint and lay out the new area"
e2e_keyboard_grabbed || e2e_fail "1600x1200: the keyboard grab was lost"

# Two monitors, the primary on the right: the layout moves there, the window still spans the root.
xrandr --setmonitor left 600/160x1200/320+0+0 default >/dev/null 2>&1 || e2e_die "xrandr --setmonitor left failed"
xrandr --setmonitor '*right' 1000/260x1200/320+600+0 none >/dev/null 2>&1 || e2e_die "xrandr --setmonitor right failed"
e2e_wait_pixels 605,12="$BUTTON" 602,1197="$CLOCK" 1597,1197="$UNLOCK" ||
    e2e_fail "two monitors: the buttons and labels are not on the primary monitor"
e2e_screenshot "$E2E_TMP/two.png"
[ "$(e2e_pixel "$E2E_TMP/two.png" 5 12)" != "$BUTTON" ] || e2e_fail "two monitors: a button stayed on the left monitor"
[ "$(e2e_pixel "$E2E_TMP/two.png" 2 1197)" != "$CLOCK" ] || e2e_fail "two monitors: the clock stayed on the left monitor"
no_title_in "$E2E_TMP/two.png" 600x60+0+0 || e2e_fail "two monitors: the title is not on the primary monitor alone"
no_title_in "$E2E_TMP/two.png" 1000x60+600+0 && e2e_fail "two monitors: no title on the primary monitor"
spans "$LOCK" 1600 1200 || e2e_fail "two monitors: the lock screen is $(e2e_geometry "$LOCK"), not the whole root"
no_desktop_in "$E2E_TMP/two.png" || e2e_fail "two monitors: the desktop shows"

# The monitors removed: one monitor over the whole screen again.
xrandr --delmonitor right >/dev/null 2>&1 || e2e_die "xrandr --delmonitor right failed"
xrandr --delmonitor left >/dev/null 2>&1 || e2e_die "xrandr --delmonitor left failed"
e2e_wait_pixels 5,12="$BUTTON" 2,1197="$CLOCK" 1597,1197="$UNLOCK" ||
    e2e_fail "monitors removed: the layout did not come back to the whole screen"

# Shrinking: the covers follow, the layout too.
resize_to 1024 768
e2e_wait_pixels 5,12="$BUTTON" 2,765="$CLOCK" 1021,765="$UNLOCK" ||
    e2e_fail "1024x768 again: the layout did not follow"
e2e_keyboard_grabbed || e2e_fail "1024x768 again: the keyboard grab was lost"
e2e_finish
