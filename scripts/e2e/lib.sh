# Shared helpers of the end-to-end tests: a private Xvfb, the real binary in the sandbox with fresh data
# and settings folders, xdotool input (XTEST), screenshots and pixel colours, grab checks.
# Source it, then call e2e_setup. Everything started here is ended when the test's shell exits.

set -euo pipefail

E2E_SOURCE_DIR=${WH_SOURCE_DIR:-$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)}
E2E_BUILD_DIR=${WH_BUILD_DIR:-$E2E_SOURCE_DIR/build}
WH_BINARY=${WH_BINARY:-$E2E_BUILD_DIR/wardenhouse}
WH_GUARD=${WH_GUARD:-$E2E_BUILD_DIR/wardenhouse-guard}
CONVERT=/usr/bin/convert

E2E_PIDS=()
E2E_FAILED=0

e2e_log() { echo "[$(date +%H:%M:%S)] $*" >&2; }

e2e_fail()
{
    echo "FAIL: $*" >&2
    E2E_FAILED=1
}

e2e_die()
{
    echo "FAIL: $*" >&2
    if [ -n "${E2E_TMP:-}" ] && [ -f "$E2E_TMP/wardenhouse.log" ]; then
        echo "--- wardenhouse output:" >&2
        tail -n 30 "$E2E_TMP/wardenhouse.log" >&2 || true
    fi
    exit 1
}

e2e_cleanup()
{
    local pid
    for pid in "${E2E_PIDS[@]}"; do
        kill -9 "$pid" 2>/dev/null || true
    done
    for pid in "${E2E_PIDS[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    if [ -n "${E2E_TMP:-}" ] && [ -z "${E2E_KEEP:-}" ]; then
        rm -rf "$E2E_TMP"
    fi
}

# Creates the temporary folder, builds the grab checker and arranges the clean-up.
e2e_setup()
{
    [ -x "$WH_BINARY" ] || e2e_die "no binary at $WH_BINARY"
    E2E_TMP=$(mktemp -d "${TMPDIR:-/tmp}/wh-e2e.XXXXXX")
    trap e2e_cleanup EXIT
    XGRAB="$E2E_TMP/xgrab"
    cc -O2 -o "$XGRAB" "$E2E_SOURCE_DIR/scripts/e2e/xgrab.c" -lX11 -lXext || e2e_die "cannot build xgrab"
    E2E_DATA="$E2E_TMP/data"
    mkdir -p "$E2E_DATA" "$E2E_TMP/config" "$E2E_TMP/home"
    export XDG_CONFIG_HOME="$E2E_TMP/config" HOME="$E2E_TMP/home" XDG_DATA_HOME="$E2E_TMP/home/.local/share"
    E2E_INI="$XDG_CONFIG_HOME/Wardenhouse/Wardenhouse.ini"
}

