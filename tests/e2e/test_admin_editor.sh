#!/usr/bin/env bash
# The password change and the button editor end to end: a new definable password set on the authority of
# the root password (typed again at once after a wrong one) opens admin mode afterwards; in layout mode a
# right click on a button opens its editor over the lock screen, a new caption confirmed with Enter shows at
# once and is saved on leaving.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24

CHANGE="92 40"
LAYOUT="92 184"
RETURN="188 336"

# One button, at 1500, 1500 twips (100, 100 pixels), 2000 x 600 twips.
printf ' 1 \r\n"&Games"\r\n 1500 \r\n 1500 \r\n 2000 \r\n 600 \r\n"/usr/games/none"\r\n' >"$E2E_DATA/butticon.lst"
e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the lock screen did not take the keyboard"

# Change Password: old = the root password, new typed twice in different case.
admin=$(e2e_admin_log_in qx7b)
e2e_click_in "$admin" $CHANGE
e2e_window "Change Password" 5 >/dev/null || e2e_die "the password dialog did not open"
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Admin Screen" || e2e_fail "the admin screen stayed up"
# A wrong old password first: after the error the old box's text is selected and the dialog has the
# keyboard again, so the right one typed at once replaces it.
e2e_type wrong
e2e_key Tab
e2e_type Secret1
e2e_key Tab
e2e_type sECRET1
e2e_key Return
e2e_window "Error" 5 >/dev/null || e2e_die "no \"Old password not valid.\" message"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Error" || e2e_die "the error message stayed"
sleep 0.3
e2e_type qx7b
e2e_key Return
e2e_window "Success" 5 >/dev/null || e2e_die "no \"Password set.\" message (were the keys typed after the error lost?)"
e2e_key Return
admin=$(e2e_window "Wardenhouse 2001 - Admin Screen" 10) || e2e_die "the admin screen did not come back"
stored=$(e2e_setting Settings Password)
[ -n "$stored" ] && [ "$stored" != Secret1 ] || e2e_fail "the password is not stored scrambled ('$stored')"
grep -q '"Admin Password Change - Root"' "$E2E_DATA/usage.log" || e2e_fail "event 11 missing"

# Back to the lock screen; the new password, in any case, opens admin mode.
e2e_click_in "$admin" $RETURN
e2e_window "Wardenhouse 2001 - Main Screen" 10 >/dev/null || e2e_die "no lock screen"
e2e_wait_grab || e2e_fail "the lock screen did not take the keyboard again"
admin=$(e2e_admin_log_in SECRET1)
grep -q '"Completed Admin Login - Admin"' "$E2E_DATA/usage.log" || e2e_fail "the new definable password did not log in"

# Layout mode: right click on the button opens its editor over the lock screen.
e2e_click_in "$admin" $LAYOUT
e2e_window "Instructions" 5 >/dev/null || e2e_die "no instructions"
e2e_key Return
e2e_window "Wardenhouse 2001 - Main Screen" 10 >/dev/null || e2e_die "no main screen in layout mode"
sleep 0.5
xdotool mousemove 150 120 click 3
editor=$(e2e_window "Button Info - &Games" 5) || e2e_die "a right click on the button did not open its editor"
grep -q '"Edited Button - &Games"' "$E2E_DATA/usage.log" || e2e_fail "event 14 missing"
# The name box has the focus: a new caption, and the width box refuses letters.
e2e_key ctrl+a
e2e_type '&Cards'
e2e_window "Button Info - &Cards" 5 >/dev/null || e2e_fail "the window caption does not follow the name"
e2e_click_in "$editor" 100 145  # the width box (1200, 600 twips in the frame at 0, 1440)
e2e_key ctrl+a
e2e_type 3x0y00
e2e_key Return
e2e_wait_for 5 e2e_no_window "Button Info - &Cards" || e2e_die "Enter did not close the editor"

# A right click on the background: saved, admin screen back.
xdotool mousemove 900 600 click 3
e2e_window "Wardenhouse 2001 - Admin Screen" 10 >/dev/null || e2e_die "layout mode did not end"
expected=$(printf ' 1 \r\n"&Cards"\r\n 1500 \r\n 1500 \r\n 3000 \r\n 600 \r\n"/usr/games/none"\r\n' | od -c)
e2e_assert_eq "butticon.lst" "$expected" "$(od -c <"$E2E_DATA/butticon.lst")"
e2e_finish
