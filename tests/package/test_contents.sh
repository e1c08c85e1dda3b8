#!/usr/bin/env bash
# What the package holds, and its configure and purge steps run against a private root (DPKG_ROOT): the data
# folder and the settings' modes for an account that exists, one line and nothing changed for one that does
# not, the data folder kept on removal and gone on purge.
set -euo pipefail
deb=${WH_PACKAGE:?}
tmp=$(mktemp -d "${TMPDIR:-/tmp}/wh-package.XXXXXX")
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

listing=$(dpkg-deb -c "$deb" | awk '{ print $1, $2, $6 }')
for want in \
    "-rwxr-xr-x root/root ./usr/bin/wardenhouse" \
    "-rwxr-xr-x root/root ./usr/bin/wardenhouse-guard" \
    "-rw-r--r-- root/root ./usr/share/xsessions/wardenhouse.desktop" \
    "-rw-r----- root/root ./etc/wardenhouse/wardenhouse.conf" \
    "-rw-r--r-- root/root ./etc/default/wardenhouse" \
    "-rw-r--r-- root/root ./usr/share/mime/packages/Wardenhouse.AutoLoad.xml" \
    "-rw-r--r-- root/root ./usr/share/man/man8/wardenhouse.8.gz"; do
    grep -qxF -- "$want" <<<"$listing" || fail "the package lacks: $want"
done
grep -qE '^-rw-r--r-- root/root ./usr/share/icons/hicolor/[0-9]+x[0-9]+/mimetypes/application-x-wardenhouse-autoload.png$' \
    <<<"$listing" || fail "the package lacks the .whd icon"
grep -q '^.......... root/root ./var/lib/wardenhouse' <<<"$listing" && fail "the package ships the data folder"

conffiles=$(dpkg-deb -I "$deb" conffiles)
for f in /etc/wardenhouse/wardenhouse.conf /etc/default/wardenhouse; do
    grep -qxF "$f" <<<"$conffiles" || fail "$f is not a conffile"
done
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libqt6widgets6 libx11-6 libsystemd0; do
    grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
grep -qE 'dev|cmake|gtest' <<<"$depends" && fail "Depends names a build-only package: $depends"

# The configure step, in a private root holding the package's files.
root=$tmp/root
dpkg-deb -x "$deb" "$root"
dpkg-deb -e "$deb" "$tmp/control"
me=$(id -un)
group=$(id -gn)
configure() { DPKG_ROOT=$root sh "$tmp/control/postinst" configure 2>"$tmp/said"; }

echo "KIOSK_USER=wh-no-such-account-$$" >"$root/etc/default/wardenhouse"
configure || fail "postinst failed for a missing account"
[ "$(wc -l <"$tmp/said")" -eq 1 ] && grep -q "does not exist.*dpkg-reconfigure wardenhouse" "$tmp/said" ||
    fail "a missing account is not told in one line: $(cat "$tmp/said")"
[ -e "$root/var/lib/wardenhouse" ] && fail "the data folder was made for a missing account"

echo "KIOSK_USER=$me" >"$root/etc/default/wardenhouse"
configure || fail "postinst failed for $me"
[ -s "$tmp/said" ] && fail "postinst said something for an account that exists: $(cat "$tmp/said")"
[ "$(stat -c '%a %U %G' "$root/var/lib/wardenhouse")" = "700 $me $group" ] ||
    fail "data folder: $(stat -c '%a %U %G' "$root/var/lib/wardenhouse")"
[ "$(stat -c '%a %U %G' "$root/etc/wardenhouse/wardenhouse.conf")" = "640 root $group" ] ||
    fail "wardenhouse.conf: $(stat -c '%a %U %G' "$root/etc/wardenhouse/wardenhouse.conf")"

# A data folder another account owns is not taken from it: one line says so.
chown 65534 "$root/var/lib/wardenhouse"
configure || fail "postinst failed for a folder of another account"
grep -q "belongs to .*not '$me'" "$tmp/said" && [ "$(wc -l <"$tmp/said")" -eq 1 ] ||
    fail "a data folder of another account is not told in one line: $(cat "$tmp/said")"
[ "$(stat -c %u "$root/var/lib/wardenhouse")" = 65534 ] || fail "the data folder of another account was taken"
chown "$me" "$root/var/lib/wardenhouse"

touch "$root/var/lib/wardenhouse/usage.log"
DPKG_ROOT=$root sh "$tmp/control/postrm" remove || fail "postrm remove failed"
[ -f "$root/var/lib/wardenhouse/usage.log" ] || fail "a removal took the data folder"
DPKG_ROOT=$root sh "$tmp/control/postrm" purge || fail "postrm purge failed"
[ -e "$root/var/lib/wardenhouse" ] && fail "a purge left the data folder"

[ $status -eq 0 ] && echo "PASS"
exit $status
