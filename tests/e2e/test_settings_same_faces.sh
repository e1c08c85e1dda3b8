#!/usr/bin/env bash
# Three fresh starts show the settings dialog alike to the pixel: its headings and captions get the same
# faces every time, whatever order the font configuration is read in.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24

for run in 1 2 3; do
    rm -rf "${E2E_DATA:?}"/* "${XDG_CONFIG_HOME:?}"/*
    e2e_start_wh
    e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear (start $run)"
    e2e_wait_grab || e2e_die "the lock screen did not take the keyboard (start $run)"
    admin=$(e2e_admin_log_in)
    e2e_click_in "$admin" 92 256
    settings=$(e2e_window "Wardenhouse Settings" 10) || e2e_die "the settings dialog did not open (start $run)"
    read -r x y w h <<<"$(e2e_geometry "$settings")"
    # The dialog as drawn once two screenshots in a row agree (it is complete).
    drawn()
    {
        e2e_screenshot "$E2E_TMP/a.png"
        "$CONVERT" "$E2E_TMP/a.png" -crop "${w}x${h}+${x}+${y}" +repage "$E2E_TMP/dialog$run.png"
        [ -f "$E2E_TMP/last.png" ] && compare -metric AE "$E2E_TMP/last.png" "$E2E_TMP/dialog$run.png" null: 2>/dev/null
        local same=$?
        cp "$E2E_TMP/dialog$run.png" "$E2E_TMP/last.png"
        return $same
    }
    rm -f "$E2E_TMP/last.png"
    e2e_wait_for 10 drawn || e2e_fail "the settings dialog did not settle (start $run)"
    e2e_kill_wh
done
for run in 2 3; do
    differing=$(compare -metric AE "$E2E_TMP/dialog1.png" "$E2E_TMP/dialog$run.png" null: 2>&1 || true)
    e2e_assert_eq "pixels of the settings dialog differing between start 1 and start $run" 0 "$differing"
done
e2e_finish
