#!/usr/bin/env bash
# Every key of wardenhouse.conf and every command-line option is documented in the README, and the README
# documents no key or option the program does not have.
set -euo pipefail
src=${WH_SOURCE_DIR:?}
bin=${WH_BINARY:?}
readme="$src/README.md"
status=0

# The options the program knows, from its own --help.
mapfile -t options < <("$bin" --help | grep -oE '^  --[a-z-]+' | sed 's/^ *//' | sort -u)
# The options of the README's command-line table.
mapfile -t documented < <(sed -n '/^## Command line/,/^## /p' "$readme" | grep -oE '^\| `--[a-z-]+' | sed 's/^| `//' | sort -u)
# The keys the program reads, from its own list, and the keys of the README's table.
mapfile -t keys < <("$bin" --help | sed -n "/^Keys of wardenhouse.conf/{n;p}" | tr " " "\n" | grep -v "^$" | sort -u)
mapfile -t dockeys < <(sed -n '/^## Deployment settings/,/^## /p' "$readme" | grep -oE '^\| `[A-Za-z]+`' | sed 's/^| `//; s/`$//' | sort -u)

[ ${#options[@]} -ge 5 ] || { echo "FAIL: --help lists too few options"; exit 1; }
[ ${#keys[@]} -ge 8 ] || { echo "FAIL: too few configuration keys listed"; exit 1; }

check() # what, list A (name), list B (name)
{
    local what=$1 missing
    missing=$(comm -23 <(printf '%s\n' "${!2}") <(printf '%s\n' "${!3}"))
    if [ -n "$missing" ]; then
        echo "FAIL: $what: $missing"
        status=1
    fi
}
check "options missing from the README" 'options[@]' 'documented[@]'
check "options in the README the program lacks" 'documented[@]' 'options[@]'
check "wardenhouse.conf keys missing from the README" 'keys[@]' 'dockeys[@]'
check "wardenhouse.conf keys in the README the program lacks" 'dockeys[@]' 'keys[@]'
[ $status -eq 0 ] && echo "documented: ${#options[@]} options, ${#keys[@]} keys"
exit $status
