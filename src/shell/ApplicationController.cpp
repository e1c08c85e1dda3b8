#include "shell/ApplicationController.h"

#include "admin/AdminScreen.h"
#include "admin/EventLogViewer.h"
#include "admin/PasswordChangeDialog.h"
#include "autoload/AutoLoadDiskDialog.h"
#include "config/ButtonModel.h"
#include "config/LogCategories.h"
#include "config/Services.h"
#include "lock/LockSession.h"
#include "log/EventLog.h"
#include "platform/FileTypeRegistration.h"
#include "platform/GuardLink.h"
#include "platform/Platform.h"
#include "settings/SettingsDialog.h"
#include "shell/AdminTimeout.h"
#include "shell/IdleWatcher.h"
#include "shell/LayoutEditor.h"
#include "shell/LockScreen.h"
#include "shell/ProgramRunner.h"
#include "ui/SaveFailure.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>
#include <QTimer>

namespace wh {

namespace {
void showInFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

QString WithSlash(QString folder) {
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}
} // namespace

QString resolveAppPath(const QString& dataDir, const QString& homeEnv, const QString& executableFolder) {
    QString folder = !dataDir.isEmpty() ? dataDir : !homeEnv.isEmpty() ? homeEnv : executableFolder;
    if (folder.isEmpty())
        folder = QDir::currentPath();
    return WithSlash(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));
}

ApplicationController::ApplicationController(const Services& ctx)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_services(ctx) {
    setObjectName(QStringLiteral("frmStartup"));
    m_session = new LockSession(m_services.platform, this);
    m_adminTimeout = new AdminTimeout(m_services.conf.AdminTimeout, this);
    connect(m_adminTimeout, &AdminTimeout::expired, this, &ApplicationController::onAdminTimeout);

    m_trayMenu = new QMenu(QStringLiteral("Popup"), this);
    m_trayMenu->setObjectName(QStringLiteral("mnuPopup"));
    m_restoreAdminAction = m_trayMenu->addAction(QStringLiteral("Restore &Admin Window"));
    m_restoreAdminAction->setObjectName(QStringLiteral("mnuRestore"));
    m_returnToLockAction = m_trayMenu->addAction(QStringLiteral("&Return to Lock Mode"));
    m_returnToLockAction->setObjectName(QStringLiteral("mnuReturn"));
    m_exitAction = m_trayMenu->addAction(QStringLiteral("&Exit Wardenhouse"));
    m_exitAction->setObjectName(QStringLiteral("mnuExit"));
    connect(m_restoreAdminAction, &QAction::triggered, this, &ApplicationController::onRestoreAdmin);
    connect(m_returnToLockAction, &QAction::triggered, this, &ApplicationController::onReturnToLock);
    connect(m_exitAction, &QAction::triggered, this, &ApplicationController::onExit);
    connect(m_trayMenu, &QMenu::aboutToShow, this, &ApplicationController::updateTrayMenu);
    updateTrayMenu();
}

ApplicationController::~ApplicationController() {
    delete m_admin;
    delete m_main;
}

LockScreen* ApplicationController::lockScreen() const {
    return m_main && !m_main->isUnloading() ? m_main.data() : nullptr;
}

bool ApplicationController::isLocked() const {
    const LockScreen* main = lockScreen();
    return main && !main->isLayoutEditing();
}

bool ApplicationController::isProgramRunning() const {
    // Also while the lock screen that started it unloads: the program is there until it has ended.
    return m_main && m_main->runner().isRunning();
}

void ApplicationController::updateTrayMenu() {
    const bool locked = isLocked();
    const bool running = isProgramRunning();
    m_restoreAdminAction->setEnabled(!locked && !running);
    m_exitAction->setEnabled(!locked && !running);
    m_returnToLockAction->setEnabled(!running);
    if (running && m_trayMenu->isVisible())
        m_trayMenu->close();
}

AdminScreen* ApplicationController::adminScreen() const {
    // A closed admin screen is unloaded even before its deferred delete runs: the next show loads a new one.
    return m_admin && m_admin->isVisible() ? m_admin.data() : nullptr;
}

void ApplicationController::load() {
    // Restarted by the guard after the shell before this one died: the log says so whatever the logging
    // setting, as a dying lock is what an administrator must hear of even when routine events go unrecorded.
    if (const QString cause = guardlink::restartCause(); !cause.isEmpty())
        eventLog(m_services).write(EventCode::ShellRestarted, cause);
    addTrayIcon();
    if (m_services.platform)
        m_services.platform->createAssociation(AutoLoadFileType::extension(), AutoLoadFileType::className(),
                                               QStringLiteral("C:\\Windows\\notepad.exe %1"),
                                               AutoLoadFileType::description(), programIconFile(), 0);
    showLockScreen();
}

