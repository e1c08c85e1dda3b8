#!/usr/bin/env bash
# Admin mode end to end: the root password opens the admin screen, whose About box opens centred and
# closes with Esc; "Add Button" adds "&Tester"; "Edit Button Layout" shows the real lock screen in layout
# mode, where the button is dragged and a right click on the background saves its place and brings the
# admin screen back; after "Return to Lock Mode" Alt+T presses the new button; the log viewer lists the log
# in aligned columns; Exit saves and ends.
source "${WH_SOURCE_DIR:-$(dirname "$0")/../..}/scripts/e2e/lib.sh"
e2e_setup
e2e_start_xvfb 1024x768x24

# Reads the X clipboard (as another program pasting would).
cat >"$E2E_TMP/xpaste.c" <<'C'
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <stdio.h>
#include <unistd.h>
int main(void)
{
    Display* d = XOpenDisplay(NULL);
    if (!d)
        return 2;
    Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False), utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom prop = XInternAtom(d, "WH_PASTE", False);
    XConvertSelection(d, clipboard, utf8, prop, w, CurrentTime);
    XFlush(d);
    for (int i = 0; i < 500; ++i) {
        while (XPending(d)) {
            XEvent ev;
            XNextEvent(d, &ev);
            if (ev.type != SelectionNotify)
                continue;
            if (ev.xselection.property == None)
                return 1;
            Atom type;
            int format;
            unsigned long count, after;
            unsigned char* data = NULL;
            XGetWindowProperty(d, w, prop, 0, 1 << 24, True, AnyPropertyType, &type, &format, &count, &after, &data);
            if (type == XInternAtom(d, "INCR", False))
                return 4;
            fwrite(data, 1, count, stdout);
            return 0;
        }
        usleep(10000);
    }
    return 3;
}
C
cc -O2 -o "$E2E_TMP/xpaste" "$E2E_TMP/xpaste.c" -lX11 || e2e_die "cannot build xpaste"

# Buttons of the admin screen, centres in pixels (twips / 15 at 96 DPI; each 2532 x 972 twips).
ADD="92 112"
LAYOUT="92 184"
VIEW_LOG="276 40"
EXIT="276 256"
RETURN="188 336"

e2e_start_wh
e2e_window "Wardenhouse 2001 - Main Screen" >/dev/null || e2e_die "the lock screen did not appear"
e2e_wait_grab || e2e_die "the lock screen did not take the keyboard"

admin=$(e2e_admin_log_in)
geometry=$(e2e_geometry "$admin")
read -r ax ay aw ah <<<"$geometry"
e2e_assert_eq "admin screen size" "369 374" "$aw $ah"
e2e_assert_eq "admin screen centred" "$(((1024 - 369) / 2)) $(((768 - 374) / 2))" "$ax $ay"
[ "$(e2e_grab_status)" = GrabSuccess ] || e2e_fail "the keyboard is still grabbed in admin mode"

# The About box opens centred on the screen and closes with Esc, back to the admin screen.
e2e_key alt+t
about=$(e2e_window "About Wardenhouse 2001" 5) || e2e_die "Alt+T did not open the About box"
read -r bx by bw bh <<<"$(e2e_geometry "$about")"
e2e_assert_eq "About box size" "385 341" "$bw $bh"
e2e_assert_eq "About box centred" "$(((1024 - bw) / 2)) $(((768 - bh) / 2))" "$bx $by"
e2e_key Escape
e2e_wait_for 5 e2e_no_window "About Wardenhouse 2001" || e2e_fail "Esc did not close the About box"

# Add Button: the input box carries the application title; the new button gets the default place and size.
e2e_click_in "$admin" $ADD
e2e_window "Wardenhouse 2001" 5 >/dev/null || e2e_die "no input box for the new button"
e2e_type '&Tester'
e2e_key Return
e2e_window "Success" 5 >/dev/null || e2e_die "no \"Button added.\" message"
e2e_key Return
e2e_wait_for 5 e2e_no_window "Success" || e2e_fail "the message stayed"
e2e_assert_eq "butticon.lst after Add Button" \
    "$(printf ' 1 \r\n"&Tester"\r\n 10 \r\n 10 \r\n 1000 \r\n 400 \r\n""\r\n' | od -c)" "$(od -c <"$E2E_DATA/butticon.lst")"

