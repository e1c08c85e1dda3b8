#include "shell/ApplicationController.h"

#include "lock/LockSession.h"

#include "config/AppContext.h"
#include "config/ButtonModel.h"
#include "lock/ShellHooks.h"
#include "platform/FileTypeRegistration.h"
#include "platform/Platform.h"
#include "shell/LockScreen.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QSystemTrayIcon>

namespace wh {

namespace {
ApplicationController* g_instance = nullptr;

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

ApplicationController::ApplicationController(AppContext& ctx)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmStartup"));
    g_instance = this;
    m_session = new LockSession(m_ctx.platform, this);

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
}

ApplicationController::~ApplicationController() {
    if (g_instance == this)
        g_instance = nullptr;
    delete m_main;
}

ApplicationController* ApplicationController::instance() {
    return g_instance;
}

LockScreen* ApplicationController::mainScreen() const {
    return m_main.data();
}

void ApplicationController::load() {
    addTrayIcon();
    if (m_ctx.platform)
        m_ctx.platform->createAssociation(QStringLiteral(".whd"), QStringLiteral("Wardenhouse.AutoLoad"),
                                          QStringLiteral("C:\\Windows\\notepad.exe %1"),
                                          QStringLiteral("Wardenhouse Auto-Load Data File"),
                                          programIconFile(), 0);
    showMainScreen();
}

QString ApplicationController::programIconFile() const {
    // A Wardenhouse picture shipped in the data folder stands for the program; otherwise the tray's icon is
    // written to the user's cache once, so .whd files still get the program's icon.
    QString program = m_ctx.AppPath + QStringLiteral("Wardenhouse.exe");
    if (!fileTypeIconPicture(program).isEmpty())
        return program;
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                           QStringLiteral("/Wardenhouse");
    QString picture = folder + QStringLiteral("/Wardenhouse.png");
    if (QFileInfo::exists(picture))
        return picture;
    if (QDir().mkpath(folder) && programIcon().pixmap(48, 48).save(picture, "PNG"))
        return picture;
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

void ApplicationController::unload() {
    if (m_tray)
        m_tray->hide();
}

LockScreen* ApplicationController::showMainScreen() {
    if (m_main && !m_main->isUnloading()) {
        m_main->show();
        m_main->raise();
        m_main->activateWindow();
        return m_main;
    }
    m_main = new LockScreen(m_ctx, *m_session);
    m_main->load();
    return m_main;
}

void ApplicationController::onRestoreAdmin() {
    if (shellHooks().showAdminScreen)
        shellHooks().showAdminScreen();
}

void ApplicationController::onReturnToLock() {
    m_ctx.buttons->save();
    m_ctx.LayoutMode = false;
    showMainScreen();
}

void ApplicationController::onExit() {
    m_ctx.buttons->save();
    // The program ends at once; the lock screen may still be ignoring close requests.
    QCoreApplication::exit(0);
}

} // namespace wh
