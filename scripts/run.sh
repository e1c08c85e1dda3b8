#!/usr/bin/env bash
# `make run`: starts Wardenhouse in the sandbox with the data folder BUILD/run, through wardenhouse-guard as a
# kiosk session would. On a desktop it runs on the current display until it ends; without a display it runs
# on a virtual X server of its own, and a screenshot of the lock screen is saved.
set -euo pipefail
build=${1:-build}
binary="$build/wardenhouse-guard"
data="$build/run"
[ -x "$binary" ] || { echo "run: no program at $binary (build first)" >&2; exit 1; }
[ -x "$build/wardenhouse" ] || { echo "run: no program at $build/wardenhouse (build first)" >&2; exit 1; }
mkdir -p "$data"
# The trial keeps its settings store and file-type registration beside its data, away from the user's own.
export XDG_CONFIG_HOME="$(cd "$data" && pwd)/config" XDG_DATA_HOME="$(cd "$data" && pwd)/share" \
    XDG_CACHE_HOME="$(cd "$data" && pwd)/cache"

cat <<EOT
Wardenhouse runs in the sandbox (data folder $data):
  - drive A: is $data/floppy/; shutdown and restart are written to $data/power.log and end the program;
  - the lock screen grabs the keyboard and the pointer. To unlock, press Alt+A or click "Unlock" at the
    bottom right, and type the root password QX7B;
  - the guard starts the program again if it dies; the admin screen's "Exit Wardenhouse" ends both.
EOT

if [ -n "${DISPLAY:-}" ]; then
    exec "$binary" --sandbox --data-dir "$data"
fi

# No display: a virtual X server of our own.
displayfile=$(mktemp)
exec {fd}>"$displayfile"
setsid Xvfb -displayfd "$fd" -screen 0 1024x768x24 -dpi 96 -nolisten tcp >"$data/xvfb.log" 2>&1 &
xvfb=$!
exec {fd}>&-
for _ in $(seq 100); do
    [ -s "$displayfile" ] && break
    sleep 0.1
done
[ -s "$displayfile" ] || { echo "run: Xvfb did not start (see $data/xvfb.log)" >&2; kill "$xvfb" 2>/dev/null; exit 1; }
export DISPLAY=":$(head -n1 "$displayfile")"
rm -f "$displayfile"

DISPLAY=$DISPLAY setsid "$binary" --sandbox --data-dir "$data" >"$data/wardenhouse.out" 2>&1 &
program=$!
# Wait for the lock screen, then for the drawing to settle.
for _ in $(seq 100); do
    xdotool search --onlyvisible --name '^Wardenhouse 2001 - Main Screen$' >/dev/null 2>&1 && break
    kill -0 "$program" 2>/dev/null || { echo "run: the program ended (see $data/wardenhouse.out)" >&2; kill "$xvfb"; exit 1; }
    sleep 0.1
done
sleep 1
shot="$(cd "$data" && pwd)/screenshot.png"
# import reads each window in its own visual, so dialogs come out painted, not black.
import -display "$DISPLAY" -window root "$shot" 2>/dev/null || /usr/bin/convert x:root "$shot"
echo "$program $xvfb" >"$data/run.pids"
cat <<EOT

No \$DISPLAY: Wardenhouse runs on the virtual display $DISPLAY.
Screenshot of the lock screen: $shot
Drive it with:   DISPLAY=$DISPLAY xdotool key alt+a
Stop it with:    kill $program $xvfb      (the ids are also in $data/run.pids)
EOT
