#include "shell/LockScreen.h"

#include "autoload/AutoLoadInstaller.h"
#include "config/AdminPassword.h"
#include "config/AppContext.h"
#include "config/ButtonModel.h"
#include "config/Clock.h"
#include "config/ScreenSaverList.h"
#include "config/SettingsStore.h"
#include "config/SpecialPaths.h"
#include "config/UserList.h"
#include "lock/BlankSaver.h"
#include "lock/LockSession.h"
#include "lock/ProgramLauncher.h"
#include "lock/ShellHooks.h"
#include "log/EventLog.h"
#include "platform/Platform.h"
#include "shell/IdleWatcher.h"
#include "shell/LoginPanel.h"
#include "ui/AdminPasswordPrompt.h"
#include "ui/BackgroundPainter.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

#include <utility>

#include <limits>

namespace wh {

QString adminShortcutCaption(const QString& text) {
    if (text.size() == 5)
        return QLatin1Char('&') + text.right(1);
    if (text.startsWith(QLatin1String("Alt+Space")))
        return QStringLiteral("& ");
    // "Alt+Shift+1 (!)": the shifted character in parentheses is the 14th.
    return QLatin1Char('&') + text.mid(13, 1);
}

namespace {
QFont sansSerif(double points, bool bold) {
    QFont f(QStringLiteral("MS Sans Serif"));
    f.setPointSizeF(points);
    f.setBold(bold);
    return f;
}

} // namespace

LockScreen::LockScreen(AppContext& ctx, LockSession& session, Mode mode, QWidget* parent)
    : PaintSurface(parent, Qt::Window | Qt::FramelessWindowHint), m_ctx(ctx), m_session(session),
      m_mode(mode) {
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Wardenhouse 2001 - Main Screen"));
    setBackColor(Qt::black);
    setAutoRedraw(true);
    setMouseTracking(true);

    // Created first so that it lies beneath every label and button.
    m_backgroundPicture = new QLabel(this);
    m_backgroundPicture->setObjectName(QStringLiteral("pctBackground"));
    m_backgroundPicture->setScaledContents(true);
    m_backgroundPicture->hide();
    m_background = std::make_unique<BackgroundPainter>(*this, *m_backgroundPicture);

    m_titleLabel = new QLabel(this);
    m_titleLabel->setObjectName(QStringLiteral("lblTitle"));
    m_titleLabel->setFont(sansSerif(24, true));
    watchActivity(m_titleLabel);
    watchActivity(m_backgroundPicture);

    m_unlockLabel = new QLabel(QStringLiteral("Unlock"), this);
    m_unlockLabel->setObjectName(QStringLiteral("lblUnlock"));
    m_unlockLabel->setToolTip(QStringLiteral("Unlock this computer"));
    m_unlockLabel->setAutoFillBackground(true);
    m_unlockLabel->adjustSize();
    watchActivity(m_unlockLabel);

    m_clockLabel = new QLabel(this);
    m_clockLabel->setObjectName(QStringLiteral("lblTimeDate"));
    m_clockLabel->setFont(sansSerif(12, true));
    m_clockLabel->setAutoFillBackground(true);

    m_buildNumberLabel = new QLabel(this);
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

    auto* template0 = new QPushButton(this);
    template0->setObjectName(QStringLiteral("cmdButton_0"));
    template0->hide();
    m_buttons.append(template0);

    m_logInPanel = new LoginPanel(m_ctx, this);
    connect(m_logInPanel, &LoginPanel::loggedIn, this, [this] { createButtons(false); });
    connect(m_logInPanel, &LoginPanel::shutDownRequested, this,
            [this] { runSpecialPath(QStringLiteral("&ShutDown")); });
    for (QWidget* w : m_logInPanel->inputs())
        w->installEventFilter(this);

    m_idle = new IdleWatcher(*m_ctx.settings, m_ctx.clock, this);
    connect(m_idle, &IdleWatcher::saverDue, this, &LockScreen::runScreenSaver);
    connect(m_idle, &IdleWatcher::minuteChanged, this, &LockScreen::updateClock);
    m_launcher = new ProgramLauncher(m_ctx.platform, this);
    connect(m_launcher, &ProgramLauncher::finished, this, &LockScreen::onProgramFinished);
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
    while (m_cursorHidden > 0)
        showCursor();
}

void LockScreen::load() {
    if (m_loaded)
        return;
    m_loaded = true;
    Settings& settings = *m_ctx.settings;

    settings.writeDefaults(); // 1

    setGeometry(lockScreenGeometry()); // 2
    show();                            // 3
    activateWindow();
    const double W = widthTwips();
    const double H = heightTwips();

    // 4: the log-in panel in the middle of the screen.
    m_logInPanel->move(twipsToPixels((W - 2412) / 2), twipsToPixels((H - 2172) / 2));

    // 5: just beyond the right edge; it stays visible and enabled so that its access key works.
    m_adminButton->move(twipsToPixels(W + 100), m_adminButton->y());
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

    // 8: "Unlock" at the bottom right, 9: the clock at the bottom left.
    m_unlockLabel->adjustSize();
    m_unlockLabel->move(twipsToPixels(W - pixelsToTwips(m_unlockLabel->width())),
                        twipsToPixels(H - pixelsToTwips(m_unlockLabel->height())));
    m_clockLabel->adjustSize();
    m_clockLabel->move(0, twipsToPixels(H - pixelsToTwips(m_clockLabel->height())));

    applyTitle(); // 10

    if (!isLayoutEditing()) // 11
        m_session.lock(this);

    // 12: shown only while the screen is being built.
    m_buildNumberLabel->setText(QStringLiteral("Build ") + QString::number(WH_VERSION_REVISION));
    m_buildNumberLabel->adjustSize();
    m_buildNumberLabel->move(0, 0);
    m_buildNumberLabel->show();
    m_buildNumberLabel->raise();

    hideCursor(); // 13

    m_unlockLabel->show(); // 14
    m_titleLabel->show();
    m_clockLabel->show();

    updateClock(); // 15

    m_backgroundPicture->hide(); // 16
    m_backgroundPicture->setScaledContents(true);

    if (!isLayoutEditing()) // 17
        eventLog(m_ctx).record(EventCode::Accessed);

    m_background->loadPicture(m_ctx.settings->picturePath()); // 18

    paintBackground(); // 19

    // 20: the button font is read from the settings whenever a button is made.

    showCursor(); // 21

    if (!isLayoutEditing() && shellHooks().installAutoLoadFile) // 22
        shellHooks().installAutoLoadFile(*this);
    if (m_unloading)
        return;

    m_idle->start(); // 23

    // 24: users exist when users.lst opens and its count is not 0.
    const std::optional<int> userCount = readUserCount(m_ctx);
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
                             QStringLiteral("Wardenhouse"), MessageBox::Icon::Information);
        settings.setCurrentlyRunning(true);
    }

    m_buildNumberLabel->hide(); // 27
}

