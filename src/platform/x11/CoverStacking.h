#pragma once
// CoverStacking: keeps the lock's cover (an override-redirect window, out of the window manager's hands)
// mapped, and stacked directly beneath the windows that may be above it and above every other window. Those
// windows are the shell's own (prompts, savers, menus shown over the lock) and, while a started program runs,
// every window that appeared since it started. It follows the screen's top-level windows on an X connection
// of its own, so a window manager's action is answered at once, and checks once a second besides, with a
// warning whenever it found the cover hidden. It also keeps the cover as large as the root window, which
// grows and shrinks with the screen (RandR: a monitor added or removed, another mode).

#include <QObject>
#include <QPointer>
#include <QSet>
#include <QSize>
#include <QTimer>
#include <QWindow>

class QSocketNotifier;

namespace wh {

class CoverStacking final : public QObject {
    Q_OBJECT
  public:
    explicit CoverStacking(QObject* parent = nullptr);
    ~CoverStacking() override;
    CoverStacking(const CoverStacking&) = delete;
    CoverStacking& operator=(const CoverStacking&) = delete;
    CoverStacking(CoverStacking&&) = delete;
    CoverStacking& operator=(CoverStacking&&) = delete;

    // Keeps the cover in place until stop().
    void start(QWindow* cover);
    void stop();
    // A started program runs: the windows that appear from now on may lie above the cover, until the
    // matching endRun().
    void beginRun();
    void endRun();
    // Restacks at once (after a program, a saver or a prompt).
    void check() { enforce(false); }

  private:
    // Puts the cover where it belongs; periodic: called by the once-a-second check.
    void enforce(bool periodic);
    void onEvents();
    // Sizes the cover to the root window: the whole virtual screen, every monitor together.
    void fitToRoot();
    // With no program running, the keyboard focus belongs to the shell: a window manager that moved it to
    // another window (a focus fallback, another desktop) does not keep the shell's keys from working.
    void keepFocus();
    // The X windows of the shell that may be above the cover, as children of the root window.
    QSet<unsigned long> ownWindows() const;
    QSet<unsigned long> topLevels() const;

    void* m_display = nullptr;
    QSocketNotifier* m_notifier = nullptr;
    QPointer<QWindow> m_cover;
    QSize m_root; // the root window's size, as the last ConfigureNotify (or the first query) gave it
    QSet<unsigned long> m_before; // the top-level windows there when the first running program started
    int m_runs = 0;
    QTimer m_periodic;
    QTimer m_soon; // gathers the events of one change into one check
};

} // namespace wh
