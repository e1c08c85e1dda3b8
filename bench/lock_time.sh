#!/usr/bin/env bash
# Time to lock and peak memory: Wardenhouse beside i3lock and xsecurelock, each started the same way on a
# private Xvfb, in the same run. The time runs from the start of the process until another client finds
# the keyboard grabbed; for Wardenhouse also until the screen shows the full lock screen (title and
# buttons; the clock may differ), taken from the screen of an earlier run. Wardenhouse is started alone
# and as a session starts it, through wardenhouse-guard. The peak resident memory is the locker's own
# process, measured when it ends. Wardenhouse starts with a settings profile and a start-up picture of
# its own from an earlier run, as a kiosk does.
# Goals: the full lock screen up within twice i3lock's median time to lock, as a session starts Wardenhouse
# (through the guard), and under 45 MiB. The shell started alone is shown beside: before its first line runs,
# the toolkit's libraries are loaded and bound (Debian builds them to bind every symbol at load).
set -euo pipefail
source "$(dirname "$0")/lib/display.sh"
runs=${RUNS:-9}
binary="$build/wardenhouse"
guard="$build/wardenhouse-guard"
[ -x "$binary" ] && [ -x "$guard" ] || { echo "lock_time: no program at $binary" >&2; exit 1; }

ini="$XDG_CONFIG_HOME/Wardenhouse/Wardenhouse.ini"
measure() # name command...
{
    local name=$1
    shift
    : >"$tmp/$name.ms"
    : >"$tmp/$name.kb"
    : >"$tmp/$name.full"
    local i line ms full kb
    for i in $(seq "$runs"); do
        # Each run ends by a kill; start the next as after a proper shutdown.
        [ -f "$ini" ] && sed -i 's/^CurrentlyRunning=.*/CurrentlyRunning=False/' "$ini"
        line=$("$tmp/xgrab" time "$@" 2>/dev/null)
        [ "$line" = timeout ] && { echo "  $name: run $i did not lock" >&2; continue; }
        read -r ms full kb <<<"$line"
        if [ -z "$kb" ]; then kb=$full; full=$ms; fi
        echo "$ms" >>"$tmp/$name.ms"
        echo "$full" >>"$tmp/$name.full"
        echo "$kb" >>"$tmp/$name.kb"
    done
}

# One run first: it writes the settings profile and the start-up picture, and no locker pays for cold
# caches alone. Its screen, once the picture is written, is what "the lock screen is up" means.
"$binary" --sandbox --data-dir "$tmp/data" >/dev/null 2>&1 &
first=$!
picture="$HOME/.cache/Wardenhouse/lock-screen.picture"
for _ in $(seq 200); do [ -s "$picture" ] && break; sleep 0.05; done
[ -s "$picture" ] || { echo "lock_time: the first run wrote no start-up picture" >&2; exit 1; }
"$tmp/xgrab" screen "$tmp/screen"
kill "$first"
wait "$first" || true
measure wardenhouse --screen "$tmp/screen" "$binary" --sandbox --data-dir "$tmp/data"
WARDENHOUSE_SHELL="$binary" measure guarded --screen "$tmp/screen" "$guard" --sandbox --data-dir "$tmp/data"
if command -v i3lock >/dev/null; then
    measure i3lock i3lock -n -c 000000
fi
if command -v xsecurelock >/dev/null; then
    XSECURELOCK_SAVER=saver_blank XSECURELOCK_NO_COMPOSITE=1 measure xsecurelock xsecurelock
fi

echo "medians of $runs runs on a 1024x768 Xvfb"
printf '%-12s %16s %22s %18s\n' locker "keyboard held ms" "lock screen up ms" "peak memory MiB"
for name in wardenhouse guarded i3lock xsecurelock; do
    [ -f "$tmp/$name.ms" ] || continue
    ms=$(median <"$tmp/$name.ms")
    full=$(median <"$tmp/$name.full")
    kb=$(median <"$tmp/$name.kb")
    mib=$(awk -v k="$kb" 'BEGIN{ if (k == "n/a") print k; else printf "%.1f", k / 1024 }')
    printf '%-12s %16s %22s %18s\n' "$name" "$ms" "$full" "$mib"
    eval "${name}_ms=$ms ${name}_full=$full ${name}_mib=$mib"
done

if [ -n "${i3lock_ms:-}" ] && [ "${i3lock_ms}" != n/a ]; then
    awk -v w="$guarded_ms" -v a="$wardenhouse_ms" -v i="$i3lock_ms" 'BEGIN{ printf "time to lock: %.2f x i3lock as a session starts it (the shell alone: %.2f x)\n", w / i, a / i }'
    awk -v w="$guarded_full" -v i="$i3lock_ms" 'BEGIN{ r = w / i; printf "time until the full lock screen is up, as a session starts it: %.2f x i3lock (goal: at most 2) %s\n", r, (r <= 2 ? "met" : "MISSED") }'
    awk -v w="$wardenhouse_full" -v i="$i3lock_ms" 'BEGIN{ printf "the same for the shell started alone: %.2f x i3lock\n", w / i }'
fi
awk -v m="$wardenhouse_mib" 'BEGIN{ printf "peak memory: %.1f MiB (goal: under 45) %s\n", m, (m < 45 ? "met" : "MISSED") }'
