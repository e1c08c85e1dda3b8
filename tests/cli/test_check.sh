#!/usr/bin/env bash
# `wardenhouse --check --json` as a fleet tool runs it, without a display: on a data folder left open to
# every account it prints one valid JSON object naming the fault, and exits with 1; --json alone is a wrong
# option (2).
set -uo pipefail
bin=${WH_BINARY:?}
unset DISPLAY WAYLAND_DISPLAY
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
status=0
fail() { echo "FAIL: $*"; status=1; }

mkdir -p "$tmp/data" "$tmp/etc"
chmod 0755 "$tmp/data"
printf '' >"$tmp/data/usage.log"
chmod 0644 "$tmp/data/usage.log"
printf '[Wardenhouse]\nRootPasword=SECRET\n' >"$tmp/etc/wardenhouse.conf"

"$bin" --data-dir "$tmp/data" --config "$tmp/etc/wardenhouse.conf" --check --json >"$tmp/out" 2>"$tmp/err"
code=$?
[ $code -eq 1 ] || fail "exit code $code, not 1 ($(cat "$tmp/err"))"
python3 - "$tmp/out" <<'PY' || status=1
import json, sys
report = json.load(open(sys.argv[1]))
checks = {c["id"]: c for c in report["checks"]}
def expect(cond, what):
    if not cond:
        print("FAIL:", what, json.dumps(report, indent=1))
        sys.exit(1)
for c in report["checks"]:
    expect(set(c) == {"id", "level", "message", "fix"}, "the fields of " + c.get("id", "?"))
    expect(c["level"] in ("PASS", "WARN", "FAIL"), "the level of " + c["id"])
    expect((c["fix"] == "") == (c["level"] == "PASS"), "a fix with every WARN and FAIL: " + c["id"])
expect(checks["data.modes"]["level"] == "FAIL" and "0755" in checks["data.modes"]["message"], "data.modes")
expect(checks["config.keys"]["level"] == "FAIL" and "RootPasword" in checks["config.keys"]["message"], "config.keys")
expect(checks["password.default"]["level"] == "FAIL", "password.default")
expect(checks["display.compositor"]["level"] == "WARN"
       and "cannot be checked: no display" in checks["display.compositor"]["message"], "display.compositor")
s = report["summary"]
expect(s["pass"] + s["warn"] + s["fail"] == len(report["checks"]) and s["fail"] >= 3, "the summary")
PY

# The text form: one line per check, then the counts.
"$bin" --data-dir "$tmp/data" --config "$tmp/etc/wardenhouse.conf" --check >"$tmp/out" 2>"$tmp/err"
code=$?
[ $code -eq 1 ] || fail "text form: exit code $code, not 1"
grep -qE '^FAIL  data\.modes +.*0755.*  Fix: chmod 0700 ' "$tmp/out" || fail "text form: no data.modes line in: $(cat "$tmp/out")"
[ "$(grep -cE '^(PASS|WARN|FAIL)  ' "$tmp/out")" -eq 14 ] || fail "text form: not 14 check lines: $(cat "$tmp/out")"
grep -qE '^[0-9]+ passed, [0-9]+ warnings, [0-9]+ failed$' "$tmp/out" || fail "text form: no summary"
[ ! -s "$tmp/err" ] || fail "text form: stderr not empty: $(cat "$tmp/err")"

"$bin" --data-dir "$tmp/data" --json >"$tmp/out" 2>"$tmp/err"
code=$?
[ $code -eq 2 ] || fail "--json alone: exit code $code, not 2"
"$bin" --data-dir "$tmp/data" --check --sandbox >"$tmp/out" 2>"$tmp/err"
code=$?
[ $code -eq 2 ] || fail "--check --sandbox: exit code $code, not 2"

[ $status -eq 0 ] && echo "check: ok"
exit $status
