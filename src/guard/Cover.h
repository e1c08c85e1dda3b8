#pragma once
// The guard's cover: one override-redirect window over the whole screen, mapped at start and kept for the
// whole session. It shows the lock screen's start-up picture until the first shell's own cover is up, and is
// plain black from then on. The shell's windows stack above it; when the shell is gone it is raised, holds
// the keyboard and pointer grabs, and shows a plain notice while a restart waits.

#include <string>

struct _XDisplay; // NOLINT(bugprone-reserved-identifier)

namespace wh::guard {

class Cover {
  public:
    // Opens the display and maps the cover; false (with a line on stderr) when there is no display.
    bool open();
    ~Cover();

    // The X connection's descriptor, to wait on.
    int connectionFd() const;
    // Handles the X events that have come in (exposure, a resized root window).
    void processEvents();

    // Puts the cover on top of every window, plain black.
    void raise();
    // One attempt at each grab that is not held yet; true when both are held. Each failure leaves a line on
    // stderr (at most one a second while they keep failing).
    bool tryGrab();
    bool grabbed() const { return m_keyboard && m_pointer; }
    // Lets go of both grabs: the shell takes them next.
    void releaseGrabs();

    // The cover's X window, which the shell keeps directly beneath its own cover.
    unsigned long window() const { return m_window; }

    // The notice drawn in the middle of the cover ("" for none).
    void setNotice(const std::string& text);

    // Shows the lock screen as it was last built, when its start-up picture is current (see
    // startup/StartupPicture.h).
    void showStartupPicture();
    // Plain black from now on.
    void dropPicture();

  private:
    void draw();

    ::_XDisplay* m_display = nullptr; // NOLINT(bugprone-reserved-identifier)
    unsigned long m_window = 0;
    unsigned long m_cursor = 0;
    void* m_gc = nullptr;
    void* m_font = nullptr;
    int m_width = 0;
    int m_height = 0;
    bool m_keyboard = false;
    bool m_pointer = false;
    bool m_picture = false;
    int m_failures = 0;        // attempts failed since the grabs last held
    double m_lastReport = -10; // when the last failure was written to stderr
    std::string m_notice;
};

} // namespace wh::guard
