#!/usr/bin/env bash
# The guard when the shell dies: from the death of the shell (SIGKILL) to the guard holding the keyboard, and to a new
# lock screen mapped with the keyboard held; tries in between that found the keyboard free are counted
# (before the guard's grab, and in the hand-over from the guard to the new shell, two X connections
# that cannot pass a grab in one request). Each guard is killed into twice (a third death within 30 s would start the back-off). Also the
# guard's own peak resident memory beside i3lock's, started the same way on the same display.
# Goals: the grab within 50 ms, the lock screen within 1 s, the guard's memory within 2x i3lock's.
set -euo pipefail
source "$(dirname "$0")/lib/display.sh"
guards=${GUARDS:-5}
guard="$build/wardenhouse-guard"
binary="$build/wardenhouse"
{ [ -x "$guard" ] && [ -x "$binary" ]; } || { echo "guard_recovery: no programs in $build" >&2; exit 1; }
main="Wardenhouse 2001 - Main Screen"

wait_until() # seconds command...
{
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ $SECONDS -lt $deadline ] || return 1
        sleep 0.02
    done
}
locked() { xdotool search --onlyvisible --name "^$main\$" && [ "$("$tmp/xgrab" check)" = AlreadyGrabbed ]; }
shell_of() { pgrep -P "$1" -x wardenhouse | head -n1; }

: >"$tmp/grab" ; : >"$tmp/lock"; : >"$tmp/gaps"; : >"$tmp/handover"; : >"$tmp/guard.kb"
for g in $(seq "$guards"); do
    rm -rf "$tmp/data"
    WARDENHOUSE_SHELL="$binary" "$guard" --sandbox --data-dir "$tmp/data" >>"$tmp/guard.log" 2>&1 &
    gpid=$!
    pids+=("$gpid")
    wait_until 20 locked || { echo "  guard $g: no lock screen" >&2; continue; }
    for k in 1 2; do
        shell=$(shell_of "$gpid") || true
        [ -n "$shell" ] || { echo "  guard $g: no shell" >&2; break; }
        line=$("$tmp/xgrab" recover "$shell" "$main") || true
        [ "$line" = timeout ] || [ -z "$line" ] && { echo "  guard $g, kill $k: no recovery within 20 s" >&2; continue; }
        read -r _ grab lock gaps handover <<<"$line"
        echo "$grab" >>"$tmp/grab"
        echo "$lock" >>"$tmp/lock"
        echo "$gaps" >>"$tmp/gaps"
        echo "$handover" >>"$tmp/handover"
        wait_until 20 locked || true
    done
    awk '/^VmHWM:/ {print $2}' "/proc/$gpid/status" >>"$tmp/guard.kb"
    kill -TERM "$gpid" 2>/dev/null || true
    wait "$gpid" 2>/dev/null || true
done

: >"$tmp/i3lock.kb"
if command -v i3lock >/dev/null; then
    for _ in 1 2 3; do
        line=$("$tmp/xgrab" time i3lock -n -c 000000 2>/dev/null) || true
        [ "$line" = timeout ] || echo "${line##* }" >>"$tmp/i3lock.kb"
    done
fi

grab=$(median <"$tmp/grab")
grab_max=$(sort -n "$tmp/grab" | tail -n1)
lock=$(median <"$tmp/lock")
lock_max=$(sort -n "$tmp/lock" | tail -n1)
gaps=$(awk '{s += $1} END {print s + 0}' "$tmp/gaps")
handover=$(awk '{s += $1} END {print s + 0}' "$tmp/handover")
guard_kb=$(median <"$tmp/guard.kb")
i3_kb=$(median <"$tmp/i3lock.kb")
echo "$(wc -l <"$tmp/grab") shell kills under $guards guards on a 1024x768 Xvfb (median, worst)"
printf 'death to the guard'"'"'s grab:   %8s ms %8s ms (goal: at most 50) %s\n' "$grab" "${grab_max:-n/a}" \
    "$(awk -v m="${grab_max:-1e9}" 'BEGIN{ print (m <= 50 ? "met" : "MISSED") }')"
printf 'death to a full lock screen: %8s ms %8s ms (goal: at most 1000) %s\n' "$lock" "${lock_max:-n/a}" \
    "$(awk -v m="${lock_max:-1e9}" 'BEGIN{ print (m <= 1000 ? "met" : "MISSED") }')"
echo "keyboard found free before the guard's grab: $gaps tries of one every 0.2 ms"
echo "keyboard found free as the guard hands over to the new shell: $handover tries"
awk -v g="$guard_kb" -v i="$i3_kb" 'BEGIN{
    if (g == "n/a") { print "guard peak memory: n/a"; exit }
    printf "guard peak memory: %.1f MiB", g / 1024
    if (i == "n/a") { print " (i3lock not installed)"; exit }
    r = g / i
    printf ", i3lock %.1f MiB: %.2f x (goal: at most 2) %s\n", i / 1024, r, (r <= 2 ? "met" : "MISSED") }'
