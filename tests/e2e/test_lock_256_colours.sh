#!/usr/bin/env bash
# On a 256-colour screen (8 bits, PseudoColor) the program draws its windows through a visual the toolkit can
# paint (an 8-bit grey one), the password prompt opens without a crash, and the settings dialog offers no
# gradient: "Solid" takes its place, stored once OK is pressed after another change.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x8

e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the lock screen did not take the keyboard"
grep -q "using visual" "$E2E_TMP/wardenhouse.log" || e2e_fail "no note of the visual chosen for the 8-bit screen"
! grep -q "Paint device returned engine == 0" "$E2E_TMP/wardenhouse.log" || e2e_fail "the toolkit could not paint"

# Something is drawn: the screen (read through the colormap the server has installed) has many shades.
painted()
{
    import -window root -screen "$E2E_TMP/screen.png" 2>/dev/null || return 1
    [ "$("$CONVERT" "$E2E_TMP/screen.png" -format '%k' info:)" -gt 16 ]
}
e2e_wait_for 10 painted || e2e_fail "the lock screen is not painted"

# The password prompt (its text box crashed the program when nothing could be painted).
admin=$(e2e_admin_log_in)
e2e_wh_running || e2e_die "the program ended at the password prompt"

# "Edit Settings": the dialog opens with "&Record log" on its first page; Alt+R changes it, so OK is enabled
# and Enter writes every setting, the background type "Solid" (2) among them.
e2e_click_in "$admin" 92 256
settings=$(e2e_window "Wardenhouse Settings" 10) || e2e_die "the settings dialog did not open"
e2e_assert_eq "BackgroundType before" 1 "$(e2e_setting Settings BackgroundType)"
# A click on the first page's heading gives the dialog the keyboard.
e2e_click_in "$settings" 200 130
sleep 0.3
e2e_key alt+r
sleep 0.2
import -window root -screen "$E2E_TMP/settings.png" 2>/dev/null || true
e2e_key Return
e2e_key Return
e2e_window "Wardenhouse 2001 - Admin Screen" 10 >/dev/null || e2e_die "OK did not bring the admin screen back"
e2e_wait_setting Settings BackgroundType 2 || e2e_fail "the gradient was not replaced by Solid on 8 bits"
e2e_wh_running || e2e_fail "the program ended"
e2e_finish
