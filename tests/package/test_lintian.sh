#!/usr/bin/env bash
# lintian finds no error in the package; its warnings are printed for whoever reads the test's output.
set -euo pipefail
deb=${WH_PACKAGE:?}
[ -f "$deb" ] || { echo "FAIL: no package at $deb"; exit 1; }
command -v lintian >/dev/null || { echo "SKIP: lintian is not installed (scripts/install-deps.sh)"; exit 77; }
out=$(lintian --no-cfg --fail-on none "$deb" 2>&1)
[ -z "$out" ] || echo "$out"
if grep -q '^E: ' <<<"$out"; then
    echo "FAIL: lintian reports errors"
    exit 1
fi
echo "PASS"
