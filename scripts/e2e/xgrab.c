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
 *   xgrab time --screen FILE CMD [ARG...]
 *                            the same as --window, but waits until the screen shows what FILE holds (at
 *                            most 0.5 % of its pixels differ: room for a clock that moved on)
 *   xgrab screen FILE        writes the root window's pixels to FILE (for --screen)
 *   xgrab shows FILE         exit 0 when the screen shows what FILE holds (as --screen), else 1
 *   xgrab passive            grabs the window manager's usual keys on the root window (Super, Super+D,
 *                            Alt+Tab, Alt+F4, Ctrl+Alt+arrows) as a window manager would, prints "ready"
 *                            once they hold, then one line "key KEYCODE STATE" for every key event it is
 *                            given, until it is ended (exit 3 when another client holds those keys)
 *   xgrab on-top NAME [RES]  exit 0 when the topmost mapped top-level window is, or holds, a window named
 *                            NAME (a window manager's frame around it counts as it); with RES, windows of
 *                            the program whose WM_CLASS name is RES may be above it
 *   xgrab mapped             prints how many top-level windows are mapped
 *   xgrab recover PID NAME [SIGNAL]
 *                            kills PID (SIGKILL, or the signal of that number) and prints
 *                            "DEATH_MS GRAB_MS LOCK_MS GAPS HANDOVER_GAPS": the milliseconds from the
 *                            kill until the process and any window NAME it showed are gone (its death),
 *                            then from its death until some client holds the keyboard again, and until a
 *                            window NAME is mapped with the keyboard held; the tries (one every 200
 *                            microseconds) that found the keyboard free before the first of these and
 *                            between the two; "timeout" after 20 s
 *   xgrab active             grabs the keyboard and the pointer on the root window (retrying until both
 *                            hold), prints "ready" and keeps them until it is ended
 *   xgrab watch              tries to grab the keyboard and the pointer every 200 microseconds until it is
 *                            ended (SIGTERM), then prints "GAPS ATTEMPTS": how many tries found one of them
 *                            free (each such grab is let go of at once)
 * Build: cc -O2 -o xgrab xgrab.c -lX11 -lXext
 */
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <X11/keysym.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/ipc.h>
#include <sys/resource.h>
#include <sys/shm.h>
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

/* The mapped top-level window of that name, or 0. */
static Window mapped_window(Display* d, const char* name) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    Window found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i) {
        char* title = NULL;
        XWindowAttributes wa;
        if (XFetchName(d, children[i], &title) && title) {
            if (strcmp(title, name) == 0 && XGetWindowAttributes(d, children[i], &wa) &&
                wa.map_state == IsViewable)
                found = children[i];
            XFree(title);
        }
    }
    if (children)
        XFree(children);
    return found;
}

/* The root window's image, through shared memory where the server offers it: a poll of the screen then
 * costs the server one copy, not a transfer over the socket that would hold up the client being timed. */
static XImage* root_image(Display* d, int width, int height) {
    static XShmSegmentInfo shm;
    static XImage* shared = NULL;
    static int tried = 0;
    Window root = DefaultRootWindow(d);
    if (!tried) {
        tried = 1;
        if (XShmQueryExtension(d)) {
            int screen = DefaultScreen(d);
            shared = XShmCreateImage(d, DefaultVisual(d, screen), (unsigned)DefaultDepth(d, screen), ZPixmap,
                                     NULL, &shm, (unsigned)width, (unsigned)height);
            if (shared) {
                shm.shmid =
                    shmget(IPC_PRIVATE, (size_t)shared->bytes_per_line * (size_t)height, IPC_CREAT | 0600);
                shm.shmaddr = shared->data = shm.shmid >= 0 ? shmat(shm.shmid, NULL, 0) : (char*)-1;
                shm.readOnly = False;
                if (shm.shmaddr == (char*)-1 || !XShmAttach(d, &shm)) {
                    XDestroyImage(shared);
                    shared = NULL;
                } else {
                    XSync(d, False);
                }
                if (shm.shmid >= 0)
                    shmctl(shm.shmid, IPC_RMID, NULL);
            }
        }
    }
    if (shared && shared->width == width && shared->height == height &&
        XShmGetImage(d, root, shared, 0, 0, AllPlanes))
        return shared;
    return XGetImage(d, root, 0, 0, (unsigned)width, (unsigned)height, AllPlanes, ZPixmap);
}

/* One pixel of the image, as 0xRRGGBB. */
static unsigned image_pixel(const XImage* image, int native, int x, int y) {
    if (native)
        return ((const unsigned*)(image->data + (size_t)y * (size_t)image->bytes_per_line))[x] & 0xffffffu;
    return (unsigned)XGetPixel((XImage*)image, x, y) & 0xffffffu;
}

