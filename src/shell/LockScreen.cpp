#include "shell/LockScreen.h"

#include "config/AdminPassword.h"
#include "config/ButtonModel.h"
#include "config/Clock.h"
#include "config/Services.h"
#include "config/SettingsStore.h"
#include "config/UserList.h"
#include "lock/LockSession.h"
#include "lock/ProgramLauncher.h"
#include "log/EventLog.h"
#include "shell/AdminShortcut.h"
#include "shell/AutoLoadOffer.h"
#include "shell/ClockText.h"
#include "shell/CursorHider.h"
#include "shell/IdleWatcher.h"
#include "shell/LockButtons.h"
#include "shell/LoginPanel.h"
#include "shell/ProgramRunner.h"
#include "shell/SpecialActions.h"
#include "shell/StartupPictureSaver.h"
#include "ui/BackgroundPainter.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

namespace wh {

namespace {
QFont sansSerif(double points, bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

namespace {
// Locked, the screen is out of the window manager's hands (override-redirect): no window manager action
// (show desktop, another desktop, minimise) hides or moves it.
Qt::WindowFlags screenFlags(LockScreen::Mode mode) {
    Qt::WindowFlags flags = Qt::Window | Qt::FramelessWindowHint;
    if (mode == LockScreen::Mode::Locked)
        flags |= Qt::X11BypassWindowManagerHint | Qt::WindowStaysOnTopHint;
    return flags;
}
} // namespace

LockScreen::LockScreen(const Services& ctx, LockSession& session, Mode mode, QWidget* parent)
    : PaintSurface(parent, screenFlags(mode)), m_services(ctx), m_session(session), m_mode(mode),
      m_cursor(std::make_unique<CursorHider>()) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wardenhouse 2001 - Main Screen"));
    setBackColor(Qt::black);
    setAutoRedraw(true);
    setMouseTracking(true);

    // Created first so that it lies beneath every label and button.
    m_backgroundPicture = plainLabel(this);
    m_backgroundPicture->setObjectName(QStringLiteral("pctBackground"));
    m_backgroundPicture->setScaledContents(true);
    m_backgroundPicture->hide();
    m_background = std::make_unique<BackgroundPainter>(*this, *m_backgroundPicture);

    m_titleLabel = plainLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("lblTitle"));
    m_titleLabel->setFont(sansSerif(24, true));
    watchActivity(m_titleLabel);
    watchActivity(m_backgroundPicture);

    m_unlockLabel = plainLabel(QStringLiteral("Unlock"), this);
    m_unlockLabel->setObjectName(QStringLiteral("lblUnlock"));
    m_unlockLabel->setToolTip(QStringLiteral("Unlock this computer"));
    m_unlockLabel->setAutoFillBackground(true);
    m_unlockLabel->adjustSize();
    watchActivity(m_unlockLabel);

    m_clockLabel = plainLabel(this);
    m_clockLabel->setObjectName(QStringLiteral("lblTimeDate"));
    m_clockLabel->setFont(sansSerif(12, true));
    m_clockLabel->setAutoFillBackground(true);

    m_buildNumberLabel = plainLabel(this);
    m_buildNumberLabel->setObjectName(QStringLiteral("lblBuildNumber"));
    m_buildNumberLabel->setFont(sansSerif(12, true));
    {
        QPalette pal = m_buildNumberLabel->palette();
        pal.setColor(QPalette::WindowText, pal.color(QPalette::HighlightedText));
        m_buildNumberLabel->setPalette(pal);
    }
    m_buildNumberLabel->hide();

    m_adminButton = new QPushButton(this);
    m_adminButton->setObjectName(QStringLiteral("cmdAdmin"));
    m_adminButton->setGeometry(twipsRect(0, 0, 132, 132));
    m_adminButton->setFocusPolicy(Qt::NoFocus);
    connect(m_adminButton, &QPushButton::clicked, this, &LockScreen::onUnlockClicked);

    m_adminShortcutList = new QListWidget(this);
    m_adminShortcutList->setObjectName(QStringLiteral("lstAdminButton"));
    m_adminShortcutList->addItems(adminShortcutList());
    m_adminShortcutList->setCurrentRow(-1);
    m_adminShortcutList->hide();

    m_buttons = std::make_unique<LockButtons>(m_services, this, this);
    connect(m_buttons.get(), &LockButtons::clicked, this, &LockScreen::onButtonClicked);

