/*
 * Finds a visual the toolkit can draw into and keeps grey colormaps filled. The server's visuals
 * are read on a short-lived connection, each with the bits per pixel of its depth, and the default
 * visual is put first. toolkitDraws tests one visual, and chooseVisual ranks those that pass.
 * toolkitVisualArguments turns the result into "-visual" arguments only when the default will not
 * do. GrayRamp keeps its own connection open, because the grey cells it allocates are held only
 * while that connection lives.
 */
#include "platform/x11/DisplayVisual.h"

#include "config/LogCategories.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace wh {

// Depth 8 passes only as GrayScale; other depths need TrueColor with the expected bits per pixel
// and red/blue masks in either order. For example, depth 24 at 32 bits per pixel with red 0xff and
// blue 0xff0000 passes through the swapped case.
bool toolkitDraws(const VisualInfo& v) {
    constexpr int kGrayScale = 1;
    constexpr int kTrueColor = 4;
    if (v.depth == 8)
        return v.visualClass == kGrayScale;
    if (v.visualClass != kTrueColor)
        return false;
    // Only red and blue are compared; the green mask is not checked.
    auto masks = [&v](unsigned long red, unsigned long blue) {
        return (v.redMask == red && v.blueMask == blue) || (v.redMask == blue && v.blueMask == red);
    };
    switch (v.depth) {
    case 32:
    case 24:
        return v.bitsPerPixel == 32 && masks(0xff0000UL, 0xffUL);
    case 16:
        return v.bitsPerPixel == 16 && masks(0xf800UL, 0x1fUL);
    case 15:
        return v.bitsPerPixel == 16 && masks(0x7c00UL, 0x1fUL);
    default:
        return false;
    }
}

// The front entry is taken as the screen default. An empty list or a drawable default returns
// ScreenDefault and leaves `chosen` untouched.
VisualChoice chooseVisual(const std::vector<VisualInfo>& visuals, ToolkitVisual& chosen) {
    if (visuals.empty() || toolkitDraws(visuals.front()))
        return VisualChoice::ScreenDefault;
    // Full colour first (24 bits, then 16, 15, then 32 with its alpha), grey last.
    auto rank = [](const VisualInfo& v) {
        switch (v.depth) {
        case 24:
            return 0;
        case 16:
            return 1;
        case 15:
            return 2;
        case 32:
            return 3;
        default:
            return 4;
        }
    };
    const VisualInfo* best = nullptr;
    // The strict "<" keeps the first visual of a given rank in server order. For a list of depth
    // 32 then depth 24, the 24 wins with rank 0 against 3; an 8-bit grey visual falls to rank 4.
    for (const VisualInfo& v : visuals) {
        if (toolkitDraws(v) && (!best || rank(v) < rank(*best)))
            best = &v;
    }
    if (!best)
        return VisualChoice::Unusable;
    // Depth 8 means grey here, because toolkitDraws accepts depth 8 only as GrayScale.
    chosen = {best->id, best->depth, best->depth == 8};
    return VisualChoice::Other;
}

QByteArrayList toolkitVisualArguments(bool& usable, bool& gray) {
    // Set before any early return, so a missing display means empty arguments, usable and not
    // grey.
    usable = true;
    gray = false;
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return {};
    const int screen = DefaultScreen(d);
    std::vector<VisualInfo> visuals;
    const Visual* defaultVisual = DefaultVisual(d, screen);
    int formatCount = 0;
    XPixmapFormatValues* formats = XListPixmapFormats(d, &formatCount);
    // Gives 0 when no pixmap format has this depth, and toolkitDraws then rejects the visual.
    auto bitsPerPixel = [&](int depth) {
        for (int i = 0; i < formatCount; ++i) {
            if (formats[i].depth == depth)
                return formats[i].bits_per_pixel;
        }
        return 0;
    };
    XVisualInfo pattern{};
    pattern.screen = screen;
    int count = 0;
    XVisualInfo* list = XGetVisualInfo(d, VisualScreenMask, &pattern, &count);
    for (int i = 0; i < count; ++i) {
        const XVisualInfo& x = list[i];
        const VisualInfo v{x.visualid, x.c_class, x.depth, bitsPerPixel(x.depth), x.red_mask, x.blue_mask};
        // Puts the default first, as chooseVisual requires.
        if (x.visual == defaultVisual)
            visuals.insert(visuals.begin(), v);
        else
            visuals.push_back(v);
    }
    if (list)
        XFree(list);
    if (formats)
        XFree(formats);
    // Everything chooseVisual reads has been copied into `visuals`, so the connection can close
    // first.
    XCloseDisplay(d);

    ToolkitVisual chosen;
    switch (chooseVisual(visuals, chosen)) {
    case VisualChoice::ScreenDefault:
        return {};
    case VisualChoice::Unusable:
        usable = false;
        return {};
    case VisualChoice::Other:
        break;
    }
    gray = chosen.gray;
    qCWarning(lcLock).nospace() << "the screen's default visual cannot be drawn on; using visual 0x"
                                << Qt::hex << chosen.id << Qt::dec << " (" << chosen.depth << " bits"
                                << (chosen.gray ? ", shades of grey)" : ")");
    // The id goes out in decimal, although the log line shows it in hex.
    return {QByteArrayLiteral("-visual"), QByteArray::number(static_cast<qulonglong>(chosen.id))};
}

namespace {
// Allocates up to 256 read-write cells, one per call, stopping at the first failure. Each cell
// gets the grey of its pixel's low byte scaled to 16 bits: pixel 0x80 gives 128 × 257 = 32896. All
// cells are stored in one request, and XSync has the server apply them before returning.
void fillWithGreys(Display* d, Colormap map) {
    std::vector<XColor> cells;
    // One cell at a time: a colormap hands out what it has free, whatever other clients hold.
    for (int i = 0; i < 256; ++i) {
        unsigned long pixel = 0;
        if (!XAllocColorCells(d, map, False, nullptr, 0, &pixel, 1))
            break;
        XColor c{};
        c.pixel = pixel;
        c.red = c.green = c.blue = static_cast<unsigned short>((pixel & 0xffUL) * 257UL);
        c.flags = DoRed | DoGreen | DoBlue;
        cells.push_back(c);
    }
    if (!cells.empty())
        XStoreColors(d, map, cells.data(), static_cast<int>(cells.size()));
    XSync(d, False);
}
} // namespace

// Null when there is no display. The connection moves into the object so the allocated cells
// outlive this call.
std::unique_ptr<GrayRamp> GrayRamp::install() {
    Display* d = XOpenDisplay(nullptr);
    if (!d)
        return nullptr;
    std::unique_ptr<GrayRamp> ramp(new GrayRamp);
    ramp->m_display = d;
    fillWithGreys(d, DefaultColormap(d, DefaultScreen(d)));
    return ramp;
}

// Skips windows whose attributes cannot be read, windows with no colormap, and the default
// colormap, which install() has already filled.
void GrayRamp::fillColormapOf(unsigned long window) {
    XWindowAttributes attrs{};
    if (!XGetWindowAttributes(m_display, window, &attrs) || attrs.colormap == 0 ||
        attrs.colormap == DefaultColormap(m_display, DefaultScreen(m_display)))
        return;
    fillWithGreys(m_display, attrs.colormap);
}

// Closing the connection frees the cells it allocated.
GrayRamp::~GrayRamp() {
    if (m_display)
        XCloseDisplay(m_display);
}

} // namespace wh
