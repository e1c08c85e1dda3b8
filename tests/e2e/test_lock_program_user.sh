#!/usr/bin/env bash
# With ProgramUser set, a program started from a button runs as that account: it can neither read nor replace
# the settings store, users.lst or usage.log, its processes belong to that account, and what it leaves
# running is still ended before the lock screen comes back. A system screen saver runs as that account too,
# still drawing in our window and ended with what it started. Needs root, to create a throwaway account.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: needs root to create a throwaway account"
    exit 77
fi
command -v useradd >/dev/null && command -v userdel >/dev/null ||
    { echo "SKIP: useradd and userdel are missing"; exit 77; }
command -v xhost >/dev/null || { echo "SKIP: xhost (x11-xserver-utils) is missing"; exit 77; }

e2e_setup
user="whprog$$"
# The script and its findings sit in a folder the account can enter and write in; the data folder and the
# settings store are the shell's, and open to everyone on the way, so only their own modes keep them closed.
shared=$(mktemp -d /tmp/wh-proguser.XXXXXX)
chmod 0777 "$shared"
gone() # ends what the account still runs, by process id, and removes the account
{
    local pid
    for pid in $(pgrep -u "$user" 2>/dev/null); do kill -KILL "$pid" 2>/dev/null || true; done
    userdel "$user" 2>/dev/null || true
}
# The account goes with the test, whatever way it ends (after lib.sh's own clean-up of its processes).
trap 'e2e_cleanup; gone; rm -rf "$shared"' EXIT
useradd -M -r -s /usr/sbin/nologin -d /nonexistent "$user" || e2e_die "useradd $user failed"
chmod 0755 "$E2E_TMP" "$E2E_TMP/config"

e2e_start_xvfb 800x600x24
xhost "+SI:localuser:$user" >/dev/null || e2e_die "xhost did not admit $user"
cat >"$shared/probe.sh" <<'SH'
#!/bin/sh
# Tries each of the shell's files, then reports who it is and whose its processes are.
out=$1
shift
for f in "$@"; do
    if cat "$f" >/dev/null 2>&1; then echo "read $f"; else echo "denied read $f"; fi
    if (: >>"$f") 2>/dev/null; then echo "wrote $f"; else echo "denied write $f"; fi
done >"$out.tmp"
sleep 4741 &
{ echo "user $(id -un)"; ps -o user= -p $$ -p $!; } >>"$out.tmp"
mv "$out.tmp" "$out"
sleep 0.3
SH
chmod 0755 "$shared/probe.sh"
ini="$E2E_INI"
printf ' 1 \r\n"&Probe"\r\n 0 \r\n 0 \r\n 1500 \r\n 600 \r\n"%s %s %s %s %s"\r\n' \
    "$shared/probe.sh" "$shared/found" "$ini" "$E2E_DATA/users.lst" "$E2E_DATA/usage.log" >"$E2E_DATA/butticon.lst"
printf ' 0 \r\n' >"$E2E_DATA/users.lst"
chmod 0600 "$E2E_DATA/users.lst"
chmod 0755 "$E2E_DATA"
printf 'ProgramUser=%s\n' "$user" >"$E2E_DATA/wardenhouse.conf"
e2e_preset Settings CurrentlyRunning=False
e2e_start_locked
[ -f "$E2E_DATA/usage.log" ] || e2e_die "no usage.log was written"
ini_before=$(md5sum <"$ini")

e2e_key alt+p
e2e_wait_for 20 test -f "$shared/found" || e2e_die "the program did not run"
e2e_wait_grab 8 || e2e_die "the lock screen did not take the keyboard back"
for f in "$ini" "$E2E_DATA/users.lst" "$E2E_DATA/usage.log"; do
    grep -qxF "denied read $f" "$shared/found" || e2e_fail "the program could read $f"
    grep -qxF "denied write $f" "$shared/found" || e2e_fail "the program could write $f"
done
e2e_assert_eq "settings store" "$ini_before" "$(md5sum <"$ini")"
grep -qxF "user $user" "$shared/found" || e2e_fail "the program did not run as $user: $(cat "$shared/found")"
# Its own process and the child it left running, both the account's.
e2e_assert_eq "owners of its processes" "$user $user" "$(sed -n '/^user /,$p' "$shared/found" | tail -n +2 | tr -s ' \n' ' ' | sed 's/^ //; s/ $//')"
pgrep -f "sleep 4741" >/dev/null && e2e_fail "the child it left running outlived it"
e2e_window "Wardenhouse 2001 - Main Screen" 2 >/dev/null || e2e_fail "the lock screen is gone"
e2e_kill_wh

# --- A system screen saver -----------------------------------------------------------------------------
mkdir -m 0755 "$shared/system"
cat >"$shared/system/fakehack" <<HACK
#!/bin/sh
sleep 4742 &
{ id -un; echo "\$XSCREENSAVER_WINDOW \$1"; echo \$!; } >"$shared/hack.tmp"
mv "$shared/hack.tmp" "$shared/hack"
wait
HACK
chmod 0755 "$shared/system/fakehack"
printf 'ProgramUser=%s\nSaverFolderS=%s\n' "$user" "$shared/system" >"$E2E_DATA/wardenhouse.conf"
rm -f "$E2E_INI"
e2e_preset Settings CurrentlyRunning=False "ScreenSaverPath=fakehack[s]" ScreenSaverDelay=2
xdotool mousemove 400 300
e2e_start_wh
e2e_window "Wardenhouse - Screen Saver" 10 >/dev/null || e2e_die "the saver window did not come"
e2e_wait_for 20 test -s "$shared/hack" || e2e_die "the saver program did not start"
mapfile -t hack <"$shared/hack"
e2e_assert_eq "the saver's account" "$user" "${hack[0]}"
read -r window given <<<"${hack[1]}"
e2e_assert_eq "the saver's window" "--window-id" "$given"
[ -n "$window" ] || e2e_fail "the saver got no XSCREENSAVER_WINDOW"
xdotool mousemove 100 100
e2e_wait_for 5 e2e_no_window "Wardenhouse - Screen Saver" || e2e_fail "a mouse movement did not end the saver"
e2e_wait_for 5 bash -c "! kill -0 ${hack[2]}" || e2e_fail "what the saver started is still running"
e2e_finish
