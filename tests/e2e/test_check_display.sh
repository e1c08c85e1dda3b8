#!/usr/bin/env bash
# `wardenhouse --check` asks the running X server itself: the keyboard options of the root window
# (_XKB_RULES_NAMES) and the compositing manager's window, named by its UTF-8 title, else its plain one.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 640x480x24
cat >"$E2E_TMP/fake.c" <<'C'
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <string.h>
#include <unistd.h>
/* Sets the keyboard options on the root window and holds the compositing manager's selection with a
 * window titled argv[2], in UTF-8 (argv[1] "utf8") or as a plain WM_NAME; then says so in argv[3]. */
int main(int argc, char** argv)
{
    static const char rules[] = "evdev\0pc105\0us\0\0ctrl:nocaps,grab:break_actions";
    Display* d = XOpenDisplay(NULL);
    if (!d || argc < 4)
        return 1;
    XChangeProperty(d, DefaultRootWindow(d), XInternAtom(d, "_XKB_RULES_NAMES", False), XA_STRING, 8,
                    PropModeReplace, (const unsigned char*)rules, (int)sizeof rules);
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    if (strcmp(argv[1], "utf8") == 0)
        XChangeProperty(d, w, XInternAtom(d, "_NET_WM_NAME", False), XInternAtom(d, "UTF8_STRING", False), 8,
                        PropModeReplace, (const unsigned char*)argv[2], (int)strlen(argv[2]));
    else
        XStoreName(d, w, argv[2]);
    char selection[32];
    snprintf(selection, sizeof selection, "_NET_WM_CM_S%d", DefaultScreen(d));
    XSetSelectionOwner(d, XInternAtom(d, selection, False), w, CurrentTime);
    XSync(d, False);
    FILE* ready = fopen(argv[3], "w");
    if (ready)
        fclose(ready);
    for (;;)
        pause();
}
C
cc -O2 -o "$E2E_TMP/fake" "$E2E_TMP/fake.c" -lX11 || e2e_die "cannot build the fake compositor"
mkdir -p "$E2E_TMP/etc"
printf '[Wardenhouse]\n' >"$E2E_TMP/etc/wardenhouse.conf"

# "LEVEL MESSAGE" of one check of the report (the check exits with 1: this data folder has other faults).
check()
{
    "$WH_BINARY" --data-dir "$E2E_DATA" --config "$E2E_TMP/etc/wardenhouse.conf" --check --json \
        >"$E2E_TMP/report.json" 2>/dev/null || true
    python3 -c 'import json, sys
for c in json.load(open(sys.argv[2]))["checks"]:
    if c["id"] == sys.argv[1]:
        print(c["level"], c["message"])' "$1" "$E2E_TMP/report.json"
}
expect()
{
    local what=$1 id=$2 pattern=$3 got
    got=$(check "$id")
    [[ "$got" == $pattern ]] || e2e_fail "$what: $id says '$got'"
}

expect "a bare server" xkb.break_actions "PASS *"
expect "a bare server" display.compositor "PASS *"

for case in "utf8 Kompositör" "plain oldcomp"; do
    read -r kind title <<<"$case"
    "$E2E_TMP/fake" "$kind" "$title" "$E2E_TMP/$kind.ready" &
    pid=$!
    E2E_PIDS+=("$pid")
    e2e_wait_for 10 test -e "$E2E_TMP/$kind.ready" || e2e_die "$kind: the fake compositor did not start"
    expect "$kind" display.compositor "FAIL * ($title, window 0x*"
    expect "$kind" xkb.break_actions "FAIL grab:break_actions is set in the X server*"
    kill "$pid"
    wait "$pid" 2>/dev/null || true
done
e2e_finish