    m_logInPanel = new LoginPanel(m_services, &m_session, this);
    connect(m_logInPanel, &LoginPanel::loggedIn, this, [this] { createButtons(false); });
    connect(m_logInPanel, &LoginPanel::shutDownRequested, this,
            [this] { runSpecialPath(QStringLiteral("&ShutDown")); });
    for (QWidget* w : m_logInPanel->inputs())
        w->installEventFilter(this);

    m_idle = new IdleWatcher(*m_services.settings, m_services.clock, this);
    // Typing in Floppy Explorer or a prompt over the lock is someone at the computer as much as a key on the
    // lock screen itself; the lock screen's own input follows its rules below.
    m_idle->watchInputOutside(this);
    connect(m_idle, &IdleWatcher::saverDue, this, &LockScreen::runScreenSaver);
    connect(m_idle, &IdleWatcher::minuteChanged, this, &LockScreen::updateClock);
    m_runner = new ProgramRunner(*this);
    m_actions = new SpecialActions(*this);
    connect(m_actions, &SpecialActions::adminUnlocked, this, [this] {
        // Unloading first: the admin screen never comes while a lock screen is up.
        unload();
        emit adminUnlocked();
    });

    // A monitor added, removed or resized: one change sends several signals, laid out once.
    m_screensChanged = new QTimer(this);
    m_screensChanged->setSingleShot(true);
    m_screensChanged->setInterval(20);
    connect(m_screensChanged, &QTimer::timeout, this, &LockScreen::followScreens);
    auto* gui = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (gui) {
        connect(gui, &QGuiApplication::screenAdded, this, [this](QScreen* screen) {
            watchScreen(screen);
            m_screensChanged->start();
        });
        connect(gui, &QGuiApplication::screenRemoved, m_screensChanged, qOverload<>(&QTimer::start));
        connect(gui, &QGuiApplication::primaryScreenChanged, m_screensChanged, qOverload<>(&QTimer::start));
        for (QScreen* screen : QGuiApplication::screens())
            watchScreen(screen);
    }
}

void LockScreen::watchScreen(QScreen* screen) {
    connect(screen, &QScreen::geometryChanged, m_screensChanged, qOverload<>(&QTimer::start));
}

QRect LockScreen::layoutArea() const {
    const QRect whole = rect();
    const QScreen* primary = QGuiApplication::primaryScreen();
    if (!primary || !isWindow())
        return whole;
    // The window's top-left corner is at the virtual screen's origin, where X puts the root window's.
    const QRect area = primary->geometry().translated(-geometry().topLeft()).intersected(whole);
    return area.isEmpty() ? whole : area;
}

double LockScreen::widthTwips() const {
    return layoutArea().width() * twipsPerPixel();
}

double LockScreen::heightTwips() const {
    return layoutArea().height() * twipsPerPixel();
}

void LockScreen::placePanel() {
    // The log-in panel in the middle of the screen (its size is at least its drawn 2412 x 2172 twips, larger
    // where this computer's font needs it).
    const QRect area = layoutArea();
    m_logInPanel->move(area.x() + twipsToPixels(widthTwips() / 2) - m_logInPanel->width() / 2,
                       area.y() + twipsToPixels(heightTwips() / 2) - m_logInPanel->height() / 2);
    // Just beyond the window's right edge (off every monitor); it stays visible and enabled so that its
    // access key works.
    m_adminButton->move(twipsToPixels(scaleWidth() + 100), m_adminButton->y());
}

void LockScreen::placeCorners() {
    // "Unlock" at the bottom right, the clock at the bottom left.
    const QRect area = layoutArea();
    const double W = widthTwips();
    const double H = heightTwips();
    m_unlockLabel->adjustSize();
    m_unlockLabel->move(area.x() + twipsToPixels(W - pixelsToTwips(m_unlockLabel->width())),
                        area.y() + twipsToPixels(H - pixelsToTwips(m_unlockLabel->height())));
    m_clockLabel->adjustSize();
    m_clockLabel->move(area.x(), area.y() + twipsToPixels(H - pixelsToTwips(m_clockLabel->height())));
}

void LockScreen::followScreens() {
    if (!m_following || m_unloading)
        return;
    // Locked, the lock's platform keeps the window over the whole virtual screen (the X root window, which
    // may be larger than the monitors together); in layout editing the window follows the monitors here.
    if (isLayoutEditing())
        setGeometry(lockScreenGeometry());
    placePanel();
    placeCorners();
    applyTitle();
    m_buttons->setOrigin(layoutArea().topLeft());
}

void LockScreen::resizeEvent(QResizeEvent* event) {
    PaintSurface::resizeEvent(event);
    if (!m_following || m_unloading)
        return;
    followScreens();
    // The background covers the whole window again: the gradient's rows and the stretched picture follow
    // its height and width.
    paintBackground();
}

void LockScreen::watchActivity(QWidget* w) {
    w->setMouseTracking(true);
    w->installEventFilter(this);
}

LockScreen::~LockScreen() {
    // Helpers that watch this screen's events (layout editing) go first, while this is still a whole lock
    // screen: the widgets destroyed after this body send events to them, and the helpers look at the
    // screen they watch.
    const QObjectList helpers = children();
    for (QObject* child : helpers)
        if (!child->isWidgetType())
            delete child;
}

void LockScreen::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    Settings& settings = *m_services.settings;

