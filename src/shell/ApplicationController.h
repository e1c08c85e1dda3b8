#pragma once
// ApplicationController: the hidden start-up form. It lives for the whole run, owns the tray icon and its
// menu, and loads the main screen.

#include <QIcon>
#include <QPointer>
#include <QWidget>

class QAction;
class QMenu;
class QSystemTrayIcon;

namespace wh {

class LockSession;

struct AppContext;
class LockScreen;

// The data folder: the --data-dir value, else $WARDENHOUSE_HOME, else the executable's folder; absolute
// and always ending with "/".
QString resolveAppPath(const QString& dataDir, const QString& homeEnv, const QString& executableFolder);

class ApplicationController final : public QWidget {
    Q_OBJECT
  public:
    explicit ApplicationController(AppContext& ctx);
    ~ApplicationController() override;

    // The one instance of the run (nullptr before it exists).
    static ApplicationController* instance();

    // Start-up: tray icon, file-type registration, then the main screen.
    void load();
    // Removes the tray icon (the admin screen's exit unloads the start-up form before ending).
    void unload();

    // The main screen when it is loaded, else nullptr.
    LockScreen* mainScreen() const;
    // Loads the main screen (running its whole load) unless it is loaded, then shows it.
    LockScreen* showMainScreen();

    // Tray menu items.
    void onRestoreAdmin();
    void onReturnToLock();
    void onExit();

    QSystemTrayIcon* trayIcon() const { return m_tray; }
    QMenu* trayMenu() const { return m_trayMenu; }
    QAction* restoreAdminAction() const { return m_restoreAdminAction; }
    QAction* returnToLockAction() const { return m_returnToLockAction; }
    QAction* exitAction() const { return m_exitAction; }

  private:
    void addTrayIcon();
    // The program's icon, and a picture file of it for the desktop's file types.
    QIcon programIcon() const;
    QString programIconFile() const;

    AppContext& m_ctx;
    QSystemTrayIcon* m_tray = nullptr;
    QPointer<LockScreen> m_main;
    LockSession* m_session = nullptr; // the lock, handed to each lock screen

  private:
    // Controls (their object names are those the tests look up).
    QMenu* m_trayMenu = nullptr;
    QAction* m_restoreAdminAction = nullptr;
    QAction* m_returnToLockAction = nullptr;
    QAction* m_exitAction = nullptr;
};

} // namespace wh
