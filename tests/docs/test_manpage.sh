#!/usr/bin/env bash
# The manual page wardenhouse(8) names every option of --help, every key of wardenhouse.conf and every event
# code of the README's table with its text, and groff finds nothing to warn about in it. The packaged
# wardenhouse.conf carries every key, each commented out so the defaults stand.
set -euo pipefail
src=${WH_SOURCE_DIR:?}
bin=${WH_BINARY:?}
page=$src/packaging/wardenhouse.8
conf=$src/packaging/wardenhouse.conf
status=0
fail() { echo "FAIL: $*"; status=1; }

warnings=$(groff -man -t -ww -z "$page" 2>&1 || true)
[ -z "$warnings" ] || fail "groff warns: $warnings"
text=$(groff -man -t -Tascii -P-cbou "$page" 2>/dev/null)
section() { awk -v s="$1" '/^[A-Z][A-Z ]+$/ { on = ($0 == s); next } on' <<<"$text"; }
options=$(section OPTIONS)
configuration=$(section CONFIGURATION)
events=$(section EVENTS)

mapfile -t opts < <("$bin" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort -u)
mapfile -t keys < <("$bin" --help | sed -n "/^Keys of wardenhouse.conf/{n;p}" | tr " " "\n" | grep -v "^$" | sort -u)
[ ${#opts[@]} -ge 5 ] && [ ${#keys[@]} -ge 8 ] || { echo "FAIL: --help lists too few options or keys"; exit 1; }
for o in "${opts[@]}"; do
    grep -qE -- "(^| )$o( |,|$)" <<<"$options" || fail "option $o missing from the manual page"
done
for k in "${keys[@]}"; do
    grep -qE "^ +$k( |$)" <<<"$configuration" || fail "key $k missing from the manual page"
    grep -qE "^#$k=" "$conf" || fail "key $k missing from the packaged wardenhouse.conf"
done
# A setting in force in the packaged file would override a default unseen.
if grep -nE '^[[:space:]]*[A-Za-z]+[[:space:]]*=' "$conf"; then fail "the packaged wardenhouse.conf sets a key"; fi

# The README's event table: "| 00 | Reset Log | 14 | Edited Button - CAPTION |"; each text up to its first
# backquote or parenthesis.
count=0
while IFS='|' read -r code text; do
    count=$((count + 1))
    grep -qE "^ *$code +$(sed 's/[.*]/\\&/g' <<<"$text")" <<<"$events" ||
        fail "event $code '$text' missing from the manual page"
done < <(sed -n '/^### Events of `usage.log`/,/^### /p' "$src/README.md" |
    awk -F'|' '/^\| [0-9][0-9] \|/ { for (i = 2; i + 1 < NF; i += 2) if ($i ~ /[0-9]/) print $i "|" $(i + 1) }' |
    sed -E 's/^ *//; s/ *\| */|/; s/ *[`(].*$//; s/ *$//')
[ $count -ge 27 ] || fail "only $count events read from the README"

[ $status -eq 0 ] && echo "manual page: ${#opts[@]} options, ${#keys[@]} keys, $count events"
exit $status