/* The root window's image and its size; 32-bit pixels in this machine's byte order are read as they are. */
static XImage* root_snapshot(Display* d, int* width, int* height, int* native) {
    XWindowAttributes a;
    XGetWindowAttributes(d, DefaultRootWindow(d), &a);
    XImage* image = root_image(d, a.width, a.height);
    const unsigned one = 1;
    *width = a.width;
    *height = a.height;
    *native = image && image->bits_per_pixel == 32 &&
              image->byte_order == (*(const char*)&one ? LSBFirst : MSBFirst);
    return image;
}

static void release_snapshot(XImage* image) {
    if (image && image->obdata == NULL)
        XDestroyImage(image);
}

/* The root window's pixels as 32-bit words, row after row; NULL when they cannot be read. */
static unsigned* root_pixels(Display* d, size_t* count) {
    int width = 0, height = 0, native = 0;
    XImage* image = root_snapshot(d, &width, &height, &native);
    if (!image)
        return NULL;
    *count = (size_t)width * (size_t)height;
    unsigned* pixels = malloc(*count * sizeof *pixels);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            pixels[(size_t)y * (size_t)width + (size_t)x] = image_pixel(image, native, x, y);
    release_snapshot(image);
    return pixels;
}

/* True when the screen shows the reference: at most 0.5 % of the pixels differ. The count stops as soon as
 * that is exceeded, so that a screen still far from it costs the poll little. */
static int screen_shows(Display* d, const unsigned* reference, size_t count) {
    int width = 0, height = 0, native = 0;
    XImage* image = root_snapshot(d, &width, &height, &native);
    if (!image)
        return 0;
    const size_t limit = count / 200;
    size_t differ = (size_t)width * (size_t)height == count ? 0 : limit + 1;
    for (int y = 0; y < height && differ <= limit; ++y) {
        const unsigned* want = reference + (size_t)y * (size_t)width;
        for (int x = 0; x < width; ++x)
            differ += image_pixel(image, native, x, y) != want[x];
    }
    release_snapshot(image);
    return differ <= limit;
}

/* The pixels `xgrab screen` wrote; NULL (with a line on stderr) when the file cannot be read. */
static unsigned* read_pixels(const char* file, size_t* count) {
    unsigned* pixels = NULL;
    *count = 0;
    FILE* f = fopen(file, "rb");
    if (f) {
        fseek(f, 0, SEEK_END);
        *count = (size_t)ftell(f) / sizeof *pixels;
        rewind(f);
        pixels = malloc(*count * sizeof *pixels + 1);
        *count = fread(pixels, sizeof *pixels, *count, f);
        fclose(f);
    }
    if (!pixels || *count == 0) {
        fprintf(stderr, "xgrab: cannot read %s\n", file);
        free(pixels);
        return NULL;
    }
    return pixels;
}

static int window_mapped(Display* d, const char* name) {
    return mapped_window(d, name) != 0;
}

/* True when the window is a child of the root window. */
static int is_top_level(Display* d, Window w) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    int found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n && !found; ++i)
        found = children[i] == w;
    if (children)
        XFree(children);
    return found;
}

/* True once the process has ended (gone, or a zombie waiting for its parent). */
static int process_ended(pid_t pid) {
    char path[64], buf[512];
    snprintf(path, sizeof path, "/proc/%d/stat", (int)pid);
    FILE* f = fopen(path, "r");
    if (!f)
        return 1;
    size_t n = fread(buf, 1, sizeof buf - 1, f);
    fclose(f);
    buf[n] = 0;
    const char* close = strrchr(buf, ')');
    return !close || close[1] == 0 || close[2] == 'Z' || close[2] == 'X';
}

/* Windows come and go while they are looked at: an error about one that went is no failure. */
static int ignore_errors(Display* d, XErrorEvent* e) {
    (void)d;
    (void)e;
    return 0;
}

static int recover(Display* d, pid_t pid, const char* name, int sig) {
    XSetErrorHandler(ignore_errors);
    Window old = mapped_window(d, name);
    double t0 = now_ms();
    kill(pid, sig);
    double death = -1, grab = -1;
    long gaps[2] = {0, 0}; /* before the first grab after the death, and after it (the hand-over) */
    /* Until the process and its window are gone, a grab found held may still be the dead one's. */
    while (!process_ended(pid) || (old && is_top_level(d, old))) {
        if (now_ms() - t0 > 20000)
            goto timeout;
        usleep(100);
    }
    death = now_ms();
    for (;;) {
        int r = try_keyboard(d);
        int held = r == AlreadyGrabbed || r == GrabFrozen;
        if (!held)
            ++gaps[grab >= 0];
        if (held && grab < 0)
            grab = now_ms() - death;
        /* The old window is gone: any window of that name is the new shell's (which may well be given
         * the same id, its connection taking the dead one's place). */
        if (held && mapped_window(d, name)) {
            printf("%.1f %.1f %.1f %ld %ld\n", death - t0, grab, now_ms() - death, gaps[0], gaps[1]);
            return 0;
        }
        if (now_ms() - t0 > 20000)
            goto timeout;
        usleep(200);
    }
timeout:
    printf("timeout\n");
    return 1;
}

