#pragma once
// LockScreen: the lock screen. A borderless window over the whole screen with the title, the "Unlock" label,
// the clock, the background and the buttons the administrator placed (or the user log-in panel).

#include "ui/PaintSurface.h"

#include <QList>
#include <QRect>
#include <QString>

#include <memory>

class QKeyEvent;
class QLabel;
class QListWidget;
class QPushButton;
class QResizeEvent;
class QScreen;
class QTimer;

namespace wh {

class BackgroundPainter;
class CursorHider;
class IdleWatcher;
class LockButtons;
class LoginPanel;
class LockSession;
class ProgramLauncher;
class ProgramRunner;
class SpecialActions;
struct Services;

class LockScreen final : public PaintSurface {
    Q_OBJECT
  public:
    // Locked: the screen locks the shell and its buttons run their programs. LayoutEditing: the administrator
    // arranges the buttons; nothing is locked, logged as an access, offered from drive A: or asked at log-in.
    enum class Mode { Locked, LayoutEditing };

    // The session is the lock this screen puts up and lets go; it outlives the screen.
    LockScreen(const Services& ctx, LockSession& session, Mode mode = Mode::Locked,
               QWidget* parent = nullptr);
    ~LockScreen() override;

    // The load: builds the screen in its fixed order. Run once per instance.
    void load();
    // Unload: stops the timer and closes the window for good (it deletes itself later).
    void unload();
    bool isUnloading() const { return m_unloading; }
    bool isLayoutEditing() const { return m_mode == Mode::LayoutEditing; }

    // Builds the buttons from the button list file (or the default admin button), each with its caption as
    // tooltip unless told otherwise (the build after a user log-in gives none).
    void createButtons(bool withToolTips = true);
    // Applies "BackgroundType": picture stretched or centred, gradient, or solid colour.
    void paintBackground();
    // Runs the special action a path names ("&Admin", "&ShutDown", …), or nothing.
    void runSpecialPath(const QString& path);
    // The clock label: "h:mm AM" with the date as tooltip.
    void updateClock();
    // One tick of the idle timer (see IdleWatcher).
    void onIdleTick();
    // Runs the saver "ScreenSaverPath" names (events 18 and 19 around it) and starts the idle count anew.
    void runScreenSaver(const QString& saver);
    // The title label from "TitleSettings", centred near the top.
    void applyTitle();

    // The part of the window the title, the clock, the labels and the buttons are laid out on, in the
    // window's pixels: the primary monitor (the whole window when no monitor lies inside it). The window
    // itself spans every monitor.
    QRect layoutArea() const;
    // The layout area's size in twips: what "the screen" means to the buttons and the labels.
    double widthTwips() const;
    double heightTwips() const;

    const Services& services() const { return m_services; }
    LockSession& session() { return m_session; }

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* unlockLabel() const { return m_unlockLabel; }
    QLabel* clockLabel() const { return m_clockLabel; }
    QLabel* buildNumberLabel() const { return m_buildNumberLabel; }
    QLabel* backgroundPicture() const { return m_backgroundPicture; }
    QPushButton* adminButton() const { return m_adminButton; }
    // The button control array; element 0 is the hidden template.
    QList<QPushButton*>& buttons();
    LockButtons& lockButtons() { return *m_buttons; }
    LoginPanel* logInPanel() const { return m_logInPanel; }
    IdleWatcher* idleWatcher() const { return m_idle; }
    QTimer* idleTimer() const;
    ProgramLauncher* launcher() const;
    ProgramRunner& runner() { return *m_runner; }

  signals:
    void unloaded();
    // The admin password was given: the lock is let go and the screen unloads; the admin screen is next.
    void adminUnlocked();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    // Places what sits at fixed places of the layout area: the log-in panel in its middle, the admin
    // button beyond the window's right edge, "Unlock" and the clock in its bottom corners, the buttons from
    // its top-left corner.
    void placePanel();
    void placeCorners();
    // Follows a change of the monitors (RandR): the window covers them all again (the lock's platform
    // does that while locked), everything is laid out on the primary monitor and the background repainted.
    void followScreens();
    void watchScreen(QScreen* screen);
    void onButtonClicked(int index);
    // True for the key combination of m_adminButton's access key.
    bool isAdminShortcut(const QKeyEvent& event) const;
    void onUnlockClicked();
    // Mouse moves and key presses on the lock screen count as activity.
    void watchActivity(QWidget* w);

    const Services& m_services;
    LockSession& m_session;
    const Mode m_mode;
    std::unique_ptr<BackgroundPainter> m_background;
    bool m_loaded = false;
    bool m_following = false; // the load has placed and painted everything: monitor changes are followed
    bool m_unloading = false;
    std::unique_ptr<CursorHider> m_cursor; // hidden while the screen is being built
    QTimer* m_screensChanged = nullptr;    // gathers the signals of one monitor change into one layout

  private:
    // Controls (their object names are those the tests look up).
    QLabel* m_titleLabel = nullptr;
    QLabel* m_unlockLabel = nullptr;
    QLabel* m_clockLabel = nullptr;
    QLabel* m_buildNumberLabel = nullptr;
    QLabel* m_backgroundPicture = nullptr;
    QPushButton* m_adminButton = nullptr;
    QListWidget* m_adminShortcutList = nullptr;
    std::unique_ptr<LockButtons> m_buttons;
    LoginPanel* m_logInPanel = nullptr;
    IdleWatcher* m_idle = nullptr;
    ProgramRunner* m_runner = nullptr;
    SpecialActions* m_actions = nullptr;
};

} // namespace wh