QString ApplicationController::programIconFile() const {
    // A Wardenhouse picture shipped in the data folder stands for the program; otherwise the tray's icon is
    // written to the user's cache once, so .whd files still get the program's icon.
    QString program = m_services.dataFolder + QStringLiteral("Wardenhouse.exe");
    if (!fileTypeIconPicture(program).isEmpty())
        return program;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Wardenhouse");
    QString picture = folder + QStringLiteral("/Wardenhouse.png");
    if (QFileInfo::exists(picture))
        return picture;
    if (QDir().mkpath(folder) && programIcon().pixmap(48, 48).save(picture, "PNG"))
        return picture;
    qCWarning(lcShell) << "cannot write the program icon" << picture;
    return program;
}

QIcon ApplicationController::programIcon() const {
    return style()->standardIcon(QStyle::SP_ComputerIcon);
}

void ApplicationController::addTrayIcon() {
    // A bare X server has no notification area: the program runs without the icon.
    if (!QSystemTrayIcon::isSystemTrayAvailable())
        return;
    m_tray = new QSystemTrayIcon(programIcon(), this);
    m_tray->setObjectName(QStringLiteral("Picture1"));
    m_tray->setToolTip(QStringLiteral("Wardenhouse 2001"));
    connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Context) {
            // The pop-up menu at the bottom-right corner of the screen.
            const QScreen* s = QGuiApplication::primaryScreen();
            const QRect r = s ? s->availableGeometry() : QRect(0, 0, 640, 480);
            const QSize size = m_trayMenu->sizeHint();
            m_trayMenu->popup(r.bottomRight() - QPoint(size.width(), size.height()));
        } else if (reason == QSystemTrayIcon::DoubleClick) {
            onRestoreAdmin();
        }
    });
    m_tray->show();
}

LockScreen* ApplicationController::loadLockScreen(bool layoutEditing) {
    // Layout editing is admin mode still; a locked screen ends it.
    if (!layoutEditing)
        m_adminTimeout->stop();
    unloadLockScreen();
    m_main = new LockScreen(m_services, *m_session,
                            layoutEditing ? LockScreen::Mode::LayoutEditing : LockScreen::Mode::Locked);
    connect(m_main, &LockScreen::adminUnlocked, this, &ApplicationController::showAdminScreen);
    connect(m_main, &LockScreen::unloaded, this, &ApplicationController::updateTrayMenu);
    connect(&m_main->runner(), &ProgramRunner::runningChanged, this, &ApplicationController::updateTrayMenu);
    if (layoutEditing) {
        auto* editor = new LayoutEditor(m_services, *m_main);
        connect(editor, &LayoutEditor::ended, this, [this] {
            showAdminScreen();
            unloadLockScreen();
        });
    }
    updateTrayMenu();
    m_main->load();
    updateTrayMenu();
    return lockScreen();
}

void ApplicationController::unloadLockScreen() {
    if (m_main)
        m_main->unload();
}

LockScreen* ApplicationController::showLockScreen() {
    if (LockScreen* main = lockScreen(); main && !main->isLayoutEditing()) {
        showInFront(main);
        return main;
    }
    return loadLockScreen(false);
}

LockScreen* ApplicationController::startLayoutEditing() {
    LockScreen* main = loadLockScreen(true);
    closeAdminScreen();
    return main;
}

void ApplicationController::closeAdminScreen() {
    if (!m_admin)
        return;
    m_replacingAdmin = true;
    m_admin->close();
    m_replacingAdmin = false;
}

bool ApplicationController::eventFilter(QObject* watched, QEvent* event) {
    // Without a notification area nothing brings a closed admin screen back: closing it (its close button)
    // returns to lock mode instead of leaving the machine unlocked with no window.
    if (event->type() == QEvent::Close && watched == m_admin && !m_replacingAdmin && !m_tray &&
        event->isAccepted())
        QMetaObject::invokeMethod(this, &ApplicationController::onReturnToLock, Qt::QueuedConnection);
    return QWidget::eventFilter(watched, event);
}

AdminScreen* ApplicationController::showAdminScreen() {
    // Only the admin password (which unloads the lock screen first) or admin mode itself leads here; the
    // admin screen never comes up over a lock or while a program runs.
    if (isLocked() || isProgramRunning()) {
        qCWarning(lcShell) << "the admin screen is not shown while the screen is locked";
        return nullptr;
    }
    updateTrayMenu();
    if (!adminScreen()) {
        m_admin = new AdminScreen(m_services);
        m_admin->installEventFilter(this);
        connect(m_admin, &AdminScreen::passwordChangeRequested, this,
                [this] { handOver(new PasswordChangeDialog(m_services)); });
        connect(m_admin, &AdminScreen::eventLogRequested, this,
                [this] { handOver(new EventLogViewer(m_services)); });
        connect(m_admin, &AdminScreen::autoLoadRequested, this,
                [this] { handOver(new AutoLoadDiskDialog(m_services)); });
        connect(m_admin, &AdminScreen::settingsRequested, this, &ApplicationController::openSettings);
        connect(m_admin, &AdminScreen::layoutEditingRequested, this,
                &ApplicationController::startLayoutEditing);
        connect(m_admin, &AdminScreen::exitRequested, this, &ApplicationController::exitProgram);
        connect(m_admin, &AdminScreen::lockRequested, this, [this] {
            loadLockScreen(false);
            closeAdminScreen();
        });
    }
    showInFront(m_admin);
    m_adminTimeout->start();
    return m_admin;
}