void LockScreen::unload() {
    if (m_unloading)
        return;
    m_unloading = true;
    m_idle->finish();
    while (m_cursorHidden > 0)
        showCursor();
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
    const QKeySequence mnemonic = QKeySequence::mnemonic(m_adminButton->text());
    if (mnemonic.isEmpty() || !m_adminButton->isVisible() || !m_adminButton->isEnabled())
        return false;
    const QString key = m_adminButton->text().mid(1, 1);
    Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // The shifted characters ("Alt+Shift+1 (!)") arrive with Shift held; letters must come without it.
    if (!key.at(0).isLetter())
        mods &= ~Qt::ShiftModifier;
    return mods == Qt::AltModifier && event.key() == mnemonic[0].key();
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
    const Settings& settings = *m_ctx.settings;
    m_titleLabel->setFont(storedTitleFont(settings, m_titleLabel->font()));
    m_titleLabel->setText(settings.titleCaption());
    if (auto v = settings.titleColor()) {
        QPalette pal = m_titleLabel->palette();
        pal.setColor(QPalette::WindowText, colorFromStored(*v));
        m_titleLabel->setPalette(pal);
    }
    m_titleLabel->adjustSize();
    m_titleLabel->move(twipsToPixels((widthTwips() - pixelsToTwips(m_titleLabel->width())) / 2),
                       twipsToPixels(50));
}

void LockScreen::paintBackground() {
    m_background->paint(*m_ctx.settings);
}

QPushButton* LockScreen::newButton() {
    // The new element takes the number one above the highest existing one.
    const int index = static_cast<int>(m_buttons.size());
    auto* b = new QPushButton(this);
    b->setObjectName(QStringLiteral("cmdButton_%1").arg(index));
    b->setFocusPolicy(Qt::TabFocus);
    watchActivity(b);
    m_buttons.append(b);
    connect(b, &QPushButton::clicked, this, [this, index] { onButtonClicked(index); });
    return b;
}