/* True when the window's title is `name`. */
static int has_name(Display* d, Window w, const char* name) {
    char* title = NULL;
    int found = 0;
    if (XFetchName(d, w, &title) && title) {
        found = strcmp(title, name) == 0;
        XFree(title);
    }
    return found;
}

/* True when the window's resource name is `res_name`. */
static int has_class(Display* d, Window w, const char* res_name) {
    XClassHint hint = {NULL, NULL};
    int found = 0;
    if (XGetClassHint(d, w, &hint)) {
        found = hint.res_name && strcmp(hint.res_name, res_name) == 0;
        XFree(hint.res_name);
        XFree(hint.res_class);
    }
    return found;
}

/* True when the window or one of its descendants (a window manager's frame holds the client) matches. */
static int matches_below(Display* d, Window w, int (*match)(Display*, Window, const char*), const char* what,
                         int depth) {
    int found = match(d, w, what);
    if (found || depth > 3)
        return found;
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (XQueryTree(d, w, &root, &parent, &children, &n)) {
        for (unsigned int i = 0; i < n && !found; ++i)
            found = matches_below(d, children[i], match, what, depth + 1);
        if (children)
            XFree(children);
    }
    return found;
}

/* True when the window named NAME is the topmost mapped top-level window, or only windows of the program
 * RES_NAME (its own prompts and menus) are above it. */
static int on_top(Display* d, const char* name, const char* res_name) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    int found = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    /* Bottom to top: walk down from the top. */
    for (unsigned int i = n; i-- > 0;) {
        XWindowAttributes wa;
        /* An input-only window or one of a pixel or two (a window manager's helpers) hides nothing. */
        if (!XGetWindowAttributes(d, children[i], &wa) || wa.map_state != IsViewable ||
            wa.class == InputOnly || wa.width * wa.height <= 2)
            continue;
        if (matches_below(d, children[i], has_name, name, 0)) {
            found = 1;
            break;
        }
        if (!res_name || !matches_below(d, children[i], has_class, res_name, 0))
            break;
    }
    if (children)
        XFree(children);
    return found;
}

static int count_mapped(Display* d) {
    Window root, parent, *children = NULL;
    unsigned int n = 0, mapped = 0;
    if (!XQueryTree(d, DefaultRootWindow(d), &root, &parent, &children, &n))
        return 0;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes wa;
        if (XGetWindowAttributes(d, children[i], &wa) && wa.map_state == IsViewable)
            ++mapped;
    }
    if (children)
        XFree(children);
    return (int)mapped;
}

static volatile sig_atomic_t watching = 1;
static void stop_watching(int sig) {
    (void)sig;
    watching = 0;
}

static int watch(Display* d) {
    long gaps = 0, attempts = 0;
    signal(SIGTERM, stop_watching);
    signal(SIGINT, stop_watching);
    /* From here on an end asked for prints the counts: the caller may wait for this line. */
    fprintf(stderr, "watching\n");
    while (watching) {
        int k = try_keyboard(d);
        int p = try_pointer(d);
        ++attempts;
        if (k == GrabSuccess || p == GrabSuccess)
            ++gaps;
        usleep(200);
    }
    printf("%ld %ld\n", gaps, attempts);
    return 0;
}

static int grab_failed = 0;
static int on_grab_error(Display* d, XErrorEvent* e) {
    (void)d;
    if (e->error_code == BadAccess)
        grab_failed = 1;
    return 0;
}

