#!/usr/bin/env bash
# The background kinds: a picture stretched over the screen, a picture at its own size in the middle
# (cut on every side when larger than the screen), a solid colour, and nothing for an unknown kind.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24

# Pictures with a red left half and a green right half.
/usr/bin/convert -size 100x100 xc:red -size 100x100 xc:lime +append BMP3:"$E2E_TMP/small.bmp"
/usr/bin/convert -size 612x968 xc:red -size 612x968 xc:lime +append "$E2E_TMP/large.png"
/usr/bin/convert -size 100x100 xc:red -size 100x100 xc:lime +append "$E2E_TMP/small.gif"

# Starts the program with these settings (a fresh store each time) and waits for its lock.
run_with()
{
    rm -f "$E2E_INI"
    e2e_preset Settings CurrentlyRunning=False "$@"
    e2e_start_wh
    e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
    e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
}

# Stretched: the two halves fill the screen.
run_with BackgroundType=0 StretchPicture=1 "PicturePath=$E2E_TMP/small.bmp"
e2e_wait_pixels 300,400=FF0000 800,400=00FF00 700,767=00FF00 300,100=FF0000 || e2e_fail "stretched picture"
e2e_kill_wh

# At its own size in the middle, the rest black.
run_with BackgroundType=0 StretchPicture=0 "PicturePath=$E2E_TMP/small.gif"
e2e_wait_pixels 420,340=FF0000 505,427=FF0000 520,340=00FF00 605,427=00FF00 405,384=000000 620,384=000000 \
    512,300=000000 512,440=000000 || e2e_fail "centred picture"
e2e_kill_wh

# Larger than the screen: centred and cut on all sides (100 pixels each side).
run_with BackgroundType=0 StretchPicture=0 "PicturePath=$E2E_TMP/large.png"
e2e_wait_pixels 160,100=FF0000 510,767=FF0000 513,0=00FF00 1023,700=00FF00 || e2e_fail "large centred picture"
e2e_kill_wh

# Solid colour from the top components.
run_with BackgroundType=2 GradientIniR=0 GradientIniG=128 GradientIniB=64
e2e_wait_pixels 300,0=008040 300,767=008040 900,400=008040 || e2e_fail "solid colour"
e2e_kill_wh

# An unknown kind paints nothing: black.
run_with BackgroundType=3 "PicturePath=$E2E_TMP/small.bmp"
e2e_wait_pixels 300,5=000000 300,767=000000 512,384=000000 || e2e_fail "background type 3"
e2e_kill_wh
e2e_finish
