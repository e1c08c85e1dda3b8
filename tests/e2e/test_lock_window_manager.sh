#!/usr/bin/env bash
# The lock screen under a window manager (Openbox), run by the guard as a deployment runs it: the password
# prompt and its message stack above the lock screen (and the guard's cover beneath it); no window manager action during a program's run (show
# desktop, another desktop, minimise, raising another client's window) hides it. While the program runs only
# the program's window is above it; another client's window stays beneath it. When the program ends the lock
# screen is mapped, on top and holds the keyboard and the pointer again.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
command -v openbox >/dev/null || e2e_die "openbox is missing (scripts/install-deps.sh)"
command -v wmctrl >/dev/null || e2e_die "wmctrl is missing (scripts/install-deps.sh)"
command -v xmessage >/dev/null || e2e_die "xmessage (x11-utils) is missing"
e2e_start_xvfb 800x600x24
openbox --sm-disable >"$E2E_TMP/openbox.log" 2>&1 &
E2E_PIDS+=($!)
e2e_wait_for 10 wmctrl -m || e2e_die "openbox did not start"

# Another client's window, there before the lock: white, where the lock screen is green.
xmessage -title Other -geometry 200x100+50+50 -bg white -fg white Other >/dev/null 2>&1 &
E2E_PIDS+=($!)
e2e_window Other 10 >/dev/null || e2e_die "the other window did not appear"

# The program: a window at the bottom right, its process id kept so that the test can end it.
cat >"$E2E_TMP/note" <<NOTE
#!/bin/sh
echo \$\$ >"$E2E_TMP/note.pid"
exec $(command -v xmessage) -title Note -geometry 200x100+500+400 -bg white Hello
NOTE
chmod +x "$E2E_TMP/note"
printf ' 1 \r\n"&Note"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"%s"\r\n' "$E2E_TMP/note" >"$E2E_DATA/butticon.lst"
e2e_preset Settings CurrentlyRunning=False BackgroundType=2 GradientIniR=0 GradientIniG=128 GradientIniB=0
e2e_start_guard
win=$(e2e_window "Wardenhouse 2001 - Main Screen") || e2e_die "the lock screen did not appear"
e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
e2e_wait_grab || e2e_die "not locked"
e2e_wait_pixels 150,100=008000 400,300=008000

program_shows()
{
    e2e_screenshot "$E2E_TMP/run.png" && [ "$(e2e_pixel "$E2E_TMP/run.png" 600 460)" != 008000 ]
}
mapped() { xwininfo -id "$win" | grep -q "Map State: IsViewable"; }
locked_again()
{
    local when=$1
    e2e_wait_grab 5 || e2e_fail "$when: the keyboard was not grabbed again"
    e2e_assert_eq "$when: pointer grab" AlreadyGrabbed "$(e2e_pointer_grab_status)"
    mapped || e2e_fail "$when: the lock screen is not mapped"
    e2e_assert_eq "$when: geometry" "0 0 800 600" "$(e2e_geometry "$win")"
    # On top: the other client's window and the program's place show the lock screen.
    e2e_wait_pixels 150,100=008000 600,450=008000 400,300=008000 || e2e_fail "$when: the lock screen is not on top"
}

# Runs the button's program, does the window manager actions given while it runs, then ends the program.
run_with()
{
    local when=$1
    shift
    rm -f "$E2E_TMP/note.pid"
    e2e_key alt+n
    e2e_window Note 5 >/dev/null || e2e_die "$when: the program did not start"
    e2e_wait_for 5 test -s "$E2E_TMP/note.pid" || e2e_die "$when: no process id of the program"
    e2e_wait_for 5 test "$(e2e_grab_status)" = GrabSuccess || e2e_fail "$when: the keyboard stays grabbed"
    # The program's window (or its frame) is above the lock screen, the other client's stays beneath it.
    e2e_wait_for 10 program_shows || e2e_fail "$when: the program's window is not above the lock screen"
    e2e_wait_pixels 150,100=008000 || e2e_fail "$when: the other window shows during the run"
    local action
    for action in "$@"; do
        eval "$action" || true
        sleep 0.3
    done
    e2e_wait_pixels 150,100=008000 || e2e_fail "$when: the other window shows after: $*"
    kill "$(cat "$E2E_TMP/note.pid")" || true
    e2e_wait_for 5 e2e_no_window Note || e2e_die "$when: the program did not end"
    locked_again "$when"
}

# A window of the shell's own that the window manager places (its frame among the managed windows) shows
# above the lock screen: the middle of the screen, where the dialogs centre, is not the lock screen's green.
dialog_shows()
{
    e2e_screenshot "$E2E_TMP/dialog.png" && [ "$(e2e_pixel "$E2E_TMP/dialog.png" 400 300)" != 008000 ]
}
e2e_key alt+a
e2e_window "Enter Password" 5 >/dev/null || e2e_die "Alt+A did not open the password prompt"
e2e_wait_for 5 dialog_shows || e2e_fail "the password prompt is beneath the lock screen"
sleep 0.3 # until the password box has the focus
e2e_type wrong
e2e_key Return
e2e_window "Invalid Password" 5 >/dev/null || e2e_die "no invalid-password message"
e2e_wait_for 5 dialog_shows || e2e_fail "the invalid-password message is beneath the lock screen"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Invalid Password" || e2e_fail "the message did not close"
locked_again "after the prompt"

run_with "show desktop" "wmctrl -k on"
run_with "another desktop" "wmctrl -s 1" "wmctrl -s 0"
run_with "minimise and raise" "xdotool windowminimize $win" "wmctrl -a Other"
# The other desktop left current while the program ends.
run_with "ends on another desktop" "wmctrl -s 2"
wmctrl -s 0 || true
sleep 0.3
locked_again "back on the first desktop"
e2e_finish