static int passive(Display* d) {
    struct {
        KeySym sym;
        unsigned int mods;
    } keys[] = {
        {XK_Super_L, 0},
        {XK_Super_R, 0},
        {XK_d, Mod4Mask},
        {XK_Tab, Mod1Mask},
        {XK_F4, Mod1Mask},
        {XK_Left, ControlMask | Mod1Mask},
        {XK_Right, ControlMask | Mod1Mask},
        {XK_Up, ControlMask | Mod1Mask},
        {XK_Down, ControlMask | Mod1Mask},
    };
    /* As window managers do: each binding also with Caps Lock and Num Lock on. */
    const unsigned int locks[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
    Window root = DefaultRootWindow(d);
    XSetErrorHandler(on_grab_error);
    for (size_t k = 0; k < sizeof keys / sizeof keys[0]; ++k) {
        KeyCode code = XKeysymToKeycode(d, keys[k].sym);
        if (!code)
            continue;
        for (size_t l = 0; l < sizeof locks / sizeof locks[0]; ++l)
            XGrabKey(d, code, keys[k].mods | locks[l], root, True, GrabModeAsync, GrabModeAsync);
        /* Super on its own: also while another modifier is down, as the hammered combinations press it. */
        if (keys[k].mods == 0)
            XGrabKey(d, code, AnyModifier, root, True, GrabModeAsync, GrabModeAsync);
    }
    XSelectInput(d, root, KeyPressMask | KeyReleaseMask);
    XSync(d, False);
    if (grab_failed) {
        fprintf(stderr, "xgrab: another client holds the keys\n");
        return 3;
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type == KeyPress || e.type == KeyRelease) {
            printf("key %u %u\n", e.xkey.keycode, e.xkey.state);
            fflush(stdout);
        }
    }
}

static int active(Display* d) {
    Window root = DefaultRootWindow(d);
    int k = -1, p = -1;
    while (k != GrabSuccess || p != GrabSuccess) {
        if (k != GrabSuccess)
            k = XGrabKeyboard(d, root, False, GrabModeAsync, GrabModeAsync, CurrentTime);
        if (p != GrabSuccess)
            p = XGrabPointer(d, root, False, ButtonPressMask, GrabModeAsync, GrabModeAsync, None, None,
                             CurrentTime);
        if (k != GrabSuccess || p != GrabSuccess)
            usleep(1000);
    }
    printf("ready\n");
    fflush(stdout);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
    }
}

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr,
                "usage: xgrab check|check-pointer|passive|active|on-top NAME|mapped|watch|recover PID NAME "
                "[SIG]|time CMD...\n");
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
    if (strcmp(argv[1], "passive") == 0)
        return passive(d);
    if (strcmp(argv[1], "on-top") == 0 && argc > 2)
        return on_top(d, argv[2], argc > 3 ? argv[3] : NULL) ? 0 : 1;
    if (strcmp(argv[1], "watch") == 0)
        return watch(d);
    if (strcmp(argv[1], "active") == 0)
        return active(d);
    if (strcmp(argv[1], "mapped") == 0) {
        printf("%d\n", count_mapped(d));
        return 0;
    }
    if (strcmp(argv[1], "recover") == 0 && argc > 3)
        return recover(d, (pid_t)atoi(argv[2]), argv[3], argc > 4 ? atoi(argv[4]) : SIGKILL);
    if (strcmp(argv[1], "screen") == 0 && argc > 2) {
        size_t n = 0;
        unsigned* pixels = root_pixels(d, &n);
        FILE* f = pixels ? fopen(argv[2], "wb") : NULL;
        int ok = f && fwrite(pixels, sizeof *pixels, n, f) == n;
        if (f)
            ok = fclose(f) == 0 && ok;
        free(pixels);
        return ok ? 0 : 1;
    }
    if (strcmp(argv[1], "shows") == 0 && argc > 2) {
        size_t n = 0;
        unsigned* pixels = read_pixels(argv[2], &n);
        const int shows = pixels && screen_shows(d, pixels, n);
        free(pixels);
        return shows ? 0 : 1;
    }
    if (strcmp(argv[1], "check-pointer") == 0) {
        printf("%s\n", status_name(try_pointer(d)));
        return 0;
    }
    if (strcmp(argv[1], "time") == 0 && argc > 2) {
        int cmd = 2;
        const char* window = NULL;
        unsigned* screen = NULL;
        size_t screen_count = 0;
        if (strcmp(argv[2], "--window") == 0 && argc > 4) {
            window = argv[3];
            cmd = 4;
        } else if (strcmp(argv[2], "--screen") == 0 && argc > 4) {
            FILE* f = fopen(argv[3], "rb");
            if (f) {
                fseek(f, 0, SEEK_END);
                screen_count = (size_t)ftell(f) / sizeof *screen;
                rewind(f);
                screen = malloc(screen_count * sizeof *screen + 1);
                screen_count = fread(screen, sizeof *screen, screen_count, f);
                fclose(f);
            }
            if (!screen || screen_count == 0) {
                fprintf(stderr, "xgrab: cannot read %s\n", argv[3]);
                return 2;
            }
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
            if (grabbed && (!window || window_mapped(d, window)) &&
                (!screen || screen_shows(d, screen, screen_count))) {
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
        else if (window || screen)
            printf("%.1f %.1f %ld\n", took, both, ru.ru_maxrss);
        else
            printf("%.1f %ld\n", took, ru.ru_maxrss);
        return 0;
    }
    fprintf(stderr, "xgrab: unknown command %s\n", argv[1]);
    return 2;
}
