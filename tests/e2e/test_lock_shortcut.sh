#!/usr/bin/env bash
# The admin shortcut chosen by "AdminButton" opens the password prompt from the keyboard, on a real X
# server: a letter, Alt+Space, a shifted character; "Alt+Shift+7 (&)" defines no key (the "Unlock" label
# still works).
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 800x600x24

check()
{
    local index=$1 keys=$2 opens=$3
    rm -f "$E2E_INI"
    e2e_preset Settings CurrentlyRunning=False "AdminButton=$index"
    e2e_start_locked
    e2e_key "$keys"
    if [ "$opens" = yes ]; then
        e2e_window "Enter Password" 5 >/dev/null || e2e_fail "AdminButton $index: $keys did not open the prompt"
    else
        sleep 0.5
        e2e_no_window "Enter Password" || e2e_fail "AdminButton $index: $keys opened the prompt"
        # The label works whatever the key.
        xdotool mousemove 790 595 click 1
        e2e_window "Enter Password" 5 >/dev/null || e2e_fail "AdminButton $index: the Unlock label did not open the prompt"
    fi
    e2e_kill_wh
}

check 0 alt+a yes
check 17 alt+r yes
check 47 alt+space yes
check 49 alt+shift+1 yes
check 68 alt+shift+slash yes
check 55 alt+shift+7 no
check 69 alt+z no
e2e_finish
