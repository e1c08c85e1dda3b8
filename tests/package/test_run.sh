#!/usr/bin/env bash
# The package unpacked into a private folder runs: the session file's command, started from that folder
# (its data folder and settings file moved into the test's, in the sandbox), brings the lock screen up from
# the package's own programs, and the file type the program registers for its user is the one the package
# installs for everyone.
deb=${WH_PACKAGE:?}
root=$(mktemp -d "${TMPDIR:-/tmp}/wh-package-root.XXXXXX")
dpkg-deb -x "$deb" "$root" || { echo "FAIL: cannot unpack $deb"; exit 1; }
WH_BINARY=$root/usr/bin/wardenhouse
WH_GUARD=$root/usr/bin/wardenhouse-guard
source "${WH_SOURCE_DIR:?}/scripts/e2e/lib.sh"
e2e_setup
mv "$root" "$E2E_TMP/root"
root=$E2E_TMP/root
WH_BINARY=$root/usr/bin/wardenhouse
WH_GUARD=$root/usr/bin/wardenhouse-guard
e2e_start_xvfb

# The session's command line, with the package's own paths.
exec_line=$(sed -n 's/^Exec=//p' "$root/usr/share/xsessions/wardenhouse.desktop")
[ -n "$exec_line" ] || e2e_die "the session file has no Exec line"
read -r -a session <<<"$exec_line"
[ "${session[0]}" = wardenhouse-guard ] || e2e_die "the session runs ${session[0]}, not wardenhouse-guard"
args=()
for a in "${session[@]:1}"; do
    case $a in
    /var/lib/wardenhouse) args+=("$E2E_DATA") ;;
    /etc/*) args+=("$root$a") ;;
    *) args+=("$a") ;;
    esac
done
[ -f "${args[3]:-}" ] || e2e_die "the session's settings file is not in the package: ${session[*]}"
e2e_log "session: $WH_GUARD ${args[*]} --sandbox"
"$WH_GUARD" "${args[@]}" --sandbox >>"$E2E_TMP/wardenhouse.log" 2>&1 &
WH_PID=$!
E2E_PIDS+=("$WH_PID")

e2e_window "Wardenhouse 2001 - Main Screen" 20 >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the lock screen does not hold the keyboard"
shell=$(e2e_shell_pid)
[ -n "$shell" ] || e2e_die "the guard runs no shell"
e2e_assert_eq "the shell's program" "$WH_BINARY" "$(readlink "/proc/$shell/exe")"
e2e_wait_setting Settings CurrentlyRunning True || e2e_fail "the load did not finish"
# The packaged settings file is all comments: nothing in it is refused.
grep -q "wardenhouse.conf" "$E2E_TMP/wardenhouse.log" && e2e_fail "the packaged wardenhouse.conf drew a warning"

package=$XDG_DATA_HOME/mime/packages/Wardenhouse.AutoLoad.xml
e2e_wait_for 10 test -s "$package" || e2e_fail "the program registered no file type"
cmp -s "$package" "$root/usr/share/mime/packages/Wardenhouse.AutoLoad.xml" ||
    e2e_fail "the packaged file type differs from the one the program registers"
e2e_finish