void LockScreen::createButtons(bool withToolTips) {
    ButtonModel& model = *m_ctx.buttons;
    model.load(static_cast<int>(std::lround(widthTwips())), static_cast<int>(std::lround(heightTwips())));
    if (model.count() == 0) {
        QPushButton* b = newButton();
        b->setText(QStringLiteral("&Admin (Default)"));
        if (withToolTips)
            b->setToolTip(QStringLiteral("&Admin (Default)"));
        b->setFont(buttonFontOf(m_ctx.settings->buttonFont()));
        b->setGeometry(twipsRect(0, 0, 2200, 400));
        b->show();
        return;
    }
    // On-screen button i (from 1) shows record i - 1.
    for (const ButtonRecord& rec : model.records()) {
        QPushButton* b = newButton();
        b->setText(rec.Caption);
        if (withToolTips)
            b->setToolTip(rec.Caption);
        b->setFont(buttonFontOf(m_ctx.settings->buttonFont()));
        b->setGeometry(twipsRect(rec.Left, rec.Top, rec.Width, rec.Height));
        b->show();
    }
}

void LockScreen::updateClock() {
    const QDateTime now = m_idle->now();
    m_idle->setShownMinute(now);
    const int hour = now.time().hour();
    QString hourText;
    QString suffix;
    if (hour == 0) {
        hourText = QStringLiteral("12");
        suffix = QStringLiteral(" AM");
    } else if (hour < 12) {
        hourText = QString::number(hour);
        suffix = QStringLiteral(" AM");
    } else if (hour == 12) {
        hourText = QStringLiteral("12");
        suffix = QStringLiteral(" PM");
    } else {
        hourText = QString::number(hour - 12);
        suffix = QStringLiteral(" PM");
    }
    m_clockLabel->setText(hourText + QLatin1Char(':') +
                          QStringLiteral("%1").arg(now.time().minute(), 2, 10, QLatin1Char('0')) + suffix);
    m_clockLabel->setToolTip(QLocale(QLocale::English, QLocale::UnitedStates)
                                 .toString(now.date(), QStringLiteral("dddd, MMMM dd, yyyy")));
    m_clockLabel->adjustSize();
}

void LockScreen::onIdleTick() {
    m_idle->tick();
}

QTimer* LockScreen::idleTimer() const {
    return m_idle->timer();
}

void LockScreen::runScreenSaver(const QString& saver) {
    // No tick while the saver runs: it is one tick, however long it lasts.
    const bool timerWasActive = m_idle->isActive();
    m_idle->stop();
    eventLog(m_ctx).record(EventCode::ScreenSaverStarted);
    const auto saverEnded = [this, timerWasActive] {
        eventLog(m_ctx).record(EventCode::ScreenSaverExited);
        m_idle->reset();
        if (timerWasActive && !m_unloading)
            m_idle->start();
    };
    if (saver == QLatin1String("Blank Screen")) {
        auto* blank = new BlankSaver(this);
        blank->setAttribute(Qt::WA_DeleteOnClose);
        connect(blank, &QDialog::finished, this, saverEnded);
        // On top of the lock, with the grabs, until it closes (a closed saver leaves the stack as it goes).
        connect(blank, &QDialog::finished, this, [this, blank] { m_session.popWindow(blank); });
        m_session.pushWindow(blank);
        blank->start();
        return;
    }
    // Only a saver the saver folders hold runs: the stored value is never a command line of its own.
    const SaverFolders folders = SaverFolders::from(m_ctx.conf, m_ctx.AppPath);
    if (!screenSaverEntries(folders).contains(saver)) {
        saverEnded();
        return;
    }
    runProgram(screenSaverCommand(saver, folders) + QStringLiteral(" /s"), QDir::currentPath(), saverEnded);
}

void LockScreen::runProgram(const QString& commandLine, const QString& workingFolder,
                            std::function<void()> afterwards) {
    // A disabled window drops the keys and clicks that reach it; none is delivered after the run.
    m_programTimerWasActive = m_idle->isActive();
    m_idle->stop();
    setEnabled(false);
    m_afterProgram = std::move(afterwards);
    m_launcher->start(commandLine, workingFolder);
}

void LockScreen::onProgramFinished() {
    std::function<void()> afterwards = std::exchange(m_afterProgram, {});
    if (!m_unloading) {
        setEnabled(true);
        if (m_programTimerWasActive)
            m_idle->start();
    }
    if (afterwards)
        afterwards();
}

int LockScreen::buttonCountOnFile() const {
    // The count the file holds right now, the list in memory when the file cannot be read.
    return readButtonFileCount(m_ctx.buttons->fileName()).value_or(m_ctx.buttons->count());
}

void LockScreen::setButtonsEnabled(int count, bool on) {
    for (int i = 1; i <= count && i < m_buttons.size(); ++i)
        m_buttons[i]->setEnabled(on);
}

void LockScreen::hideCursor() {
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    ++m_cursorHidden;
}

