#pragma once
// The toolkit's X11 backend draws a window into an image of the window's visual, and it knows only some
// visuals: TrueColor of 15, 16, 24 or 32 bits with the usual masks, and 8-bit GrayScale. On a screen whose
// default visual is another one (an 8-bit PseudoColor display, 256 colours) nothing would be drawn at all,
// and the toolkit's text editing then crashes on the painter it could not open. The program therefore picks a
// visual the toolkit can draw with before the toolkit starts.

#include <QByteArrayList>

#include <memory>
#include <vector>

// Xlib's own name for a display connection, declared here so that this header needs no Xlib.
struct _XDisplay; // NOLINT(bugprone-reserved-identifier)

namespace wh {

struct ToolkitVisual {
    unsigned long id = 0;
    int depth = 0;
    bool gray = false; // GrayScale: the colours become shades of grey
};

// A visual's description as the server gives it.
struct VisualInfo {
    unsigned long id = 0;
    int visualClass = 0; // X11's class numbers: 1 GrayScale, 3 PseudoColor, 4 TrueColor…
    int depth = 0;
    int bitsPerPixel = 0;
    unsigned long redMask = 0;
    unsigned long blueMask = 0;
};

// Whether the toolkit can draw into a window of this visual.
bool toolkitDraws(const VisualInfo& v);

// From the screen's visuals (the default first): nothing when the default will do, else the best one the
// toolkit draws with (full colour before grey); no visual at all when none will do.
enum class VisualChoice { ScreenDefault, Other, Unusable };
VisualChoice chooseVisual(const std::vector<VisualInfo>& visuals, ToolkitVisual& chosen);

// Asks the display ($DISPLAY) and gives the arguments the toolkit needs ("-visual", the id), empty when the
// default visual will do or there is no display; `usable` false when no visual of the screen will do, `gray`
// true when the visual given is a grey one.
QByteArrayList toolkitVisualArguments(bool& usable, bool& gray);

// A grey visual shows its pixel values through the colormap the screen has installed, its default one: the
// ramp sets every free cell of that colormap to the grey of its own number, so that what the toolkit draws
// in grey shows as drawn. The cells are held for as long as the object lives (its own connection).
class GrayRamp {
  public:
    static std::unique_ptr<GrayRamp> install();
    // The toolkit gives its grey windows a colormap of their own, which a window manager may install and
    // a screenshot reads: it takes the same ramp.
    void fillColormapOf(unsigned long window);
    ~GrayRamp();
    GrayRamp(const GrayRamp&) = delete;
    GrayRamp& operator=(const GrayRamp&) = delete;

  private:
    GrayRamp() = default;
    ::_XDisplay* m_display = nullptr; // NOLINT(bugprone-reserved-identifier)
};

} // namespace wh
