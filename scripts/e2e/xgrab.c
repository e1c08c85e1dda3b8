/* xgrab: small X client for the end-to-end tests and the lock benchmark.
 *   xgrab check              tries to grab the keyboard; prints GrabSuccess, AlreadyGrabbed, GrabFrozen,
 *                            GrabNotViewable or GrabInvalidTime (a successful grab is released at once)
 *   xgrab check-pointer      the same for the pointer
 *   xgrab time [--window NAME] CMD [ARG...]
 *                            starts CMD, waits until some client holds the keyboard grab and prints
 *                            "MS KB": the milliseconds it took and, after ending CMD, its peak resident
 *                            memory in KiB ("timeout" when no grab came within 20 s). With --window, it
 *                            also waits for a mapped top-level window of that name and prints
 *                            "MS WINDOW_MS KB", WINDOW_MS being when both held
 * Build: cc -O2 -o xgrab xgrab.c -lX11
 */
#include <X11/Xlib.h>
#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static const char* status_name(int r) {
    switch (r) {
    case GrabSuccess:
        return "GrabSuccess";
    case AlreadyGrabbed:
        return "AlreadyGrabbed";
    case GrabFrozen:
        return "GrabFrozen";
    case GrabNotViewable:
        return "GrabNotViewable";
    case GrabInvalidTime:
        return "GrabInvalidTime";
    }
    return "Unknown";
}

static double now_ms(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1e3 + t.tv_nsec / 1e6;
}

static int try_keyboard(Display* d) {
    int r = XGrabKeyboard(d, DefaultRootWindow(d), False, GrabModeAsync, GrabModeAsync, CurrentTime);
    if (r == GrabSuccess) {
        XUngrabKeyboard(d, CurrentTime);
        XSync(d, False);
    }
    return r;
}

static int try_pointer(Display* d) {
    int r = XGrabPointer(d, DefaultRootWindow(d), False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None,
                         None, CurrentTime);
    if (r == GrabSuccess) {
        XUngrabPointer(d, CurrentTime);
        XSync(d, False);
    }
    return r;
}

static int window_mapped(Display* d, const char* name) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    int found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* title = NULL;
        XWindowAttributes wa;
        if (XFetchName(d, children[i], &title) && title) {
            if (strcmp(title, name) == 0 && XGetWindowAttributes(d, children[i], &wa) &&
                wa.map_state == IsViewable)
                found = 1;
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: xgrab check|check-pointer|time CMD...\n");
        return 2;
    }
    Display* d = XOpenDisplay(NULL);
    if (!d) {
        fprintf(stderr, "xgrab: cannot open display\n");
        return 2;
    }
    if (strcmp(argv[1], "check") == 0) {
        printf("%s\n", status_name(try_keyboard(d)));
        return 0;
    }
    if (strcmp(argv[1], "check-pointer") == 0) {
        printf("%s\n", status_name(try_pointer(d)));
        return 0;
    }
    if (strcmp(argv[1], "time") == 0 && argc > 2) {
        int cmd = 2;
        const char* window = NULL;
        if (strcmp(argv[2], "--window") == 0 && argc > 4) {
            window = argv[3];
            cmd = 4;
        }
        double t0 = now_ms();
        pid_t pid = fork();
        if (pid == 0) {
            execvp(argv[cmd], argv + cmd);
            _exit(127);
        }
        double took = -1, both = -1;
        for (;;) {
            int r = try_keyboard(d);
            int grabbed = r == AlreadyGrabbed || r == GrabFrozen;
            if (grabbed && took < 0)
                took = now_ms() - t0;
            if (grabbed && (!window || window_mapped(d, window))) {
                both = now_ms() - t0;
                break;
            }
            if (now_ms() - t0 > 20000)
                break;
            usleep(500);
        }
        /* Let the locker settle for a moment so its memory reflects a running lock screen. */
        usleep(300000);
        kill(pid, SIGTERM);
        int status;
        struct rusage ru;
        for (int i = 0; i < 200; ++i) {
            if (wait4(pid, &status, WNOHANG, &ru) == pid)
                goto done;
            usleep(10000);
        }
        kill(pid, SIGKILL);
        wait4(pid, &status, 0, &ru);
    done:
        if (took < 0 || both < 0)
            printf("timeout\n");
        else if (window)
            printf("%.1f %.1f %ld\n", took, both, ru.ru_maxrss);
        else
            printf("%.1f %ld\n", took, ru.ru_maxrss);
        return 0;
    }
    fprintf(stderr, "xgrab: unknown command %s\n", argv[1]);
    return 2;
}