void LockScreen::showCursor() {
    if (m_cursorHidden <= 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --m_cursorHidden;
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
    if (isLayoutEditing() || index <= 0 || index >= m_buttons.size())
        return;
    const QString caption = m_buttons[index]->text();
    eventLog(m_ctx).record(EventCode::ProgramRun, caption);
    if (caption == QLatin1String("&Admin (Default)")) {
        runSpecialPath(QStringLiteral("&Admin"));
        return;
    }
    const QString path = m_ctx.buttons->contains(index - 1) ? m_ctx.buttons->at(index - 1).Path : QString();
    if (path.startsWith(QLatin1Char('&'))) {
        runSpecialPath(path);
        return;
    }
    if (path.isEmpty())
        return;
    // Program buttons: the buttons the list file counts wait while the program runs, which starts in its own
    // folder.
    const int count = buttonCountOnFile();
    setButtonsEnabled(count, false);
    runProgram(path, QDir::cleanPath(programFolder(path, m_ctx.AppPath)),
               [this, count] { setButtonsEnabled(count, true); });
}

void LockScreen::runSpecialPath(const QString& path) {
    const std::optional<SpecialAction> action = specialAction(path);
    if (!action)
        return;
    switch (*action) {
    case SpecialAction::AdminLogIn:
        runAdminLogIn();
        break;
    case SpecialAction::MsDos:
        runMsDos();
        break;
    case SpecialAction::LogOut:
        logOut();
        break;
    case SpecialAction::Explore:
        runExplorer();
        break;
    case SpecialAction::ShutDown:
    case SpecialAction::Restart: {
        const bool shutdown = *action == SpecialAction::ShutDown;
        eventLog(m_ctx).record(shutdown ? EventCode::ShutdownRequested : EventCode::RestartRequested);
        if (askPrompt(this, shutdown ? DialogUse::ShutDown : DialogUse::Restart).accepted()) {
            eventLog(m_ctx).record(shutdown ? EventCode::ShutdownCompleted : EventCode::RestartCompleted);
            m_ctx.settings->setCurrentlyRunning(false);
            m_session.unlock();
            m_ctx.platform->exitWindows(shutdown ? PowerAction::Shutdown : PowerAction::Restart);
        }
        break;
    }
    }
}

void LockScreen::runAdminLogIn() {
    eventLog(m_ctx).record(EventCode::AdminLoginAttempted);
    const std::optional<AdminPasswordCheck> check =
        askAdminPassword(m_ctx, this, CancelledPrompt::CheckedAsFalse);
    if (!check)
        return;
    if (check->definable)
        eventLog(m_ctx).record(EventCode::AdminLogin);
    if (check->root)
        eventLog(m_ctx).record(EventCode::RootLogin);
    m_ctx.settings->setCurrentlyRunning(false);
    m_session.unlock();
    emit adminUnlocked();
    unload();
}

void LockScreen::runMsDos() {
    QPointer<LockScreen> guard(this);
    eventLog(m_ctx).record(EventCode::DosModeEntered);
    const bool confirmed = askPrompt(this, DialogUse::MsDos).accepted();
    if (!guard || !confirmed)
        return;
    QString command = m_ctx.conf.CommandShell.trimmed();
    // The default terminal, else the one every X installation has.
    if (command.isEmpty() || (command == QLatin1String("x-terminal-emulator") &&
                              QStandardPaths::findExecutable(command).isEmpty()))
        command = QStringLiteral("xterm");
    runProgram(command, QDir::currentPath());
}

void LockScreen::runExplorer() {
    QPointer<LockScreen> guard(this);
    eventLog(m_ctx).record(EventCode::FloppyExplorerOpened);
    const int count = buttonCountOnFile();
    setButtonsEnabled(count, false);
    if (shellHooks().showFloppyExplorer)
        shellHooks().showFloppyExplorer(*this);
    if (!guard)
        return;
    setButtonsEnabled(count, true);
}

void LockScreen::removeButtons() {
    while (m_buttons.size() > 1) {
        QPushButton* b = m_buttons.takeLast();
        b->hide();
        // The clicked button may be the log-out button itself, still in its click handler.
        b->deleteLater();
    }
}

void LockScreen::logOut() {
    eventLog(m_ctx).record(EventCode::LoggedOut);
    removeButtons();
    m_logInPanel->showPanel();
}

bool installAutoLoadFile(LockScreen& mainScreen) {
    return installAutoLoadFile(mainScreen.context(), &mainScreen, [&mainScreen] {
        mainScreen.paintBackground();
        mainScreen.applyTitle();
    });
}

} // namespace wh