# Edit Button Layout: the instructions, then the real lock screen in layout mode (not locked).
e2e_click_in "$admin" $LAYOUT
e2e_window "Instructions" 5 >/dev/null || e2e_die "no instructions"
e2e_key Return
e2e_window "Wardenhouse 2001 - Main Screen" 10 >/dev/null || e2e_die "no main screen in layout mode"
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Admin Screen" || e2e_fail "the admin screen stayed up"
sleep 0.5
[ "$(e2e_grab_status)" = GrabSuccess ] || e2e_fail "layout mode locked the keyboard"

# Drag the new button (at 10, 10 twips, 67 x 27 pixels) with the left button: its top-left corner
# follows the pointer to (300, 200).
xdotool mousemove 30 12 mousedown 1
sleep 0.2
for p in "60 40" "150 100" "250 160" "300 200"; do
    xdotool mousemove $p
    sleep 0.1
done
xdotool mouseup 1
sleep 0.3
# A right click on the background saves the place and brings the admin screen back.
xdotool mousemove 900 600 click 3
admin=$(e2e_window "Wardenhouse 2001 - Admin Screen" 10) || e2e_die "a right click on the background did not end layout mode"
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Main Screen" || e2e_fail "the main screen stayed up"
left=$(sed -n 3p "$E2E_DATA/butticon.lst" | tr -d ' \r')
top=$(sed -n 4p "$E2E_DATA/butticon.lst" | tr -d ' \r')
{ [ "$left" -ge 4480 ] && [ "$left" -le 4510 ] && [ "$top" -ge 2980 ] && [ "$top" -le 3010 ]; } ||
    e2e_fail "the dragged button was saved at $left, $top twips, not near 4500, 3000"

# Return to Lock Mode: locked again; Alt+T presses the new button.
e2e_click_in "$admin" $RETURN
e2e_window "Wardenhouse 2001 - Main Screen" 10 >/dev/null || e2e_die "no lock screen after Return to Lock Mode"
e2e_wait_grab || e2e_fail "the lock screen did not take the keyboard again"
sleep 0.3
e2e_key alt+t
e2e_wait_for 5 grep -q '"Run Program - &Tester"' "$E2E_DATA/usage.log" || e2e_fail "Alt+T did not press the button"

# The log viewer: every line is code, two blanks, the event text padded to one width, the timestamp.
admin=$(e2e_admin_log_in)
e2e_click_in "$admin" $VIEW_LOG
viewer=$(e2e_window "View Log" 10) || e2e_die "the log viewer did not open"
e2e_wait_for 5 e2e_no_window "Wardenhouse 2001 - Admin Screen" || e2e_fail "the admin screen stayed up"
e2e_click_in "$viewer" 100 60
e2e_key ctrl+a ctrl+c
sleep 0.3
"$E2E_TMP/xpaste" >"$E2E_TMP/listing.txt" || e2e_fail "nothing could be pasted from the log viewer"
awk '
    NF == 0 { next }
    {
        n++
        if ($0 !~ /^[0-9][0-9]  .*  [0-9][0-9][0-9][0-9]\/[0-9][0-9]\/[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9] [AP]M$/) {
            print "bad line: " $0; bad = 1
        }
        col = length($0) - 22   # where the timestamp begins
        if (first == "") first = col; else if (col != first) { print "misaligned: " $0; bad = 1 }
        text = substr($0, 5, col - 4); sub(/ +$/, "", text)
        if (length(text) > longest) longest = length(text)
    }
    END {
        if (n < 8) { print "only " n " lines"; bad = 1 }
        if (first != 4 + longest + 2) { print "timestamps do not start two blanks after the longest text"; bad = 1 }
        exit bad
    }' "$E2E_TMP/listing.txt" || e2e_fail "the listing is not in aligned columns"
for entry in "01  Accessed" "06  Attempted Admin Login" "16  Completed Admin Login - Root" \
    "13  Added Button - &Tester" "09  Run Program - &Tester"; do
    grep -q "^$entry " "$E2E_TMP/listing.txt" || e2e_fail "the listing lacks \"$entry\""
done
tail -n1 "$E2E_TMP/listing.txt" | grep -q "^15  Viewed Log " || e2e_fail "the listing does not end with its own \"Viewed Log\""
e2e_key Escape
admin=$(e2e_window "Wardenhouse 2001 - Admin Screen" 10) || e2e_die "closing the log viewer did not bring the admin screen back"

# Exit: the button list is saved and the program ends.
rm -f "$E2E_DATA/butticon.lst"
e2e_click_in "$admin" $EXIT
e2e_wait_exit 10 || e2e_fail "Exit did not end the program"
grep -q '"&Tester"' "$E2E_DATA/butticon.lst" 2>/dev/null || e2e_fail "Exit did not save the button list"
e2e_finish