    settings.writeDefaults(); // 1

    setGeometry(lockScreenGeometry()); // 2
    show();                            // 3
    activateWindow();
    m_buttons->setOrigin(layoutArea().topLeft());

    placePanel(); // 4, 5
    m_adminButton->show();

    // 6: the admin shortcut. An index outside the list selects nothing.
    if (auto index = settings.adminShortcutIndex();
        index && *index >= 0 && *index < m_adminShortcutList->count())
        m_adminShortcutList->setCurrentRow(*index);
    {
        const QListWidgetItem* item = m_adminShortcutList->currentItem();
        m_adminButton->setText(adminShortcutCaption(item && item->isSelected() ? item->text() : QString()));
    }

    // 7
    m_backgroundPicture->hide();
    m_unlockLabel->hide();
    m_titleLabel->hide();
    m_clockLabel->hide();

    placeCorners(); // 8, 9

    applyTitle(); // 10

    if (!isLayoutEditing()) // 11
        m_session.lock(this);

    // 12: shown only while the screen is being built.
    m_buildNumberLabel->setText(QStringLiteral("Build ") + QString::number(WH_VERSION_REVISION));
    m_buildNumberLabel->adjustSize();
    m_buildNumberLabel->move(layoutArea().topLeft());
    m_buildNumberLabel->show();
    m_buildNumberLabel->raise();

    m_cursor->hide(); // 13

    m_unlockLabel->show(); // 14
    m_titleLabel->show();
    m_clockLabel->show();

    updateClock(); // 15

    m_backgroundPicture->hide(); // 16
    m_backgroundPicture->setScaledContents(true);

    if (!isLayoutEditing()) // 17
        eventLog(m_services).record(EventCode::Accessed);

    m_background->loadPicture(m_services.settings->picturePath()); // 18

    paintBackground(); // 19
    // From here on a change of the monitors lays the screen out again.
    m_following = true;

    // 20: the button font is read from the settings whenever a button is made.

    m_cursor->show(); // 21

    if (!isLayoutEditing()) // 22
        offerAutoLoadFile(*this);
    if (m_unloading)
        return;

    m_idle->start(); // 23

    // 24: users exist when users.lst opens and its count is not 0.
    const std::optional<int> userCount = readUserCount(m_services);
    const bool usersExist = userCount && *userCount != 0;
    // 25
    if (usersExist && settings.usersEnabled().value_or(false) && !isLayoutEditing()) {
        m_logInPanel->showPanel();
    } else {
        createButtons();
    }

    // 26: a run that ended without an admin log-in or a confirmed shutdown.
    if (!isLayoutEditing()) {
        if (settings.currentlyRunning())
            MessageBox::show(this,
                             QStringLiteral("The computer was shut down incorrectly.\n"
                                            "Be sure to shut down correctly next time!"),
                             QStringLiteral("Wardenhouse"), MessageBox::Icon::Information,
                             MessageBox::Buttons::Ok, &m_session);
        settings.setCurrentlyRunning(true);
    }

    m_buildNumberLabel->hide(); // 27

    // The next start shows this screen at once, from a picture taken once it has been drawn.
    if (!isLayoutEditing())
        startuppicture::saveLater(*this);
}

void LockScreen::unload() {
    if (m_unloading)
        return;
    m_unloading = true;
    m_idle->finish();
    m_cursor->showAll();
    close();
    emit unloaded();
    deleteLater();
}

void LockScreen::closeEvent(QCloseEvent* event) {
    // The lock screen ignores close requests; only its own unload closes it.
    if (!m_unloading)
        event->ignore();
}

bool LockScreen::isAdminShortcut(const QKeyEvent& event) const {
    return isAccessKeyPress(*m_adminButton, event);
}