# Polls a command until it succeeds; fails after the timeout (seconds, default 10).
e2e_wait_for()
{
    local timeout=$1
    shift
    local deadline=$((SECONDS + timeout))
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

# Starts a private X server on a free display (chosen by the server itself) and exports DISPLAY. The argument
# is the screen as WIDTHxHEIGHTxDEPTH; a depth of 8 gives a 256-colour screen with a PseudoColor default
# visual.
e2e_start_xvfb()
{
    e2e_start_server Xvfb -screen 0 "${1:-1024x768x24}"
}

# Starts an X server (Xvfb, Xephyr) with its own arguments on a free display and points DISPLAY at it.
e2e_start_server()
{
    local server=$1
    shift
    local fdfile="$E2E_TMP/$server.display"
    exec {E2E_DISPLAY_FD}>"$fdfile"
    "$server" -displayfd "$E2E_DISPLAY_FD" "$@" -dpi 96 -nolisten tcp -noreset >"$E2E_TMP/$server.log" 2>&1 &
    E2E_PIDS+=($!)
    exec {E2E_DISPLAY_FD}>&-
    e2e_wait_for 10 test -s "$fdfile" || e2e_die "$server did not start"
    export DISPLAY=":$(head -n1 "$fdfile")"
    e2e_wait_for 10 xdpyinfo || e2e_die "$server on $DISPLAY does not answer"
}

# Starts a nested X server whose screen can change size (RandR: `xrandr -s`, `--setmonitor`), Xephyr
# `-resizeable` in a window of the current display (start that one with e2e_start_xvfb, as large as the
# largest size the test asks for), and points DISPLAY at it. Returns 1 when Xephyr is not installed or its
# screen cannot be resized here; the caller skips.
e2e_start_xephyr()
{
    local size=${1:-1024x768}
    command -v Xephyr >/dev/null || return 1
    e2e_start_server Xephyr -resizeable -screen "$size"
    xrandr -s "$size" >/dev/null 2>&1 && [ "$(e2e_root_size)" = "${size/x/ }" ]
}

# The root window's size, "W H": the whole virtual screen.
e2e_root_size() { xwininfo -root | awk '/^  Width/{w=$NF} /^  Height/{h=$NF} END{print w, h}'; }

# Starts the program in the sandbox with the test's data folder; extra arguments are passed on.
e2e_start_wh()
{
    "$WH_BINARY" --sandbox --data-dir "$E2E_DATA" "$@" >>"$E2E_TMP/wardenhouse.log" 2>&1 &
    WH_PID=$!
    E2E_PIDS+=("$WH_PID")
}

# Starts the program and waits until its lock screen is up, loaded and holding the keyboard.
e2e_start_locked()
{
    e2e_start_wh "$@"
    e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
    e2e_wait_setting Settings CurrentlyRunning True || e2e_die "the load did not finish"
    e2e_wait_grab || e2e_die "not locked"
}

# Starts the guard as the X session would, with the program as its shell; WH_PID is the guard's.
e2e_start_guard()
{
    [ -x "$WH_GUARD" ] || e2e_die "no guard at $WH_GUARD"
    WARDENHOUSE_SHELL="$WH_BINARY" "$WH_GUARD" --sandbox --data-dir "$E2E_DATA" "$@" \
        >>"$E2E_TMP/wardenhouse.log" 2>&1 &
    WH_PID=$!
    E2E_PIDS+=("$WH_PID")
}

# The process id of the shell the guard runs now (empty while there is none).
e2e_shell_pid() { pgrep -P "$WH_PID" -x wardenhouse 2>/dev/null | head -n1 || true; }

e2e_wh_running() { kill -0 "$WH_PID" 2>/dev/null; }

# Kills the program the hard way (as a power cut would) and waits until it is gone.
e2e_kill_wh()
{
    kill -9 "$WH_PID" 2>/dev/null || true
    wait "$WH_PID" 2>/dev/null || true
}

# Waits until the program has ended by itself; gives its exit status.
e2e_wait_exit()
{
    local timeout=${1:-10}
    e2e_wait_for "$timeout" bash -c "! kill -0 $WH_PID" || return 1
    wait "$WH_PID" 2>/dev/null
}

# The id of the visible window with exactly this title (waits for it).
e2e_window()
{
    local name=$1 timeout=${2:-10} id
    local deadline=$((SECONDS + timeout))
    while :; do
        id=$(xdotool search --onlyvisible --name "^${name}\$" 2>/dev/null | head -n1 || true)
        [ -n "$id" ] && { echo "$id"; return 0; }
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.05
    done
}

e2e_no_window()
{
    ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}

# The keyboard grab as another client sees it: GrabSuccess, AlreadyGrabbed, …
e2e_grab_status() { "$XGRAB" check; }
e2e_pointer_grab_status() { "$XGRAB" check-pointer; }
e2e_keyboard_grabbed() { [ "$("$XGRAB" check)" = AlreadyGrabbed ]; }
e2e_wait_grab() { e2e_wait_for "${1:-10}" e2e_keyboard_grabbed; }

# Geometry of a window: "X Y W H" (absolute).
e2e_geometry()
{
    xwininfo -id "$1" | awk '/Absolute upper-left X/{x=$NF} /Absolute upper-left Y/{y=$NF}
        /^  Width/{w=$NF} /^  Height/{h=$NF} END{print x, y, w, h}'
}

e2e_screenshot()
{
    "$CONVERT" x:root "$1" 2>/dev/null || import -window root "$1"
}

# The colour of one pixel of a picture as RRGGBB (upper case).
e2e_pixel()
{
    "$CONVERT" "$1" -crop "1x1+$2+$3" +repage -depth 8 -format '%[hex:p{0,0}]' info: | cut -c1-6 | tr a-f A-F
}

# Waits until every given pixel shows its colour: e2e_wait_pixels X,Y=RRGGBB ... (screenshots meanwhile).
e2e_pixels_are()
{
    local shot="$E2E_TMP/poll.png" want xy
    e2e_screenshot "$shot" || return 1
    for want in "$@"; do
        xy=${want%%=*}
        [ "$(e2e_pixel "$shot" "${xy%%,*}" "${xy#*,}")" = "${want#*=}" ] || return 1
    done
}
e2e_wait_pixels()
{
    e2e_wait_for 5 e2e_pixels_are "$@" && return 0
    local shot="$E2E_TMP/poll.png" want xy
    for want in "$@"; do
        xy=${want%%=*}
        e2e_fail "pixel $xy: expected ${want#*=}, got $(e2e_pixel "$shot" "${xy%%,*}" "${xy#*,}")"
    done
    return 1
}

# The value of a key of the settings store ("" when missing).
e2e_setting()
{
    local section=$1 key=$2
    [ -f "$E2E_INI" ] || { echo ""; return 0; }
    awk -v s="[$section]" -v k="$key" '
        /^\[/ { in_s = ($0 == s); next }
        in_s { i = index($0, "="); if (i > 0 && substr($0, 1, i - 1) == k) { v = substr($0, i + 1); found = 1 } }
        END { if (found) { gsub(/^"|"$/, "", v); print v } }' "$E2E_INI"
}

e2e_setting_is() { [ "$(e2e_setting "$1" "$2")" = "$3" ]; }
# Waits until a key of the settings store holds the value.
e2e_wait_setting() { e2e_wait_for "${4:-10}" e2e_setting_is "$1" "$2" "$3"; }

# Writes settings before the program starts: e2e_preset Section Key=Value ...
e2e_preset()
{
    local section=$1
    shift
    mkdir -p "$(dirname "$E2E_INI")"
    {
        echo "[$section]"
        local kv
        for kv in "$@"; do echo "$kv"; done
        echo
    } >>"$E2E_INI"
}

e2e_key() { xdotool key --delay 30 "$@"; }
e2e_type() { xdotool type --delay 30 "$@"; }
e2e_click_at() { xdotool mousemove "$1" "$2" click 1; }

# Clicks a point given relative to the inner top-left corner of a window: e2e_click_in WINDOW X Y.
e2e_click_in()
{
    local x y
    read -r x y _ <<<"$(e2e_geometry "$1")"
    e2e_click_at $((x + $2)) $((y + $3))
}

# Opens the admin password prompt with Alt+A and answers it with the given text.
e2e_admin_prompt()
{
    e2e_key alt+a
    e2e_window "Enter Password" 5 >/dev/null || e2e_die "Alt+A did not open the password prompt"
    sleep 0.3 # until the password box has the focus
    e2e_type "$1"
    e2e_key Return
}

# Admin log-in from the lock screen with a password (default: the root password in lower case); prints the
# admin screen's window id.
e2e_admin_log_in()
{
    e2e_admin_prompt "${1:-qx7b}"
    e2e_window "Wardenhouse 2001 - Admin Screen" 10 || e2e_die "no admin screen after the password ${1:-qx7b}"
}

e2e_assert_eq()
{
    local what=$1 expected=$2 actual=$3
    if [ "$expected" != "$actual" ]; then
        e2e_fail "$what: expected '$expected', got '$actual'"
    fi
}

e2e_finish()
{
    # A sanitizer build's finding in the program fails the test even when the program went on.
    if [ -f "$E2E_TMP/wardenhouse.log" ] &&
        grep -qE 'runtime error:|ERROR: (AddressSanitizer|LeakSanitizer)' "$E2E_TMP/wardenhouse.log"; then
        e2e_fail "the sanitizer reported a fault in wardenhouse"
        grep -E -A12 'runtime error:|ERROR: (Address|Leak)Sanitizer' "$E2E_TMP/wardenhouse.log" | head -n 40 >&2
    fi
    if [ "$E2E_FAILED" -ne 0 ]; then
        if [ -f "$E2E_TMP/wardenhouse.log" ]; then
            echo "--- wardenhouse output:" >&2
            tail -n 30 "$E2E_TMP/wardenhouse.log" >&2 || true
        fi
        exit 1
    fi
    echo "PASS"
}

# The entries of the event log, one a line: "CODE TEXT" (e.g. "09 Run Program - &Note").
e2e_log_entries()
{
    [ -f "$E2E_DATA/usage.log" ] || return 0
    tr -d '\r' <"$E2E_DATA/usage.log" | awk 'NR > 1 && (NR - 2) % 3 == 0 { code = $0 }
        NR > 1 && (NR - 2) % 3 == 1 { gsub(/^"|"$/, "", code); gsub(/^"|"$/, ""); print code " " $0 }'
}
# The codes alone, on one line: "01 09 18 19".
e2e_log_codes() { e2e_log_entries | cut -d' ' -f1 | tr '\n' ' ' | sed 's/ $//'; }
