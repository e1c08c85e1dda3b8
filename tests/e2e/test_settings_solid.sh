#!/usr/bin/env bash
# The settings dialog end to end: from the admin screen open the settings, choose a solid background with a
# start colour typed into the colour boxes, OK, return to lock mode, and the lock screen shows that colour.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24

e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the lock screen did not take the keyboard"
# The default background: a gradient from blue at the top.
e2e_wait_pixels 512,0=0000FF || e2e_fail "the default background is not the blue gradient"

# Admin log-in with the root password.
admin=$(e2e_admin_log_in)

# "Edit Settings" (120, 3360 twips; 2532 x 972): the admin screen makes way for the dialog and its preview.
e2e_click_in "$admin" 92 256
settings=$(e2e_window "Wardenhouse Settings" 10) || e2e_die "the settings dialog did not open"
e2e_window "Preview Window" 5 >/dev/null || e2e_fail "no preview window beside the dialog"
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Admin Screen" || e2e_fail "the admin screen stayed up"

# The "Background" tab button, then "Solid".
e2e_click_in "$settings" 132 24
sleep 0.3
e2e_click_in "$settings" 210 186
sleep 0.2
# The start colour: red 200, green 100, blue 50. A letter typed on the way is dropped.
e2e_click_in "$settings" 56 327
e2e_key ctrl+a
e2e_type 2x00
e2e_key Tab
e2e_type 100
e2e_key Tab
e2e_type 50
sleep 0.2
# OK (120, 6840 twips; 1332 x 372).
e2e_click_in "$settings" 52 468
admin=$(e2e_window "Wardenhouse 2001 - Admin Screen" 10) || e2e_die "OK did not bring the admin screen back"
e2e_wait_for 5 e2e_no_window "Wardenhouse Settings" || e2e_fail "the settings dialog stayed up"
e2e_wait_for 5 e2e_no_window "Preview Window" || e2e_fail "the preview window stayed up"
e2e_assert_eq "BackgroundType" 2 "$(e2e_setting Settings BackgroundType)"
e2e_assert_eq "GradientIniR" 200 "$(e2e_setting Settings GradientIniR)"
e2e_assert_eq "GradientIniG" 100 "$(e2e_setting Settings GradientIniG)"
e2e_assert_eq "GradientIniB" 50 "$(e2e_setting Settings GradientIniB)"
e2e_assert_eq "ScreenSaverDelay" 300 "$(e2e_setting Settings ScreenSaverDelay)"
grep -q '"Settings Changed"' "$E2E_DATA/usage.log" || e2e_fail "the change was not logged"

# "Return to Lock Mode" (1560, 4560 twips): the lock screen is painted in the chosen colour.
e2e_click_in "$admin" 188 336
e2e_window "Wardenhouse 2001 - Main Screen" 10 >/dev/null || e2e_die "no lock screen after Return to Lock Mode"
e2e_wait_grab || e2e_fail "the lock screen did not take the keyboard again"
e2e_wait_pixels 300,5=C86432 512,384=C86432 900,600=C86432 20,400=C86432 || e2e_fail "lock screen colour"
e2e_finish
