#!/usr/bin/env bash
# The auto-load commands as a fleet tool runs them, without a display: one machine's configuration exported
# with --export-autoload and installed with --install-autoload into another data folder and settings store
# is the same configuration there; a damaged file changes nothing; only root or the data folder's owner may
# install.
set -uo pipefail
bin=${WH_BINARY:?}
unset DISPLAY WAYLAND_DISPLAY
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
chmod 755 "$tmp"
status=0
fail() { echo "FAIL: $*"; status=1; }
crlf() { sed 's/$/\r/'; }

# Runs the program as one machine: its data folder and its own settings store.
machine() # name, arguments...
{
    local name=$1; shift
    mkdir -p "$tmp/$name/data" "$tmp/$name/config"
    XDG_CONFIG_HOME="$tmp/$name/config" WARDENHOUSE_HOME= "$bin" --data-dir "$tmp/$name/data" "$@" \
        >"$tmp/out" 2>"$tmp/err"
}
expect() # exit code wanted, what, pattern in stdout/stderr
{
    local got=$1 want=$2 what=$3 pattern=$4
    [ "$got" -eq "$want" ] || fail "$what: exit code $got, not $want ($(cat "$tmp/out" "$tmp/err"))"
    grep -qE "$pattern" "$tmp/out" "$tmp/err" || fail "$what: no line matching '$pattern' in: $(cat "$tmp/out" "$tmp/err")"
}
usage_codes() { grep -aoE '^"[0-9]{2}"' "$tmp/$1/data/usage.log" 2>/dev/null | tr -d '"\r' | tr '\n' ' '; }

# --- The first machine: settings, two buttons, a user.
mkdir -p "$tmp/first/data" "$tmp/first/config/Wardenhouse"
cat >"$tmp/first/config/Wardenhouse/Wardenhouse.ini" <<'EOF'
[Settings]
AdminButton=66
BackgroundType=2
ButtonFontName="Sans, Bold"
Password=scrambled
RecordLog=1
ScreenSaverDelay=300
EnableUsers=1
FECopyFile=0

[TitleSettings]
Caption=Carried Over
Color=255
EOF
crlf >"$tmp/first/data/butticon.lst" <<'EOF'
 2 
"Alpha"
 3000 
 3000 
 3000 
 900 
"/usr/bin/alpha --go"
"Beta, too"
 3000 
 6000 
 3000 
 900 
"&admin"
EOF
crlf >"$tmp/first/data/users.lst" <<'EOF'
 1 
"bob"
"secret"
EOF

machine first --export-autoload "$tmp/all.whd"
expect $? 0 "export" "^wardenhouse: wrote .*all.whd.*: 27 settings, 8 title settings, 2 buttons, 1 users$"
[ "$(usage_codes first)" = "24 " ] || fail "the export is not logged as event 24: $(usage_codes first)"

# --- The second machine takes it whole.
machine second --install-autoload "$tmp/all.whd"
expect $? 0 "install" "^wardenhouse: installed .*all.whd into .*second/data/: 8 of 27 settings and 2 of 8 title settings changed, butticon.lst replaced \(2 buttons\), users.lst replaced \(1 users\)$"
cmp -s "$tmp/first/data/butticon.lst" "$tmp/second/data/butticon.lst" || fail "butticon.lst differs"
cmp -s "$tmp/first/data/users.lst" "$tmp/second/data/users.lst" || fail "users.lst differs"
[ "$(usage_codes second)" = "23 " ] || fail "the install is not logged as event 23: $(usage_codes second)"
machine second --export-autoload "$tmp/again.whd"
expect $? 0 "export of the second machine" "wrote"
# The same configuration: the same file, but for the date-and-checksum line (the day may have turned).
cmp -s <(sed 2d "$tmp/all.whd") <(sed 2d "$tmp/again.whd") ||
    fail "the second machine's configuration differs: $(diff <(sed 2d "$tmp/all.whd") <(sed 2d "$tmp/again.whd"))"

# Installing it again changes nothing, and says so.
machine second --install-autoload "$tmp/all.whd"
expect $? 0 "second install" "0 of 27 settings and 0 of 8 title settings changed, butticon.lst unchanged \(2 buttons\), users.lst unchanged"

# --- A part of it: the title and the buttons only; the third machine keeps its users.
machine first --export-autoload "$tmp/part.whd" --include title,buttons
expect $? 0 "export of a part" ": 0 settings, 8 title settings, 2 buttons, no users$"
printf ' 1 \r\n"carol"\r\n"pw"\r\n' >"$tmp/third-users"
mkdir -p "$tmp/third/data" && cp "$tmp/third-users" "$tmp/third/data/users.lst"
machine third --install-autoload "$tmp/part.whd"
expect $? 0 "install of a part" "0 of 0 settings and 2 of 8 title settings changed, butticon.lst replaced \(2 buttons\), users.lst kept$"
cmp -s "$tmp/third-users" "$tmp/third/data/users.lst" || fail "users.lst of the third machine was changed"

# --- Usage errors.
for args in "--include nothing --export-autoload $tmp/x.whd" "--include , --export-autoload $tmp/x.whd" \
            "--include title" "--install-autoload $tmp/all.whd --export-autoload $tmp/x.whd" \
            "--install-autoload $tmp/all.whd --include title"; do
    # shellcheck disable=SC2086
    machine first $args
    expect $? 2 "wardenhouse $args" "Try 'wardenhouse --help'"
done

# --- Damaged files change nothing and say why.
snapshot() { cat "$tmp/second/data/butticon.lst" "$tmp/second/data/users.lst" "$tmp/second/config/Wardenhouse/Wardenhouse.ini" | md5sum; }
before=$(snapshot)
sed '2s/.$/9/' "$tmp/part.whd" >"$tmp/checksum.whd"     # the date line's check digits no longer match
head -c -30 "$tmp/all.whd" >"$tmp/cut.whd"               # ends in the middle
sed 's/^ 2 \r$/ 3 \r/' "$tmp/all.whd" >"$tmp/count.whd"  # a button count with one button too many
machine second --install-autoload "$tmp/checksum.whd"
expect $? 1 "a failed checksum" "not installed: auto-load file checksum corrupted$"
machine second --install-autoload "$tmp/cut.whd"
expect $? 1 "a file cut short" "not installed: damaged, "
machine second --install-autoload "$tmp/count.whd"
expect $? 1 "a wrong count" "not installed: damaged, "
machine second --install-autoload "$tmp/missing.whd"
expect $? 1 "a missing file" "cannot read .*missing.whd"
[ "$(snapshot)" = "$before" ] || fail "a refused file changed the second machine"
grep -q secret "$tmp/err" && fail "a message holds a user's password"

# --- Only root or the data folder's owner.
if [ "$(id -u)" -ne 0 ] || ! command -v runuser >/dev/null; then
    echo "SKIP: the non-owner case needs root and runuser"
elif ! runuser -u nobody -- test -x "$bin"; then
    echo "SKIP: the non-owner case: nobody cannot run $bin"
else
    chmod 644 "$tmp/all.whd"
    chmod -R a+rX "$tmp/second"
    XDG_CONFIG_HOME="$tmp/second/config" runuser -u nobody -- "$bin" --data-dir "$tmp/second/data" \
        --install-autoload "$tmp/all.whd" >"$tmp/out" 2>"$tmp/err"
    expect $? 4 "a non-owner" "only root or the owner of .*second/data/ may install an auto-load file"
    [ "$(snapshot)" = "$before" ] || fail "a non-owner changed the second machine"
fi

[ $status -eq 0 ] && echo "auto-load commands: all cases passed"
exit $status
