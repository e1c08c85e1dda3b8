#pragma once
// The first thing the program does on X11: a window over the whole display (the start-up picture of the lock
// screen, else black) with the keyboard and pointer grabbed, from its own small connection, so that nothing
// reaches the desktop while the toolkit starts and the lock screen is built. The lock screen's own grabs
// replace it.

#include <memory>

// Xlib's own name for a display connection, declared here so that this header needs no Xlib.
struct _XDisplay; // NOLINT(bugprone-reserved-identifier)

namespace wh {

class EarlyCover {
  public:
    // Covers and grabs; no value when there is no display to talk to.
    static std::unique_ptr<EarlyCover> start();
    ~EarlyCover();
    EarlyCover(const EarlyCover&) = delete;
    EarlyCover& operator=(const EarlyCover&) = delete;

    bool grabbed() const { return m_keyboard && m_pointer; }
    // Microseconds from telling the guard "ready" until this cover held both grabs (-1: no guard).
    long long takeoverMicros() const { return m_takeover; }
    // Lets go of the grabs (the lock screen takes them next); the window stays until destroyed.
    void releaseGrabs();

  private:
    EarlyCover() = default;
    ::_XDisplay* m_display = nullptr; // NOLINT(bugprone-reserved-identifier)
    unsigned long m_window = 0;
    bool m_keyboard = false;
    bool m_pointer = false;
    long long m_takeover = -1;
};

} // namespace wh