bool LockScreen::event(QEvent* event) {
    if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseMove)
        m_idle->reset();
    // The admin access key wins over a button caption that happens to carry the same one ("&Admin
    // (Default)" and "&A" both take Alt+A): the unlock key must always unlock.
    if (event->type() == QEvent::ShortcutOverride && isAdminShortcut(*static_cast<QKeyEvent*>(event))) {
        event->accept();
        return true;
    }
    return PaintSurface::event(event);
}

void LockScreen::keyPressEvent(QKeyEvent* event) {
    if (isAdminShortcut(*event)) {
        m_adminButton->animateClick();
        return;
    }
    PaintSurface::keyPressEvent(event);
}

void LockScreen::applyTitle() {
    const Settings& settings = *m_services.settings;
    m_titleLabel->setFont(storedTitleFont(settings, m_titleLabel->font()));
    m_titleLabel->setText(settings.titleCaption());
    if (auto v = settings.titleColor()) {
        QPalette pal = m_titleLabel->palette();
        pal.setColor(QPalette::WindowText, colorFromStored(*v));
        m_titleLabel->setPalette(pal);
    }
    m_titleLabel->adjustSize();
    const QPoint origin = layoutArea().topLeft();
    m_titleLabel->move(origin.x() + twipsToPixels((widthTwips() - pixelsToTwips(m_titleLabel->width())) / 2),
                       origin.y() + twipsToPixels(50));
}

void LockScreen::paintBackground() {
    m_background->paint(*m_services.settings);
}

void LockScreen::createButtons(bool withToolTips) {
    m_buttons->create(static_cast<int>(std::lround(widthTwips())),
                      static_cast<int>(std::lround(heightTwips())), withToolTips);
}

QList<QPushButton*>& LockScreen::buttons() {
    return m_buttons->list();
}

void LockScreen::updateClock() {
    const QDateTime now = m_idle->now();
    m_idle->setShownMinute(now);
    m_clockLabel->setText(clockCaption(now.time()));
    m_clockLabel->setToolTip(clockToolTip(now.date()));
    m_clockLabel->adjustSize();
}

void LockScreen::onIdleTick() {
    m_idle->tick();
}

QTimer* LockScreen::idleTimer() const {
    return m_idle->timer();
}

void LockScreen::runScreenSaver(const QString& saver) {
    m_runner->runScreenSaver(saver);
}

ProgramLauncher* LockScreen::launcher() const {
    return m_runner->launcher();
}

bool LockScreen::eventFilter(QObject* watched, QEvent* event) {
    // Activity: a key pressed anywhere on the lock screen, the mouse moving over the window, its labels,
    // its picture or its buttons (not over the log-in panel).
    if (event->type() == QEvent::KeyPress) {
        m_idle->reset();
        // The unlock key works from every control, also from the log-in boxes, which would otherwise
        // take Alt and a letter as typed text.
        if (isAdminShortcut(*static_cast<QKeyEvent*>(event))) {
            m_adminButton->animateClick();
            return true;
        }
    } else if (event->type() == QEvent::MouseMove && !m_logInPanel->inputs().contains(watched))
        m_idle->reset();
    if (watched == m_unlockLabel && event->type() == QEvent::MouseButtonRelease) {
        auto* me = static_cast<QMouseEvent*>(event);
        if (me->button() == Qt::LeftButton && m_unlockLabel->rect().contains(me->position().toPoint()))
            onUnlockClicked();
    }
    return PaintSurface::eventFilter(watched, event);
}

void LockScreen::onUnlockClicked() {
    if (isLayoutEditing())
        return;
    runSpecialPath(QStringLiteral("&Admin"));
}

void LockScreen::onButtonClicked(int index) {
    if (isLayoutEditing() || index <= 0 || index >= buttons().size())
        return;
    const QString caption = buttons()[index]->text();
    eventLog(m_services).record(EventCode::ProgramRun, caption);
    if (caption == QLatin1String("&Admin (Default)")) {
        runSpecialPath(QStringLiteral("&Admin"));
        return;
    }
    const QString path =
        m_services.buttons->contains(index - 1) ? m_services.buttons->at(index - 1).Path : QString();
    if (path.startsWith(QLatin1Char('&'))) {
        runSpecialPath(path);
        return;
    }
    if (path.isEmpty())
        return;
    // Program buttons: the buttons the list file counts wait while the program runs, which starts in its own
    // folder.
    const int count = m_buttons->countOnFile();
    m_buttons->setEnabled(count, false);
    m_runner->run(path, QDir::cleanPath(programFolder(path, m_services.dataFolder)),
                  [this, count] { m_buttons->setEnabled(count, true); });
}

void LockScreen::runSpecialPath(const QString& path) {
    m_actions->run(path);
}

} // namespace wh
