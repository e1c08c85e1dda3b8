#pragma once
// ApplicationController: owns the lock screen, the admin screen and the tray icon for the whole run, and
// moves between them. The windows only say what happened (adminUnlocked, lockRequested, ended…); the
// controller decides which window comes next, so no window shows another.

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QAction;
class QDialog;
class QMenu;
class QSystemTrayIcon;

namespace wh {

class AdminScreen;
class AdminTimeout;
class LockScreen;
class LockSession;
struct Services;

// The data folder: the --data-dir value, else $WARDENHOUSE_HOME, else the executable's folder; absolute
// and always ending with "/".
QString resolveAppPath(const QString& dataDir, const QString& homeEnv, const QString& executableFolder);

class ApplicationController final : public QWidget {
    Q_OBJECT
  public:
    explicit ApplicationController(const Services& ctx);
    ~ApplicationController() override;

    // Start-up: tray icon, file-type registration, then the lock screen.
    void load();

    // The lock screen when one is loaded and not unloading, else nullptr.
    LockScreen* lockScreen() const;
    // The admin screen when it is loaded, else nullptr.
    AdminScreen* adminScreen() const;

    // Loads the admin screen unless it is loaded, then shows it.
    AdminScreen* showAdminScreen();
    // Shows the lock screen, building and locking a new one unless a locked one is up. A main screen left
    // from layout editing goes first: what is shown now always locks.
    LockScreen* showLockScreen();
    // A new main screen in layout editing, with the layout editor on it; the admin screen goes.
    LockScreen* startLayoutEditing();

    // True while a lock screen is up in lock mode (not for layout editing).
    bool isLocked() const;
    // True while a program or saver program started from the lock screen runs.
    bool isProgramRunning() const;

    // Tray menu items. While locked the menu offers nothing that skips the password: restoring the admin
    // screen and exiting wait for admin mode, and nothing works while a program runs.
    void onRestoreAdmin();
    void onReturnToLock();
    void onExit();

    // Admin mode's time-out ("AdminTimeout"): it runs from the admin password to the next lock.
    AdminTimeout* adminTimeout() const { return m_adminTimeout; }

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }
    QAction* restoreAdminAction() const { return m_restoreAdminAction; }
    QAction* returnToLockAction() const { return m_returnToLockAction; }
    QAction* exitAction() const { return m_exitAction; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void addTrayIcon();
    // Enables the tray menu's items for the mode the shell is in now.
    void updateTrayMenu();
    // Closes the admin screen because another window takes its place.
    void closeAdminScreen();
    // The program's icon, and a picture file of it for the desktop's file types.
    QIcon programIcon() const;
    QString programIconFile() const;
    // Builds a main screen in the given mode (the one before it unloaded) and runs its load.
    LockScreen* loadLockScreen(bool layoutEditing);
    void unloadLockScreen();
    // Shows a window opened from the admin screen and unloads the admin screen; the window's end brings it
    // back.
    void handOver(QDialog* window);
    // Shows the window in front and unloads the admin screen.
    void replaceAdminScreen(QWidget* window);
    void openSettings();
    // Removes the tray icon and ends the program at once.
    void exitProgram();
    // Admin mode went without input for "AdminTimeout": its windows close as if cancelled, then the shell
    // returns to lock mode as "Return to Lock Mode" does.
    void onAdminTimeout();
    // One round of the above, every few milliseconds: the windows are closed again (a cancelled window may
    // open another) until two rounds in a row find none open, so every modal dialog's exec() has returned
    // before the lock comes.
    void continueAdminTimeout(int round, int quietRounds);
    // Cancels every window of admin mode but the admin screen (dialogs, message boxes, menus), innermost
    // first; true when one was open.
    bool closeAdminWindows();
    void lockAfterAdminTimeout();

    const Services& m_services;
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<LockScreen> m_main;
    QPointer<AdminScreen> m_admin;
    LockSession* m_session = nullptr; // the lock, handed to each lock screen
    bool m_replacingAdmin = false;    // the admin screen is closing because another window replaces it
    AdminTimeout* m_adminTimeout = nullptr;
    bool m_timingOut = false; // admin mode's windows are closing because its time ran out

  private:
    // Controls (their object names are those the tests look up).
    QMenu* m_trayMenu = nullptr;
    QAction* m_restoreAdminAction = nullptr;
    QAction* m_returnToLockAction = nullptr;
    QAction* m_exitAction = nullptr;
};

} // namespace wh
