#!/usr/bin/env bash
# An auto-load disk carries one computer's buttons to another. The first sandbox's administrator writes the
# disk from the admin screen; the file is copied to the second sandbox's drive A:; at its start the second
# lock screen offers it, asks for the administrator's password, installs it, and shows the first one's
# buttons in place of its own.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24

crlf() { sed 's/$/\r/'; }

# Switches to one sandbox: its data folder, settings store and home.
use_sandbox()
{
    local name=$1
    E2E_DATA="$E2E_TMP/$name/data"
    mkdir -p "$E2E_DATA" "$E2E_TMP/$name/config" "$E2E_TMP/$name/home"
    export XDG_CONFIG_HOME="$E2E_TMP/$name/config" HOME="$E2E_TMP/$name/home"
    export XDG_DATA_HOME="$HOME/.local/share"
    E2E_INI="$XDG_CONFIG_HOME/Wardenhouse/Wardenhouse.ini"
}

# --- The first computer: two buttons, a red title; the disk is written from its admin screen.
use_sandbox first
crlf >"$E2E_DATA/butticon.lst" <<'EOF'
 2 
"Alpha"
 3000 
 3000 
 3000 
 900 
""
"Beta"
 3000 
 6000 
 3000 
 900 
""
EOF
e2e_preset TitleSettings Color=255 "Caption=Carried Over"
e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the first lock screen did not appear"
e2e_wait_grab || e2e_die "the first lock screen did not grab the keyboard"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the first load did not finish"

e2e_key alt+a
e2e_window "Enter Password" 5 >/dev/null || e2e_die "no password prompt on the first computer"
e2e_type QX7B
e2e_key Return
e2e_window "Wardenhouse 2001 - Admin Screen" 5 >/dev/null || e2e_die "no admin screen"
e2e_key alt+d
e2e_window "Create Auto-Load Disk" 5 >/dev/null || e2e_die "the auto-load dialog did not open"
e2e_key Return
e2e_window "Done!" 5 >/dev/null || e2e_die "no Done! message"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Done!" || e2e_fail "the Done! message stayed"
disk="$E2E_DATA/floppy/autoload.whd"
[ -s "$disk" ] || e2e_die "no autoload.whd on the first computer's drive A:"
grep -q '"Auto-Load File Created"' "$E2E_DATA/usage.log" || e2e_fail "event 24 was not logged"
e2e_key Escape
e2e_window "Wardenhouse 2001 - Admin Screen" 5 >/dev/null || e2e_fail "the admin screen did not come back"
first_buttons="$E2E_DATA/butticon.lst"
e2e_kill_wh

# --- The second computer: one button of its own, a disk in drive A:.
use_sandbox second
crlf >"$E2E_DATA/butticon.lst" <<'EOF'
 1 
"Gamma"
 9000 
 9000 
 3000 
 900 
""
EOF
mkdir -p "$E2E_DATA/floppy"
cp "$disk" "$E2E_DATA/floppy/autoload.whd"
e2e_start_wh
e2e_window "Install Auto-Load" 10 >/dev/null || e2e_die "the second computer did not offer the disk"
e2e_key Return
e2e_window "Enter Password" 5 >/dev/null || e2e_die "the offer did not ask for the password"
e2e_type qx7b
e2e_key Return
e2e_window "Install Auto-Load - Success" 10 >/dev/null || e2e_die "no success message"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Install Auto-Load - Success" || e2e_fail "the success message stayed"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the second load did not finish"

cmp -s "$first_buttons" "$E2E_DATA/butticon.lst" || e2e_fail "butticon.lst was not carried over"
e2e_assert_eq "installed title" "Carried Over" "$(e2e_setting TitleSettings Caption)"
grep -q '"Auto-Load File Installed"' "$E2E_DATA/usage.log" || e2e_fail "event 23 was not logged"
# The disk stays in the drive; it is offered again at the next load.
[ -f "$E2E_DATA/floppy/autoload.whd" ] || e2e_fail "the disk's file was removed"

# On screen: Alpha and Beta (200,200 and 200,400 px, 200 x 60) are buttons in the button face colour;
# where Gamma stood (600,600 px) the gradient shows, which has no red or green in it.
sleep 0.3
shot="$E2E_TMP/second.png"
e2e_screenshot "$shot"
for spot in 205,205 205,405; do
    px=$(e2e_pixel "$shot" "${spot%,*}" "${spot#*,}")
    [ "${px:0:2}" != 00 ] && [ "${px:2:2}" != 00 ] || e2e_fail "no button at $spot (pixel $px)"
done
px=$(e2e_pixel "$shot" 605 605)
[ "${px:0:4}" = 0000 ] || e2e_fail "Gamma's place at 605,605 is not background (pixel $px)"
# The installed title: red text near the top.
red=$(/usr/bin/convert "$shot" -crop 1024x60+0+0 +repage -fill black -fuzz 10% +opaque red -trim \
    -format '%w' info: 2>/dev/null || echo 0)
[ "${red:-0}" -gt 20 ] || e2e_fail "the installed red title is not shown"

e2e_wh_running || e2e_fail "the second program ended"
e2e_finish
