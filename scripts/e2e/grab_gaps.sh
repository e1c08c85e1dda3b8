#!/usr/bin/env bash
# The full run of the no-gap test: 100 rounds of each part, 1,000 transitions (make test runs 15 rounds).
# Usage: scripts/e2e/grab_gaps.sh [ROUNDS]   (the program built in build/, or WH_BUILD_DIR)
set -euo pipefail
GAPS_ROUNDS=${1:-100} exec bash "$(dirname "$0")/../../tests/e2e/test_lock_grab_gaps.sh"