void ApplicationController::handOver(QDialog* window) {
    // However the window closes, the admin screen comes back (once).
    connect(window, &QDialog::finished, this, &ApplicationController::showAdminScreen,
            Qt::SingleShotConnection);
    replaceAdminScreen(window);
}

void ApplicationController::replaceAdminScreen(QWidget* window) {
    showInFront(window);
    closeAdminScreen();
}

void ApplicationController::openSettings() {
    auto* settings = new SettingsDialog(m_services);
    connect(settings, &SettingsDialog::idleCountReset, this, [this] {
        if (LockScreen* main = lockScreen())
            main->idleWatcher()->reset();
    });
    connect(settings, &SettingsDialog::returnToAdmin, this, &ApplicationController::showAdminScreen);
    settings->load();
    replaceAdminScreen(settings);
}

void ApplicationController::exitProgram() {
    if (m_tray)
        m_tray->hide();
    // The guard ends with the program only when told so first.
    guardlink::say("exit");
    QCoreApplication::exit(0);
}

void ApplicationController::onAdminTimeout() {
    if (isLocked() || m_timingOut)
        return;
    qCInfo(lcShell) << "admin mode had no input for" << m_services.conf.AdminTimeout
                    << "minutes: returning to lock mode";
    m_timingOut = true;
    closeAdminWindows();
    continueAdminTimeout(1, 0);
}

void ApplicationController::continueAdminTimeout(int round, int quietRounds) {
    QTimer::singleShot(10, this, [this, round, quietRounds] {
        if (isLocked()) {
            m_timingOut = false;
            return;
        }
        const int quiet = closeAdminWindows() ? 0 : quietRounds + 1;
        if (quiet >= 2) {
            lockAfterAdminTimeout();
            m_timingOut = false;
        } else if (round >= 100) {
            // A window that will not close (the settings dialog while a screen-saver program it started
            // runs) keeps admin mode: the time-out counts again from now.
            qCWarning(lcShell) << "admin mode did not time out: a window would not close";
            m_timingOut = false;
            m_adminTimeout->start();
        } else {
            continueAdminTimeout(round + 1, quiet);
        }
    });
}

bool ApplicationController::closeAdminWindows() {
    bool found = false;
    auto cancel = [&found](QWidget* w) {
        found = true;
        if (auto* dialog = qobject_cast<QDialog*>(w))
            dialog->reject();
        else
            w->close();
        return !w->isVisible();
    };
    // Innermost first: a pop-up menu, then the modal dialog on top, and on down.
    while (QWidget* popup = QApplication::activePopupWidget())
        if (!cancel(popup))
            break;
    while (QWidget* modal = QApplication::activeModalWidget())
        if (!cancel(modal))
            break;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget* w : windows) {
        if (!w->isVisible() || w == this || w == m_admin || qobject_cast<LockScreen*>(w))
            continue;
        if (qobject_cast<QDialog*>(w) || w->windowType() == Qt::Popup)
            cancel(w);
    }
    return found;
}

void ApplicationController::lockAfterAdminTimeout() {
    if (isProgramRunning())
        return;
    // As "Return to Lock Mode": the layout is saved and a new lock screen comes (its load logs the access).
    // A list that cannot be written is told over the lock, where the message cannot hold the lock up.
    const bool saved = m_services.buttons->save();
    LockScreen* main = showLockScreen();
    closeAdminScreen();
    updateTrayMenu();
    if (!saved)
        reportSaveFailure(main, QStringLiteral("The button list"), m_services.buttons->fileName(), m_session);
}

void ApplicationController::onRestoreAdmin() {
    if (isLocked() || isProgramRunning())
        return;
    showAdminScreen();
}

void ApplicationController::onReturnToLock() {
    if (isProgramRunning())
        return;
    saveButtonList(m_services, nullptr);
    showLockScreen();
    // The admin screen left behind goes: nothing of admin mode stays beneath the lock.
    closeAdminScreen();
    updateTrayMenu();
}

void ApplicationController::onExit() {
    if (isLocked() || isProgramRunning())
        return;
    saveButtonList(m_services, nullptr);
    // The program ends at once; the lock screen may still be ignoring close requests.
    guardlink::say("exit");
    QCoreApplication::exit(0);
}

} // namespace wh
