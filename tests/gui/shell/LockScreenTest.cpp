// The lock screen's windows: the prompt dialog, the main screen's load and its buttons, the admin shortcut,
// the background painter, the start-up form; the button actions and special actions, the idle timer, the
// clock and the screen savers, the user log-in; how command lines become programs.

#include "shell/LockScreen.h"
#include "admin/AdminScreen.h"
#include "autoload/AutoLoadFile.h"
#include "config/ButtonModel.h"
#include "config/PasswordScrambler.h"
#include "config/SettingsStore.h"
#include "explorer/FloppyExplorer.h"
#include "lock/BlankSaver.h"
#include "lock/LockSession.h"
#include "lock/ProgramLauncher.h"
#include "log/EventLog.h"
#include "platform/x11/CommandLine.h"
#include "shell/AdminShortcut.h"
#include "shell/ApplicationController.h"
#include "shell/IdleWatcher.h"
#include "shell/LoginPanel.h"
#include "shell/StartupPictureSaver.h"
#include "ui/CaptionFit.h"
#include "ui/Gradient.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"
#include "../PlainTextCheck.h"

#include <cstring>

#include <QAction>
#include <QApplication>
#include <QCursor>
#include <QDataStream>
#include <QDir>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace wh;

namespace {

// Runs fn on the next modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> fn, int attempts = 200) {
    // Polls every 5 ms, up to 200 more times, for an active modal widget, and then runs fn on it
    // once. It must be armed before the call that opens the modal, since that call blocks in its
    // own event loop. If nothing appears, fn never runs, which is why the callers check a flag set
    // inside fn.
    QTimer::singleShot(5, [fn = std::move(fn), attempts]() mutable {
        if (QWidget* w = QApplication::activeModalWidget())
            fn(w);
        else if (attempts > 0)
            whenModal(std::move(fn), attempts - 1);
    });
}

// Reads usage.log in the temporary folder and turns each entry into "code text". A missing or
// unreadable log gives an empty list.
QStringList loggedCodes(const test::TempContext& t) {
    QStringList codes;
    if (auto entries = readLog(t.path(QStringLiteral("usage.log"))))
        for (const LogEntry& e : *entries)
            codes << e.code + QLatin1Char(' ') + e.text;
    return codes;
}

QStringList strings(std::initializer_list<const char*> list) {
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// Creates the folders, writes a shell script and sets only the owner execute bit.
void makeExecutable(const QString& file) {
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
    f.close();
    f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
}

// The synthetic move goes straight to the widget, so the real cursor position does not change.
// saverProgramEndedByInput relies on this to tell a still pointer from a moved one.
void sendMouseMove(QWidget* w, QPoint pos) {
    QMouseEvent move(QEvent::MouseMove, pos, w->mapToGlobal(pos), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

// Gives the expected caption for each of the 69 shortcut indices. Indices 0 to 25 are A to Z, 26
// to 46 are the 21 unshifted marks, 47 is a space, and 48 to 68 are the 21 shifted marks, each
// after an '&'. For example, 49 is shifted.at(1), giving "&!", and 55 is shifted.at(7), giving
// "&&".
QString Expected69(int i) {
    static const QString unshifted = QStringLiteral("`1234567890-=\\[];',./");
    static const QString shifted = QStringLiteral("~!@#$%^&*()_+|{}:\"<>?");
    if (i < 26)
        return QLatin1Char('&') + QChar(u'A' + i);
    if (i < 47)
        return QLatin1Char('&') + unshifted.at(i - 26);
    if (i == 47)
        return QStringLiteral("& ");
    return QLatin1Char('&') + shifted.at(i - 48);
}

} // namespace

class ShellTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;
    // A fresh context and session are built in init() and deleted in cleanup() for every test
    // function.
    LockSession* session = nullptr;
    // A QPointer, so it reads null once the screen has deleted itself, and cleanup's delete then
    // does nothing.
    QPointer<LockScreen> main;

    LockScreen* LoadMain(LockScreen::Mode mode = LockScreen::Mode::Locked) {
        // load() may block inside a modal prompt, such as the auto-load offer, so a test that
        // expects one arms whenModal first.
        main = new LockScreen(t->ctx, *session, mode);
        main->load();
        return main;
    }

    // An auto-load file on drive A:, so that the load offers it.
    void putAutoLoadFile() const {
        // A failed QVERIFY here returns only from this helper, not from the calling test.
        QVERIFY(QDir().mkpath(t->ctx.conf.DriveA));
        QFile f(autoLoadFilePath(t->ctx));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"v02.00.0028\"\r\n");
    }

  private slots:
    // In test mode, message boxes are recorded in MessageBox::shown() as "Title|Text" instead of
    // waiting for a person. Tests that switch it off to see a real box switch it back on.
    void initTestCase() { MessageBox::setTestMode(true); }

    void init() {
        t = new test::TempContext;
        session = new LockSession(&t->platform);
        // Clears messages recorded by the previous test.
        MessageBox::reset();
    }

    void cleanup() {
        // Deleted in reverse order of building: the screen uses the session, and both use the
        // context.
        delete main;
        delete session;
        delete t;
    }

    // --- the prompt dialog -------------------------------------------------------------------------

    void dialogConfigurations_data() {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("input");
        QTest::newRow("admin password") << int(DialogUse::AdminPassword) << "Enter Password"
                                        << "imgAdmin"
                                        << "Enter administrator's password:"
                                        << "&OK"
                                        << "&Cancel" << true;
        QTest::newRow("shut down") << int(DialogUse::ShutDown) << "Confirmation"
                                   << "imgShutdown"
                                   << "Are you sure you want to shut down?"
                                   << "&Yes"
                                   << "&No" << false;
        QTest::newRow("restart") << int(DialogUse::Restart) << "Confirmation"
                                 << "imgShutdown"
                                 << "Are you sure you want to restart?"
                                 << "&Yes"
                                 << "&No" << false;
        QTest::newRow("ms-dos") << int(DialogUse::MsDos) << "MS-DOS Mode"
                                << "imgMSDOS"
                                << "To exit MS-DOS mode, type 'exit' at the C:\\> prompt."
                                << "&OK"
                                << "&Cancel" << false;
        QTest::newRow("auto-load") << int(DialogUse::InstallAutoLoad) << "Install Auto-Load"
                                   << "imgDisk"
                                   << "Install it?"
                                   << "&Yes"
                                   << "&No" << false;
    }

    void dialogConfigurations() {
        QFETCH(int, use);
        QFETCH(QString, caption);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        QFETCH(bool, input);
        PromptDialog d;
        // The third argument is the question text, which the auto-load use shows as given.
        configurePromptDialog(d, DialogUse(use), QStringLiteral("Install it?"));
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(d.textLabel()->text(), text);
        QCOMPARE(d.okButton()->text(), ok);
        QCOMPARE(d.cancelButton()->text(), cancel);
        // Only the admin password prompt shows the input box, and only then is it in password
        // mode.
        QCOMPARE(!d.inputBox()->isHidden(), input);
        QCOMPARE(d.inputBox()->echoMode() == QLineEdit::Password, input);
        for (QLabel* img : {d.adminIcon(), d.shutDownIcon(), d.logOffIcon(), d.msDosIcon(), d.diskIcon()})
            QCOMPARE(!img->isHidden(), img->objectName() == picture);
        // OK is the default button for every use.
        QVERIFY(d.okButton()->isDefault());
        // The twips size at least; wider when the text needs it in this computer's font.
        QVERIFY(d.width() >= twipsToPixels(4656) && d.height() >= twipsToPixels(1284));
        QVERIFY(d.rect().contains(d.textLabel()->geometry()));
    }

    void dialogDesignState() {
        PromptDialog d;
        // An unconfigured dialog shows its placeholder captions, has no close box, and keeps its
        // input box hidden with normal echo.
        QCOMPARE(d.windowTitle(), QStringLiteral("Dialog Caption"));
        QCOMPARE(d.textLabel()->text(), QStringLiteral("Text"));
        QCOMPARE(d.okButton()->text(), QStringLiteral("&OKButton"));
        QCOMPARE(d.cancelButton()->text(), QStringLiteral("&CancelButton"));
        QCOMPARE(d.okButton()->toolTip(), QStringLiteral("Accept and close"));
        QCOMPARE(d.cancelButton()->toolTip(), QStringLiteral("Reject and close"));
        QVERIFY(d.inputBox()->isHidden());
        QCOMPARE(d.inputBox()->echoMode(), QLineEdit::Normal);
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        // The input box sits at its twips rectangle.
        QCOMPARE(d.inputBox()->geometry(), twipsRect(720, 480, 3852, 288));
    }

    // How each way of closing answers, driven by keys and clicks as a person would, and how the log
    // keeps the answer.
    void dialogAnswers_data() {
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QString>("logged");
        // Every password entry logs as eight asterisks, whatever its length ("qx7b" has four
        // characters), and an empty one logs empty. Esc, Cancel and No log "False" and set
        // cancelled. Closing the window counts as neither accepted nor cancelled and logs an empty
        // string.
        const auto use = [](DialogUse u) { return int(u); };
        QTest::newRow("password, Enter") << use(DialogUse::AdminPassword) << "qx7b"
                                         << "enter" << true << "qx7b" << false << "********";
        QTest::newRow("password empty, OK") << use(DialogUse::AdminPassword) << ""
                                            << "ok" << true << "" << false << "";
        QTest::newRow("password, Esc") << use(DialogUse::AdminPassword) << "abc"
                                       << "esc" << false << "" << true << "False";
        QTest::newRow("password, Cancel") << use(DialogUse::AdminPassword) << "abc"
                                          << "cancel" << false << "" << true << "False";
        QTest::newRow("password, closed") << use(DialogUse::AdminPassword) << "abc"
                                          << "close" << false << "" << false << "";
        QTest::newRow("shut down, Yes") << use(DialogUse::ShutDown) << ""
                                        << "ok" << true << "" << false << "";
        QTest::newRow("shut down, Enter") << use(DialogUse::ShutDown) << ""
                                          << "enter" << true << "" << false << "";
        QTest::newRow("restart, No") << use(DialogUse::Restart) << ""
                                     << "cancel" << false << "" << true << "False";
        QTest::newRow("shut down, Enter on No") << use(DialogUse::ShutDown) << ""
                                                << "enter on no" << false << "" << true << "False";
        QTest::newRow("restart, keypad Enter on No")
            << use(DialogUse::Restart) << ""
            << "keypad enter on no" << false << "" << true << "False";
        QTest::newRow("ms-dos, Enter on OK") << use(DialogUse::MsDos) << ""
                                             << "enter on ok" << true << "" << false << "";
        QTest::newRow("ms-dos, Esc") << use(DialogUse::MsDos) << ""
                                     << "esc" << false << "" << true << "False";
        QTest::newRow("ms-dos, closed") << use(DialogUse::MsDos) << ""
                                        << "close" << false << "" << false << "";
    }

    void dialogAnswers() {
        QFETCH(int, use);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(bool, accepted);
        QFETCH(QString, text);
        QFETCH(bool, cancelled);
        QFETCH(QString, logged);
        bool reached = false;
        QRect geometry;
        QRect screen;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            QVERIFY(d);
            reached = true;
            geometry = d->frameGeometry();
            screen = d->screen()->geometry();
            // Text is typed only in rows that give some; the other uses have no visible input box.
            if (!typed.isEmpty())
                QTest::keyClicks(d->inputBox(), typed);
            // The "on no" rows focus Cancel and the "on ok" rows focus OK, so Enter lands on that
            // button rather than on the default.
            QPushButton* focused =
                action.endsWith(QLatin1String("on no")) ? d->cancelButton() : d->okButton();
            if (action.endsWith(QLatin1String("on no")) || action.endsWith(QLatin1String("on ok")))
                focused->setFocus(Qt::TabFocusReason);
            if (action.startsWith(QLatin1String("keypad enter")))
                QTest::keyClick(focused, Qt::Key_Enter, Qt::KeypadModifier);
            else if (action.startsWith(QLatin1String("enter on")))
                QTest::keyClick(focused, Qt::Key_Return);
            else if (action == QLatin1String("enter"))
                QTest::keyClick(d->inputBox()->isHidden() ? static_cast<QWidget*>(d) : d->inputBox(),
                                Qt::Key_Return);
            else if (action == QLatin1String("esc"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (action == QLatin1String("ok"))
                QTest::mouseClick(d->okButton(), Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
            else
                d->close();
        });
        // Blocks until the whenModal callback has answered the dialog.
        const PromptAnswer answer = askPrompt(nullptr, DialogUse(use));
        QVERIFY(reached);
        // Centred on the screen, whatever frame the toolkit would guess.
        QVERIFY(qAbs(geometry.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(geometry.center().y() - screen.center().y()) <= 1);
        QCOMPARE(answer.accepted(), accepted);
        // text is read only when accepted; otherwise it may be empty.
        if (accepted)
            QCOMPARE(*answer.text, text);
        QCOMPARE(answer.cancelled, cancelled);
        QCOMPARE(answer.logged(), logged);
    }

    void dialogSecondUseStartsAfresh() {
        PromptDialog first;
        configurePromptDialog(first, DialogUse::AdminPassword);
        // Configuring and typing into the first dialog must not carry over to a second one.
        QTest::keyClicks(first.inputBox(), QStringLiteral("secret"));
        PromptDialog second;
        second.inputBox()->show();
        QCOMPARE(second.inputBox()->echoMode(), QLineEdit::Normal);
        QCOMPARE(second.inputBox()->text(), QString());
    }

    // --- the admin shortcut --------------------------------------------------------------------------

    void adminShortcutCaptions() {
        const QStringList& list = adminShortcutList();
        // There are exactly 69 entries, each with the caption Expected69 gives for its index.
        QCOMPARE(list.size(), 69);
        for (int i = 0; i < 69; ++i)
            QCOMPARE(adminShortcutCaption(list[i]), Expected69(i));
        // An empty entry gives a bare "&".
        QCOMPARE(adminShortcutCaption(QString()), QStringLiteral("&"));
    }

    void adminShortcutFromSetting_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("0") << "0"
                           << "&A"
                           << "Alt+A";
        QTest::newRow("25") << "25"
                            << "&Z"
                            << "Alt+Z";
        QTest::newRow("47 space") << "47"
                                  << "& "
                                  << "Alt+Space";
        QTest::newRow("49 !") << "49"
                              << "&!"
                              << "Alt+!";
        // "&&" is a literal ampersand, so the caption has no mnemonic.
        QTest::newRow("55 ampersand") << "55"
                                      << "&&"
                                      << "";
        QTest::newRow("68 ?") << "68"
                              << "&?"
                              << "Alt+?";
        // Indices outside 0 to 68, and text that is not a number, give a bare "&" with no
        // mnemonic.
        QTest::newRow("69 out of range") << "69"
                                         << "&"
                                         << "";
        QTest::newRow("-1 out of range") << "-1"
                                         << "&"
                                         << "";
        QTest::newRow("not a number") << "x"
                                      << "&"
                                      << "";
        // A fraction is rounded to an index; 0.5 gives 0.
        QTest::newRow("0.5 rounds to 0") << "0.5"
                                         << "&A"
                                         << "Alt+A";
    }

    void adminShortcutFromSetting() {
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(QString, mnemonic);
        t->store.save(Key::AdminButton, stored);
        // "False" means the previous run ended properly, so no improper-shutdown message
        // interrupts the load.
        t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        LoadMain();
        QCOMPARE(main->adminButton()->text(), caption);
        // QKeySequence::mnemonic reads the Alt key implied by the '&' in the caption.
        QCOMPARE(QKeySequence::mnemonic(main->adminButton()->text()).toString(), mnemonic);
        // Off screen, yet visible and enabled so that its access key works.
        QVERIFY(main->adminButton()->isVisible() && main->adminButton()->isEnabled());
        QVERIFY(main->adminButton()->x() >= main->width());
    }

    void adminShortcutKeyUnlocksEvenWithDefaultButton() {
        t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        LoadMain();
        // "&Admin (Default)" carries Alt+A as well; the key still opens the password prompt.
        bool prompted = false;
        whenModal([&](QWidget* w) {
            // The callback records whether the password prompt came up, and Esc then cancels it.
            prompted = w->windowTitle() == QLatin1String("Enter Password");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        // The key goes to the main screen, not to the default button.
        QTest::keyClick(main, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(prompted);
        // Cancelling the prompt is reported as an invalid password.
        QTRY_VERIFY(MessageBox::shown().contains(QStringLiteral("Invalid Password|Invalid password.")));
    }

    // --- the load ----------------------------------------------------------------------------------

    void freshLoad() {
        LoadMain();
        // Every default written, the run marked, the shell locked, the visit logged.
        QCOMPARE(t->store.read(Key::BackgroundType), QStringLiteral("1"));
        QCOMPARE(t->store.read(Key::TitleCaption), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));
        QCOMPARE(t->store.read(Key::CurrentlyRunning), QStringLiteral("True"));
        // A fresh load writes no default for PicturePath.
        QVERIFY(!t->store.contains(QStringLiteral("Settings"), QStringLiteral("PicturePath")));
        // The shell locks once, with the main window as its cover.
        QCOMPARE(t->platform.lockCount, 1);
        QCOMPARE(t->platform.cover, main->windowHandle());
        QCOMPARE(loggedCodes(*t), QStringList{QStringLiteral("01 Accessed")});
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(main->idleTimer()->isActive());
        QVERIFY(main->buildNumberLabel()->isHidden());
        QCOMPARE(main->buildNumberLabel()->text(), QStringLiteral("Build 62"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Wardenhouse 2001 - Main Screen"));
        QCOMPARE(main->geometry(), lockScreenGeometry());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // The labels at their places.
        QCOMPARE(main->unlockLabel()->geometry().bottomRight(), main->rect().bottomRight());
        QCOMPARE(main->clockLabel()->geometry().bottomLeft(), main->rect().bottomLeft());
        // The clock and its tooltip are taken from the context's clock, not the system time.
        QCOMPARE(main->clockLabel()->text(), QStringLiteral("3:07 PM"));
        QCOMPARE(main->clockLabel()->toolTip(), QStringLiteral("Wednesday, January 31, 2001"));
        const QRect title = main->titleLabel()->geometry();
        // The left margin equals the right margin within a pixel, so the title is centred across
        // the screen.
        QVERIFY(qAbs(title.left() - (main->width() - title.right() - 1)) <= 1);
        // The title's top is 50 twips from the top.
        QCOMPARE(title.top(), twipsToPixels(50));
        QCOMPARE(main->titleLabel()->text(), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));
        QCOMPARE(main->titleLabel()->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(main->titleLabel()->font().bold());
    }

    // What has happened by the time the auto-load offer runs (step 22), and what has not.
    void loadOrder() {
        // "True" as the start value means the last run never cleared its mark, so the
        // improper-shutdown message follows the offer.
        t->store.save(Key::CurrentlyRunning, QStringLiteral("True"));
        putAutoLoadFile();
        bool offered = false;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            QVERIFY2(d, w->metaObject()->className());
            // Clicked first so that the load can go on once the callback returns. The checks below
            // still run while load() waits in the dialog's own loop, so they see the state at the
            // moment of the offer.
            d->cancelButton()->click(); // "No": the load goes on
            offered = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Install Auto-Load"));
            QCOMPARE(t->platform.grabWindow, d->windowHandle()); // on top of the lock
            auto& m = *main;
            QCOMPARE(t->platform.lockCount, 1);
            QCOMPARE(loggedCodes(*t), QStringList{QStringLiteral("01 Accessed")});
            QVERIFY(!m.drawing().isNull());             // background painted
            QVERIFY(!m.buildNumberLabel()->isHidden()); // still building
            QVERIFY(!m.idleTimer()->isActive());        // timer not yet started
            // Index 0 is the hidden entry every screen has, so a size of 1 means no real button
            // yet.
            QCOMPARE(m.buttons().size(), 1);            // no buttons yet
            QVERIFY(MessageBox::shown().isEmpty());     // the improper-shutdown message comes last
            QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        });
        LoadMain();
        QVERIFY(offered);
        QCOMPARE(MessageBox::shown(),
                 QStringList{QStringLiteral("Wardenhouse|The computer was shut down incorrectly.\n"
                                            "Be sure to shut down correctly next time!")});
        // The mark stays "True" while the screen is locked.
        QCOMPARE(t->store.read(Key::CurrentlyRunning), QStringLiteral("True"));
        QVERIFY(main->buildNumberLabel()->isHidden());
    }

    void layoutModeLoad() {
        t->store.save(Key::CurrentlyRunning, QStringLiteral("True"));
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"ann\"\r\n\"pw\"\r\n");
        putAutoLoadFile();
        // An offer would come up as a prompt; none may, and none is left waiting.
        bool offered = false;
        QTimer watch;
        // Clicks away any prompt that does come up, so a wrong offer fails the test instead of
        // hanging it.
        connect(&watch, &QTimer::timeout, this, [&] {
            if (auto* d = qobject_cast<PromptDialog*>(QApplication::activeModalWidget())) {
                offered = true;
                d->cancelButton()->click();
            }
        });
        watch.start(5);
        LoadMain(LockScreen::Mode::LayoutEditing);
        // Layout editing neither locks nor logs.
        QCOMPARE(t->platform.lockCount, 0);
        QVERIFY(!offered);
        QVERIFY(loggedCodes(*t).isEmpty());
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(t->store.read(Key::CurrentlyRunning), QStringLiteral("True")); // neither read nor written
        QVERIFY(main->logInPanel()->isHidden());
        // Even with users enabled the panel stays hidden, and the default button is built next to
        // entry 0.
        QCOMPARE(main->buttons().size(), 2);
        QVERIFY(main->idleTimer()->isActive());
    }

    void loginPanelOrButtons_data() {
        // "True" and "1" both turn user log-in on, but the panel also needs a users.lst whose
        // count is above 0.
        QTest::addColumn<QString>("enableUsers");
        QTest::addColumn<QByteArray>("users"); // empty: no file
        QTest::addColumn<bool>("panel");
        QTest::newRow("users and enabled") << "True" << QByteArray(" 1 \r\n\"ann\"\r\n\"pw\"\r\n") << true;
        QTest::newRow("enabled as 1") << "1" << QByteArray(" 1 \r\n\"ann\"\r\n\"pw\"\r\n") << true;
        QTest::newRow("not enabled") << "False" << QByteArray(" 1 \r\n\"ann\"\r\n\"pw\"\r\n") << false;
        QTest::newRow("no users.lst") << "True" << QByteArray() << false;
        QTest::newRow("count 0") << "True" << QByteArray(" 0 \r\n") << false;
    }

    void loginPanelOrButtons() {
        QFETCH(QString, enableUsers);
        QFETCH(QByteArray, users);
        QFETCH(bool, panel);
        t->store.save(Key::EnableUsers, enableUsers);
        if (!users.isEmpty())
            t->write(QStringLiteral("users.lst"), users);
        LoadMain();
        QCOMPARE(!main->logInPanel()->isHidden(), panel);
        // With the panel, only entry 0 exists; without it, the default admin button is added.
        QCOMPARE(main->buttons().size(), panel ? 1 : 2);
        if (panel) {
            const QRect r = main->logInPanel()->geometry();
            // At least its drawn size; larger where this computer's font needs it for every caption.
            QVERIFY(r.width() >= twipsToPixels(2412) && r.height() >= twipsToPixels(2172));
            const QStringList clipped = clippedControls(main->logInPanel());
            QVERIFY2(clipped.isEmpty(), qPrintable(clipped.join(QLatin1Char('\n'))));
            // The panel is centred across the screen within a pixel.
            QVERIFY(qAbs(r.center().x() - main->rect().center().x()) <= 1);
            // A name goes into the log: the boxes take 255 characters at the most.
            for (QLineEdit* box : {main->logInPanel()->userNameBox(), main->logInPanel()->passwordBox()}) {
                // Both boxes cut longer text down to 255 characters.
                box->setText(QString(300, QLatin1Char('x')));
                QCOMPARE(box->text().size(), 255);
            }
        }
    }

    // The start-up picture: written when what the screen was read from changed, never with a name typed at
    // the log-in panel, and without the clock (which stays on the screen itself).
    void startupPicture() {
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"ann\"\r\n\"pw\"\r\n");
        LoadMain();
        main->updateClock();
        QVERIFY(!main->clockLabel()->text().isEmpty());
        const QString file = t->path(QStringLiteral("cache/lock-screen.picture"));
        main->logInPanel()->userNameBox()->setText(QStringLiteral("ann"));
        // A name in the box stops the save: it returns false and writes no file.
        QVERIFY(!startuppicture::save(*main, file));
        QVERIFY(!QFile::exists(file));
        main->logInPanel()->userNameBox()->clear();
        // The first save with an empty box writes the file; a second save with nothing changed
        // returns false.
        QVERIFY(startuppicture::save(*main, file));
        QVERIFY2(!startuppicture::save(*main, file), "written again with nothing changed");
        // Rewriting the button list changes what the screen was read from, so the next save writes
        // again.
        t->write(QStringLiteral("butticon.lst"), " 0 \r\n");
        QVERIFY2(startuppicture::save(*main, file), "not written after the button list changed");
        {
            // Other pixels under a header that still matches, as a program could write them: written anew.
            QFile forged(file);
            QVERIFY(forged.open(QIODevice::ReadWrite));
            // The last 4 bytes are the last pixel, so only pixel data changes and the header still
            // matches.
            QVERIFY(forged.seek(forged.size() - 4));
            forged.write("\x01\x02\x03\x04", 4);
        }
        QVERIFY2(startuppicture::save(*main, file), "forged pixels were kept");
        // After that rewrite nothing has changed again, so no further write.
        QVERIFY(!startuppicture::save(*main, file));
        QVERIFY(!main->clockLabel()->isHidden());

        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        // Pixel data starts right after the 8-byte "\npixels\n" marker.
        const qsizetype pixels = bytes.indexOf("\npixels\n") + 8;
        const QSize size = main->size();
        // 4 bytes per pixel, row after row.
        QCOMPARE(bytes.size() - pixels, qsizetype(size.width()) * size.height() * 4);
        const auto pixel = [&](int x, int y) {
            QRgb value = 0;
            // The offset of (x, y) is (y * width + x) * 4 past the marker; with a width of 1024,
            // (2, 1) lies 4104 bytes in.
            std::memcpy(&value, bytes.constData() + pixels + (qsizetype(y) * size.width() + x) * 4, 4);
            // The alpha byte is masked off, so only the colour is compared.
            return value & 0xffffff;
        };
        // The background is drawn in rows of one colour: where the clock stood, each row is the background.
        const QRect clock = main->clockLabel()->geometry();
        // There must be a column right of the clock to compare against.
        QVERIFY(clock.isValid() && clock.right() + 1 < size.width());
        for (int y = clock.top(); y <= clock.bottom(); ++y)
            for (int x = clock.left(); x <= clock.right(); ++x)
                QVERIFY2(pixel(x, y) == pixel(clock.right() + 1, y),
                         qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
    }

    // Enter on a focused button presses that button: "Shut Down" on the log-in panel, a button of the list.
    void enterPressesTheFocusedButton() {
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"ann\"\r\n\"pw\"\r\n");
        LoadMain();
        QSignalSpy shutDown(main->logInPanel(), &LoginPanel::shutDownRequested);
        QPushButton* shutDownButton = main->logInPanel()->shutDownButton();
        shutDownButton->setFocus(Qt::TabFocusReason);
        // Cancels the shut-down confirmation that the Shut Down button brings up.
        whenModal([](QWidget* w) {
            if (auto* d = qobject_cast<PromptDialog*>(w))
                d->cancelButton()->click();
        });
        QTest::keyClick(shutDownButton, Qt::Key_Return);
        QCOMPARE(shutDown.count(), 1);
        // unload() deletes the screen later, so QTRY waits for the QPointer to clear before the
        // next screen is built.
        main->unload();
        QTRY_VERIFY(main.isNull());

        t->store.save(Key::EnableUsers, QStringLiteral("False"));
        LoadWithButtons(
            {ButtonRecord{QStringLiteral("&Write"), 0, 0, 1500, 600, QStringLiteral("/bin/true")}});
        // Entry 0 is the hidden one, so index 1 is the first button of the list.
        QPushButton* b = main->buttons()[1];
        QSignalSpy clicked(b, &QPushButton::clicked);
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClick(b, Qt::Key_Return);
        QCOMPARE(clicked.count(), 1);
    }

    // A message box stands at the centre of the screen, and Enter presses its focused button.
    void messageBoxCentredAndEnterOnNo() {
        // Test mode is off for this call, so a real QMessageBox comes up for the callback to
        // drive.
        MessageBox::setTestMode(false);
        QRect geometry;
        QRect screen;
        whenModal([&](QWidget* w) {
            geometry = w->frameGeometry();
            screen = w->screen()->geometry();
            auto* box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            QAbstractButton* no = box->button(QMessageBox::No);
            no->setFocus(Qt::TabFocusReason);
            QTest::keyClick(no, Qt::Key_Return);
        });
        const auto answer = MessageBox::show(nullptr, QStringLiteral("Really?"), QStringLiteral("Question"),
                                             MessageBox::Icon::Question, MessageBox::Buttons::YesNo);
        // Switched back on before any check, so a failing QCOMPARE cannot leave test mode off for
        // later tests.
        MessageBox::setTestMode(true);
        QCOMPARE(answer, MessageBox::Answer::No);
        QVERIFY(qAbs(geometry.center().x() - screen.center().x()) <= 1);
        QVERIFY(qAbs(geometry.center().y() - screen.center().y()) <= 1);
    }

    // Texts that look like markup stand as they are in a message box and an input box: no link to open, no
    // picture to size the window.
    void boxesShowMarkupAsItStands() {
        MessageBox::setTestMode(false);
        const QString text = QStringLiteral("Folder A:\\") + test::markupLink() + test::markupPicture() +
                             QStringLiteral(" already exists!");
        QPointer<QMessageBox> box;
        QSize boxSize;
        whenModal([&](QWidget* w) {
            box = qobject_cast<QMessageBox*>(w);
            QVERIFY(box);
            boxSize = box->size();
            // The box object lives until the callback returns, so its text and labels can still be
            // checked after the click.
            box->button(QMessageBox::Ok)->click();
            QCOMPARE(box->text(), text);
            test::verifyLabelsPlain(box);
        });
        MessageBox::show(nullptr, text, QStringLiteral("Wardenhouse"), MessageBox::Icon::Critical);
        QVERIFY(boxSize.isValid());
        // A height under 400 shows that no picture from the markup sized the box.
        QVERIFY2(boxSize.height() < 400, qPrintable(QString::number(boxSize.height())));

        const QString prompt = test::markupStyles() + test::markupLink();
        bool asked = false;
        whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QInputDialog*>(w);
            QVERIFY(dlg);
            dlg->reject();
            asked = true;
            // Shown as it stands: "&&" is how a label with a buddy shows one "&".
            QCOMPARE(dlg->labelText(), QString(prompt).replace(QLatin1Char('&'), QLatin1String("&&")));
            test::verifyLabelsPlain(dlg);
            QVERIFY(dlg->height() < 400);
        });
        const auto answer = MessageBox::inputBox(nullptr, prompt, test::markupPicture());
        MessageBox::setTestMode(true);
        QVERIFY(asked);
        // The dialog was rejected, so no answer comes back.
        QVERIFY(!answer);
    }

    // An auto-load file whose version line is markup is asked about in plain words.
    void autoLoadQuestionShowsMarkupAsItStands() {
        QVERIFY(QDir().mkpath(t->ctx.conf.DriveA));
        QFile f(autoLoadFilePath(t->ctx));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("\"v02.00.<hr>\"\r\n");
        f.close();
        bool offered = false;
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            QVERIFY2(d, w->metaObject()->className());
            d->cancelButton()->click();
            offered = true;
            // The quoted version "v02.00.<hr>" is shown as "2.0.<hr>": "02" becomes "2" and "00"
            // becomes "0", and the markup stays as text.
            QVERIFY2(d->textLabel()->text().contains(QLatin1String("2.0.<hr>")),
                     qPrintable(d->textLabel()->text()));
            test::verifyLabelsPlain(d);
        });
        LoadMain();
        QVERIFY(offered);
    }

    // The title and the buttons' captions and tooltips show markup as it stands.
    void lockScreenShowsMarkupAsItStands() {
        const QString title = test::markupPicture() + test::markupStyles();
        const QString caption = test::markupLink();
        t->store.save(Key::TitleCaption, title);
        t->store.save(Key::EnableUsers, QStringLiteral("False"));
        LoadWithButtons({ButtonRecord{caption, 0, 0, 1500, 600, QStringLiteral("/bin/true")}});
        QCOMPARE(main->titleLabel()->text(), title);
        test::verifyLabelsPlain(main);
        // A height under 200 shows that the picture markup in the title was not drawn.
        QVERIFY(main->titleLabel()->height() < 200);
        QPushButton* b = main->buttons()[1];
        QCOMPARE(b->text(), caption);
        // shownToolTip gives the tooltip text as displayed, which must equal the raw caption.
        QCOMPARE(test::shownToolTip(b->toolTip()), caption);
    }

    void closeRequestIgnored() {
        LoadMain();
        // A close request is refused and the screen stays up.
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());
        main->unload();
        // unload() stops the idle timer at once and deletes the screen later.
        QVERIFY(!main->idleTimer()->isActive());
        QTRY_VERIFY(main.isNull());
    }

    // --- buttons -----------------------------------------------------------------------------------

    void defaultAdminButton() {
        t->store.save(Key::ButtonFontBold, QStringLiteral("True"));
        t->store.save(Key::ButtonFontSize, QStringLiteral("14"));
        LoadMain();
        QCOMPARE(main->buttons().size(), 2);
        QPushButton* b = main->buttons()[1];
        // With no button list, a single default button is built at 0,0, 2200 by 400 twips.
        QCOMPARE(b->text(), QStringLiteral("&Admin (Default)"));
        QCOMPARE(b->toolTip(), QStringLiteral("&Admin (Default)"));
        QCOMPARE(b->geometry(), twipsRect(0, 0, 2200, 400));
        QVERIFY(b->font().bold());
        // The button takes the stored font settings: bold, size 14.
        QCOMPARE(b->font().pointSize(), 14);
        // Entry 0 exists but is always hidden.
        QVERIFY(main->buttons()[0]->isHidden());
    }

    void buttonsFromTheList() {
        t->buttons.setRecords(
            {ButtonRecord{QStringLiteral("&Write"), 150, 300, 1500, 600, QStringLiteral("/bin/true")},
             ButtonRecord{QStringLiteral("Games, Maps"), -300, 900, 2200, 450, QString()}});
        // After saving, the records in memory are cleared, so the screen can get its buttons only
        // by reading the file.
        t->buttons.save();
        t->buttons.setRecords({});
        t->store.save(Key::ButtonFontItalic, QStringLiteral("1"));
        t->store.save(Key::ButtonFontName, QStringLiteral("DejaVu Serif"));
        t->store.save(Key::ButtonFontUnderline, QStringLiteral("True"));
        LoadMain();
        QCOMPARE(main->buttons().size(), 3);
        // Object names are numbered from 1, matching the index in buttons().
        QCOMPARE(main->buttons()[1]->objectName(), QStringLiteral("cmdButton_1"));
        QCOMPARE(main->buttons()[1]->text(), QStringLiteral("&Write"));
        QCOMPARE(main->buttons()[1]->toolTip(), QStringLiteral("&Write"));
        QCOMPARE(main->buttons()[1]->geometry(), twipsRect(150, 300, 1500, 600));
        QCOMPARE(main->buttons()[2]->text(), QStringLiteral("Games, Maps"));
        QCOMPARE(main->buttons()[2]->geometry(), twipsRect(0, 900, 2200, 450)); // pulled back on screen
        for (int i = 1; i <= 2; ++i) {
            const QFont f = main->buttons()[i]->font();
            QVERIFY(f.italic());
            QVERIFY(f.underline());
            QVERIFY(!f.bold());
            QCOMPARE(f.family(), QStringLiteral("DejaVu Serif"));
            // No size was saved, so the button font uses the default size 10.
            QCOMPARE(f.pointSize(), 10);
        }
        // Loading also puts the stored font into the settings object.
        QCOMPARE(t->settings.buttonFont().Name, QStringLiteral("DejaVu Serif"));
        QVERIFY(t->settings.buttonFont().Italic);
    }

    // --- the admin log-in from the lock screen -------------------------------------------------------

    void adminLogIn_data() {
        QTest::addColumn<QString>("stored"); // definable password, plain
        QTest::addColumn<QString>("typed");  // "<cancel>" cancels
        QTest::addColumn<bool>("unlocks");
        QTest::addColumn<QStringList>("events");
        // The root row needs no stored password. A stored password matches whatever its letter
        // case, and the root log-in logs 16 where the stored password logs 08.
        QTest::newRow("root, lower case")
            << ""
            << "qx7b" << true << strings({"06 Attempted Admin Login", "16 Completed Admin Login - Root"});
        QTest::newRow("definable, other case")
            << "Secret"
            << "sECRET" << true << strings({"06 Attempted Admin Login", "08 Completed Admin Login - Admin"});
        // The log never keeps the typed password.
        QTest::newRow("wrong") << "Secret"
                               << "nope" << false
                               << strings({"06 Attempted Admin Login", "07 Failed Admin Login - ********"});
        // The word "False" typed as a password fails like any other wrong one, and is logged as
        // asterisks.
        QTest::newRow("typed False") << "Secret"
                                     << "False" << false
                                     << strings(
                                            {"06 Attempted Admin Login", "07 Failed Admin Login - ********"});
        // An empty entry with no stored password fails and logs nothing after the dash, while
        // Cancel logs "False".
        QTest::newRow("empty, no definable")
            << ""
            << "" << false << strings({"06 Attempted Admin Login", "07 Failed Admin Login - "});
        QTest::newRow("cancel") << ""
                                << "<cancel>" << false
                                << strings({"06 Attempted Admin Login", "07 Failed Admin Login - False"});
    }

    void adminLogIn() {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        QFETCH(QStringList, events);
        if (!stored.isEmpty())
            t->store.save(Key::Password, *scramblePassword(stored));
        LoadMain();
        QSignalSpy adminUnlocked(main.data(), &LockScreen::adminUnlocked);
        // Removed after the load, so the "01 Accessed" entry is not among the events checked.
        QFile::remove(t->path(QStringLiteral("usage.log")));
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            if (typed == QLatin1String("<cancel>")) {
                QTest::mouseClick(d->cancelButton(), Qt::LeftButton);
                return;
            }
            QTest::keyClicks(d->inputBox(), typed);
            QTest::keyClick(d->inputBox(), Qt::Key_Return);
        });
        // Clicking the unlock label opens the password prompt, which the callback answers.
        QTest::mouseClick(main->unlockLabel(), Qt::LeftButton);
        QCOMPARE(loggedCodes(*t), events);
        QCOMPARE(adminUnlocked.count(), unlocks ? 1 : 0);
        QCOMPARE(t->platform.unlockCount, unlocks ? 1 : 0);
        // Unlocking clears the running mark; a failed log-in leaves it set.
        QCOMPARE(t->store.read(Key::CurrentlyRunning),
                 unlocks ? QStringLiteral("False") : QStringLiteral("True"));
        QCOMPARE(MessageBox::shown().contains(QStringLiteral("Invalid Password|Invalid password.")),
                 !unlocks);
        if (unlocks)
            QTRY_VERIFY(main.isNull());
    }

    void layoutModeIgnoresUnlock() {
        LoadMain(LockScreen::Mode::LayoutEditing);
        // In layout editing, the unlock label and the buttons do nothing: no prompt, no log entry.
        QTest::mouseClick(main->unlockLabel(), Qt::LeftButton);
        QTest::mouseClick(main->buttons()[1], Qt::LeftButton);
        QVERIFY(loggedCodes(*t).isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // --- background --------------------------------------------------------------------------------

    void gradientRowColours() {
        // One unit per row: exact values all the way down.
        const QList<QRgb> ramp = gradientRows(255 * 15, 15, 0, 255, 255, 0, 7, 7);
        QCOMPARE(ramp.size(), 256);
        for (int k = 0; k <= 255; ++k)
            QCOMPARE(ramp[k], qRgb(k, 255 - k, 7));
        // Halves go to the even neighbour: 0, 0.5, 1, 1.5, 2, 2.5, 3.
        const QList<QRgb> halves = gradientRows(6 * 15, 15, 0, 3, 0, 0, 0, 0);
        QList<int> reds;
        for (QRgb c : halves)
            reds << qRed(c);
        QCOMPARE(reds, (QList<int>{0, 0, 1, 2, 2, 2, 3}));
        // A component above 255 counts as 255.
        QCOMPARE(gradientRows(15, 15, 300, 300, 0, 0, 0, 0).first(), qRgb(255, 0, 0));
        // Defaults on a 768-row screen: blue on top, black at the bottom row.
        const QList<QRgb> def = gradientRows(768 * 15, 15, 0, 0, 0, 0, 255, 0);
        QCOMPARE(def.size(), 769);
        QCOMPARE(def.first(), qRgb(0, 0, 255));
        QCOMPARE(def[767], qRgb(0, 0, 0));
        QCOMPARE(def[384], qRgb(0, 0, 128)); // 127.5 rounds to the even 128
    }

    void drawGradientOnSurface() {
        PaintSurface s;
        s.resize(40, 30);
        // Each component has the same start and end, so every row has the colour (10, 20, 30).
        drawGradient(s, 10, 10, 20, 20, 30, 30);
        // Drawing turns on autoRedraw and fills the whole 40 by 30 surface.
        QVERIFY(s.autoRedraw());
        QCOMPARE(s.drawing().size(), QSize(40, 30));
        for (int y : {0, 15, 29})
            QCOMPARE(s.drawing().pixel(39, y) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
        s.setBackColor(Qt::red); // setting the back colour clears the drawing
        QVERIFY(s.drawing().isNull());
    }

    void backgroundKinds_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("picture");
        QTest::newRow("gradient") << "1" << QColor(Qt::black) << true << false;
        // Type 2 uses the start colour as a plain back colour and draws nothing.
        QTest::newRow("solid") << "2" << QColor(10, 20, 30) << false << false;
        // Any type other than 0, 1 or 2, including text, leaves a black back colour and no
        // picture.
        QTest::newRow("unknown 3") << "3" << QColor(Qt::black) << false << false;
        QTest::newRow("not a number") << "x" << QColor(Qt::black) << false << false;
        QTest::newRow("picture") << "0" << QColor(Qt::black) << false << true;
    }

    void backgroundKinds() {
        QFETCH(QString, type);
        QFETCH(QColor, back);
        QFETCH(bool, drawn);
        QFETCH(bool, picture);
        QImage img(20, 10, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QString file = t->path(QStringLiteral("pic.png"));
        QVERIFY(img.save(file));
        t->store.save(Key::BackgroundType, type);
        t->store.save(Key::GradientIniR, QStringLiteral("10"));
        t->store.save(Key::GradientIniG, QStringLiteral("20"));
        t->store.save(Key::GradientIniB, QStringLiteral("30"));
        t->store.save(Key::PicturePath, file);
        LoadMain();
        QCOMPARE(main->backColor(), back);
        QCOMPARE(!main->drawing().isNull(), drawn);
        QCOMPARE(!main->backgroundPicture()->isHidden(), picture);
        if (drawn)
            QCOMPARE(main->drawing().pixel(5, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    }

    void pictureStretchedOrCentred_data() {
        QTest::addColumn<QString>("stretch");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("fills");
        QTest::newRow("stretched") << "1" << QSize(20, 10) << true;
        QTest::newRow("centred") << "0" << QSize(20, 10) << false;
        // A picture larger than the screen still keeps its own size and is centred, so its edges
        // lie off screen.
        QTest::newRow("centred, larger than the screen") << "0" << QSize(2000, 1500) << false;
    }

    void pictureStretchedOrCentred() {
        QFETCH(QString, stretch);
        QFETCH(QSize, picture);
        QFETCH(bool, fills);
        QImage img(picture, QImage::Format_RGB32);
        img.fill(Qt::green);
        const QString file = t->path(QStringLiteral("pic.bmp"));
        QVERIFY(img.save(file));
        t->store.save(Key::BackgroundType, QStringLiteral("0"));
        t->store.save(Key::StretchPicture, stretch);
        t->store.save(Key::PicturePath, file);
        LoadMain();
        const QRect r = main->backgroundPicture()->geometry();
        if (fills) {
            QCOMPARE(r, main->rect());
            QVERIFY(main->backgroundPicture()->hasScaledContents());
        } else {
            QCOMPARE(r.size(), picture);
            QVERIFY(qAbs(r.center().x() - main->rect().center().x()) <= 1);
            QVERIFY(qAbs(r.center().y() - main->rect().center().y()) <= 1);
        }
    }

    // A Windows metafile is drawn through ImageMagick: a red rectangle two inches by one.
    void metafilePicture() {
        if (!QFileInfo(QStringLiteral("/usr/bin/convert")).isExecutable())
            QSKIP("ImageMagick is not installed");
        QByteArray wmf;
        QDataStream out(&wmf, QIODevice::WriteOnly);
        out.setByteOrder(QDataStream::LittleEndian);
        // Placeable header: key, handle, box 0,0-2880,1440 at 1440 units per inch, reserved, checksum.
        const quint16 head[10] = {0xCDD7, 0x9AC6, 0, 0, 0, 2880, 1440, 1440, 0, 0};
        // The checksum is the XOR of the ten header words before it.
        quint16 checksum = 0;
        for (quint16 w : head) {
            out << w;
            checksum ^= w;
        }
        out << checksum;
        // Header, then a solid red brush selected, a rectangle filled with it, and the end record.
        out << quint16(1) << quint16(9) << quint16(0x0300) << quint32(9 + 7 + 4 + 7 + 3) << quint16(1)
            << quint32(7) << quint16(0);
        out << quint32(7) << quint16(0x02FC) << quint16(0) << quint32(0x000000FF) << quint16(0);
        out << quint32(4) << quint16(0x012D) << quint16(0);
        out << quint32(7) << quint16(0x041B) << qint16(1440) << qint16(2880) << qint16(0) << qint16(0);
        out << quint32(3) << quint16(0);
        t->write(QStringLiteral("red.wmf"), wmf);
        t->store.save(Key::BackgroundType, QStringLiteral("0"));
        t->store.save(Key::StretchPicture, QStringLiteral("0"));
        t->store.save(Key::PicturePath, t->path(QStringLiteral("red.wmf")));
        LoadMain();
        const QPixmap picture = main->backgroundPicture()->pixmap();
        QVERIFY(!picture.isNull());
        // Wider than it is tall, like the box in the header.
        QVERIFY(picture.width() > picture.height());
        // The centre pixel is the filled red.
        QCOMPARE(picture.toImage().pixelColor(picture.width() / 2, picture.height() / 2), QColor(Qt::red));
        QVERIFY(!main->backgroundPicture()->isHidden());
    }

    void missingPictureLeavesBlack() {
        t->store.save(Key::BackgroundType, QStringLiteral("0"));
        t->store.save(Key::PicturePath, t->path(QStringLiteral("nothing.jpg")));
        LoadMain();
        // A missing file leaves no pixmap and a black back colour, with no error.
        QVERIFY(main->backgroundPicture()->pixmap().isNull());
        QCOMPARE(main->backColor(), QColor(Qt::black));
    }

    // --- start-up ----------------------------------------------------------------------------------

    void appPath_data() {
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("expected");
        // The data folder argument comes first, then the home variable, then the executable's
        // folder. Each result ends in one slash and is cleaned.
        QTest::newRow("--data-dir wins") << "/srv/kiosk"
                                         << "/home/k"
                                         << "/usr/bin"
                                         << "/srv/kiosk/";
        QTest::newRow("then WARDENHOUSE_HOME") << ""
                                               << "/home/k/"
                                               << "/usr/bin"
                                               << "/home/k/";
        QTest::newRow("then the executable's folder") << ""
                                                      << ""
                                                      << "/opt/wh"
                                                      << "/opt/wh/";
        QTest::newRow("root keeps one slash") << "/"
                                              << ""
                                              << ""
                                              << "/";
        QTest::newRow("cleaned") << "/srv//kiosk/./data/"
                                 << ""
                                 << ""
                                 << "/srv/kiosk/data/";
    }

    void appPath() {
        QFETCH(QString, dataDir);
        QFETCH(QString, home);
        QFETCH(QString, exe);
        QFETCH(QString, expected);
        // Only the three strings are passed, so the order of choice is decided inside
        // resolveAppPath.
        QCOMPARE(resolveAppPath(dataDir, home, exe), expected);
    }

    // Start-up, then lock → admin → layout editing → admin → lock, and the tray: one main screen at a time,
    // built anew for each mode; only the ones built for lock mode lock.
    void controllerMovesBetweenTheScreens() {
        // A picture of the program shipped in the data folder stands for the program's icon.
        QFile picture(t->ctx.dataFolder + QStringLiteral("Wardenhouse.png"));
        QVERIFY(picture.open(QIODevice::WriteOnly));
        picture.close();
        t->store.save(Key::Password, *scramblePassword(QStringLiteral("Secret")));
        ApplicationController app(t->ctx);
        app.load();
        QCOMPARE(
            t->platform.associations,
            QStringList{QStringLiteral(".whd|Wardenhouse.AutoLoad|C:\\Windows\\notepad.exe %1|Wardenhouse "
                                       "Auto-Load Data File|") +
                        t->ctx.dataFolder + QStringLiteral("Wardenhouse.exe|0")});
        // The tray menu has exactly three actions.
        QCOMPARE(app.trayMenu()->actions().size(), 3);
        QCOMPARE(app.restoreAdminAction()->text(), QStringLiteral("Restore &Admin Window"));
        QCOMPARE(app.returnToLockAction()->text(), QStringLiteral("&Return to Lock Mode"));
        QCOMPARE(app.exitAction()->text(), QStringLiteral("&Exit Wardenhouse"));
        auto mainScreens = [] {
            int n = 0;
            for (QWidget* w : QApplication::topLevelWidgets())
                n += qobject_cast<LockScreen*>(w) != nullptr;
            return n;
        };

        QPointer<LockScreen> first = app.lockScreen();
        QVERIFY(first && !first->isLayoutEditing());
        QCOMPARE(t->platform.lockCount, 1);
        // Return to lock mode while a locked screen is up: shown, not rebuilt.
        app.onReturnToLock();
        QCOMPARE(app.lockScreen(), first.data());
        QCOMPARE(t->platform.lockCount, 1);
        // The button list file holds an empty list with count 0.
        QCOMPARE(t->read(QStringLiteral("butticon.lst")), QByteArray(" 0 \r\n"));

        // The admin password: the lock goes, the admin screen comes.
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            QTest::keyClicks(d->inputBox(), QStringLiteral("Secret"));
            QTest::keyClick(d->inputBox(), Qt::Key_Return);
        });
        // The password is typed into the prompt that the click opens.
        QTest::mouseClick(first->unlockLabel(), Qt::LeftButton);
        QCOMPARE(t->platform.unlockCount, 1);
        QVERIFY(app.adminScreen() && app.adminScreen()->isVisible());
        QVERIFY(!app.lockScreen());
        QTRY_VERIFY(first.isNull());
        // No main screen of any kind remains while the admin screen is up.
        QCOMPARE(mainScreens(), 0);

        // Edit Button Layout: a main screen for layout editing, not locked; its end brings the admin screen.
        app.adminScreen()->button("cmdLayout")->click();
        QPointer<LockScreen> layout = app.lockScreen();
        // The layout screen does not lock, so lockCount stays 1.
        QVERIFY(layout && layout->isLayoutEditing());
        QVERIFY(!app.adminScreen());
        QCOMPARE(t->platform.lockCount, 1);
        // A right click ends layout editing and brings back the admin screen.
        QTest::mouseClick(layout, Qt::RightButton, {}, QPoint(2, 2));
        QVERIFY(app.adminScreen());
        QTRY_VERIFY(layout.isNull());
        QCOMPARE(mainScreens(), 0);

        // Return to Lock Mode: a new locked screen, the admin screen gone.
        app.adminScreen()->button("cmdReturn")->click();
        QVERIFY(!app.adminScreen());
        QVERIFY(app.lockScreen() && !app.lockScreen()->isLayoutEditing());
        // The new locked screen locks again, so the count rises to 2.
        QCOMPARE(t->platform.lockCount, 2);
        QCOMPARE(mainScreens(), 1);

        // Locked, the tray's restore item asks for no password: it does nothing.
        app.onRestoreAdmin();
        QVERIFY(!app.adminScreen());
    }

    // The tray while locked and while a program runs: nothing in it skips the password, nothing of admin
    // mode stays beneath the lock, and the admin screen never comes up over it.
    void trayMenuFollowsTheLock() {
        t->store.save(Key::Password, *scramblePassword(QStringLiteral("Secret")));
        t->buttons.setRecords(
            {ButtonRecord{QStringLiteral("&Note"), 0, 0, 1500, 600, QStringLiteral("/bin/note")}});
        t->buttons.save();
        // Programs keep running until finishPrograms() is called.
        t->platform.holdPrograms = true;
        ApplicationController app(t->ctx);
        app.load();
        auto enabled = [&app] {
            return QList<bool>{app.restoreAdminAction()->isEnabled(), app.returnToLockAction()->isEnabled(),
                               app.exitAction()->isEnabled()};
        };
        QVERIFY(app.isLocked());
        // While locked, only Return to Lock Mode is enabled.
        QCOMPARE(enabled(), (QList<bool>{false, true, false}));
        app.restoreAdminAction()->trigger();
        app.onRestoreAdmin(); // the double click
        // Restore (from the menu or the double click) and Exit are all ignored while locked.
        app.onExit();
        QVERIFY(!app.adminScreen());
        QVERIFY(app.lockScreen());

        // Admin mode: every item works; Return to Lock Mode closes the admin screen it leaves.
        whenModal([](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            QTest::keyClicks(d->inputBox(), QStringLiteral("Secret"));
            QTest::keyClick(d->inputBox(), Qt::Key_Return);
        });
        QTest::mouseClick(app.lockScreen()->unlockLabel(), Qt::LeftButton);
        QPointer<AdminScreen> admin = app.adminScreen();
        QVERIFY(admin && admin->isVisible());
        QCOMPARE(enabled(), (QList<bool>{true, true, true}));
        app.returnToLockAction()->trigger();
        QVERIFY(app.isLocked());
        QVERIFY(!admin || !admin->isVisible());
        // Back in lock mode, the menu shows the locked pattern again.
        QCOMPARE(enabled(), (QList<bool>{false, true, false}));

        // A program runs: the menu offers nothing, the admin screen stays closed, and the lock screen is not
        // brought up over the program.
        LockScreen* main = app.lockScreen();
        // The button starts /bin/note, which keeps running because programs are held.
        main->buttons()[1]->click();
        QCOMPARE(t->platform.programs, QStringList{QStringLiteral("/bin/note")});
        QVERIFY(app.isProgramRunning());
        QCOMPARE(enabled(), (QList<bool>{false, false, false}));
        const int lockCount = t->platform.lockCount;
        app.onRestoreAdmin();
        app.onReturnToLock();
        // showAdminScreen() refuses while the screen is locked and logs this warning, which the
        // test declares as expected.
        QTest::ignoreMessage(QtWarningMsg, "the admin screen is not shown while the screen is locked");
        QVERIFY(!app.showAdminScreen());
        QVERIFY(!admin || !admin->isVisible());
        // The lock screen is not locked again over the running program.
        QCOMPARE(t->platform.lockCount, lockCount);
        // While the program runs, the lock screen takes no input.
        QVERIFY(!main->isEnabled());

        t->platform.finishPrograms();
        QVERIFY(!app.isProgramRunning());
        // Once the program ends, the screen and the lock-mode menu pattern come back.
        QVERIFY(main->isEnabled());
        QCOMPARE(enabled(), (QList<bool>{false, true, false}));
    }

    // --- button clicks and special actions -----------------------------------------------------------

    LockScreen* LoadWithButtons(const std::vector<ButtonRecord>& buttons) {
        t->buttons.setRecords(buttons);
        t->buttons.save();
        // "False" avoids the improper-shutdown message, and RecordLog "1" turns logging on.
        t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        t->store.save(Key::RecordLog, QStringLiteral("1"));
        LoadMain();
        // The load's own "01 Accessed" entry is removed, so each test sees only the events of its
        // clicks.
        QFile::remove(t->path(QStringLiteral("usage.log")));
        return main;
    }

    void buttonDispatch_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("path");
        // A path starting with '&' is a special action, matched without regard to case. An unknown
        // special action only logs 09.
        QTest::addColumn<QString>("answer"); // how a prompt is answered: "yes", "no", "" (none expected)
        QTest::addColumn<QStringList>("events");
        QTest::addColumn<QStringList>("programs");
        QTest::addColumn<QString>("prompt");
        QTest::newRow("program with argument")
            << "&Edit"
            << "/usr/bin/edit /R"
            << "" << strings({"09 Run Program - &Edit"}) << strings({"/usr/bin/edit /R"}) << "";
        QTest::newRow("empty path") << "Nothing"
                                    << ""
                                    << "" << strings({"09 Run Program - Nothing"}) << QStringList() << "";
        QTest::newRow("unknown special path")
            << "Reboot"
            << "&reboot"
            << "" << strings({"09 Run Program - Reboot"}) << QStringList() << "";
        QTest::newRow("restart in lower case, No")
            << "R"
            << "&restart"
            << "no" << strings({"09 Run Program - R", "04 Attempted Restart"}) << QStringList()
            << "Confirmation";
        // The default admin caption opens the password prompt whatever the path holds.
        QTest::newRow("admin caption wins over the path")
            << "&Admin (Default)"
            << "/usr/bin/edit"
            << "no"
            << strings({"09 Run Program - &Admin (Default)", "06 Attempted Admin Login",
                        "07 Failed Admin Login - False"})
            << QStringList() << "Enter Password";
        // The &MsDos action logs 17 and runs CommandShell only when the prompt is answered with
        // OK; Cancel logs 17 but runs nothing.
        QTest::newRow("ms-dos, OK") << "Dos"
                                    << "&MsDos"
                                    << "yes" << strings({"09 Run Program - Dos", "17 Entered MS-DOS Mode"})
                                    << strings({"my-terminal -e sh"}) << "MS-DOS Mode";
        QTest::newRow("ms-dos, Cancel") << "Dos"
                                        << "&msdos"
                                        << "no" << strings({"09 Run Program - Dos", "17 Entered MS-DOS Mode"})
                                        << QStringList() << "MS-DOS Mode";
    }

    void buttonDispatch() {
        QFETCH(QString, caption);
        QFETCH(QString, path);
        QFETCH(QString, answer);
        QFETCH(QStringList, events);
        QFETCH(QStringList, programs);
        QFETCH(QString, prompt);
        t->ctx.conf.CommandShell = QStringLiteral("my-terminal -e sh");
        LoadWithButtons({ButtonRecord{caption, 0, 0, 1500, 600, path},
                         ButtonRecord{QStringLiteral("Other"), 0, 900, 1500, 600, {}}});
        QString asked;
        if (!answer.isEmpty())
            whenModal([&](QWidget* w) {
                asked = w->windowTitle();
                auto* d = qobject_cast<PromptDialog*>(w);
                QVERIFY(d);
                (answer == QLatin1String("yes") ? d->okButton() : d->cancelButton())->click();
            });
        main->buttons()[1]->click();
        QCOMPARE(asked, prompt);
        QCOMPARE(loggedCodes(*t), events);
        QCOMPARE(t->platform.programs, programs);
        // Re-enabling may come after the click returns, so QTRY waits, checking first that the
        // screen still exists.
        QTRY_VERIFY(main && main->buttons()[1]->isEnabled() && main->buttons()[2]->isEnabled());
        // No row reaches a power action; restart with No stops at the prompt.
        QVERIFY(t->platform.powerActions.isEmpty());
    }

    // While a program runs: the buttons and the screen take no input, the timer waits, the grab is let go.
    void programRun() {
        const QString dir = t->path(QStringLiteral("tools"));
        QDir().mkpath(dir);
        // A path with a folder runs with that folder as its working folder, and its argument stays
        // on the command line.
        LoadWithButtons(
            {ButtonRecord{QStringLiteral("&Tool"), 0, 0, 1500, 600, dir + QStringLiteral("/tool -x")},
             ButtonRecord{QStringLiteral("Bare"), 0, 900, 1500, 600, QStringLiteral("bare-program")}});
        bool checked = false;
        t->platform.onRunProgram = [&](const QString&) {
            checked = true;
            QVERIFY(!main->buttons()[1]->isEnabled() && !main->buttons()[2]->isEnabled());
            QVERIFY(!main->isEnabled());
            QVERIFY(!main->idleTimer()->isActive());
            // The lock stays on during the run, but the grab is released so the program gets
            // input.
            QVERIFY(t->platform.locked && !t->platform.grabbed);
            // Keys typed at the lock screen meanwhile are dropped, not kept for later.
            QTest::keyClick(main, Qt::Key_A, Qt::AltModifier);
        };
        main->buttons()[1]->click();
        QVERIFY(checked);
        // Had the key been kept, the admin prompt would open now.
        bool prompted = false;
        {
            QTimer closer;
            // Any modal that comes up is closed and noted during the 400 ms wait, so a kept Alt+A
            // would show as prompted.
            connect(&closer, &QTimer::timeout, [&] {
                if (QWidget* w = QApplication::activeModalWidget()) {
                    prompted = true;
                    w->close();
                }
            });
            closer.start(5);
            QTest::qWait(400);
        }
        QVERIFY(!prompted);
        // No "06 " entry means the admin prompt was never opened.
        QVERIFY(!loggedCodes(*t).join(QLatin1Char(' ')).contains(QLatin1String("06 ")));
        QCOMPARE(t->platform.workingFolders, QStringList{dir});
        QVERIFY(main->isEnabled() && main->buttons()[1]->isEnabled() && main->idleTimer()->isActive());
        QVERIFY(t->platform.grabbed);
        // The shell's input handling is suspended once for the run and resumed once after it.
        QCOMPARE(t->platform.suspendCount, 1);
        QCOMPARE(t->platform.resumeCount, 1);
        // A bare program name runs in the program's folder; one that cannot start leaves only event 9.
        t->platform.onRunProgram = nullptr;
        // programStarts false makes the next program fail to start.
        t->platform.programStarts = false;
        QFile::remove(t->path(QStringLiteral("usage.log")));
        main->buttons()[2]->click();
        // A bare name runs with the data folder as its working folder; the recorded folder lacks
        // the trailing slash.
        QCOMPARE(t->platform.workingFolders.last() + QLatin1Char('/'), t->ctx.dataFolder);
        // A program that cannot start logs only 09 and leaves the screen usable and grabbed.
        QCOMPARE(loggedCodes(*t), strings({"09 Run Program - Bare"}));
        QVERIFY(main->isEnabled() && main->buttons()[2]->isEnabled() && t->platform.grabbed);
        QDir::setCurrent(QDir::tempPath());
    }

    void shutdownAndRestart_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("yes");
        QTest::addColumn<QStringList>("events");
        // The special paths match in any letter case; only Yes logs the completed event.
        QTest::newRow("shut down, Yes")
            << "&SHUTDOWN" << true << strings({"02 Attempted Shutdown", "03 Completed Shutdown"});
        QTest::newRow("shut down, No") << "&ShutDown" << false << strings({"02 Attempted Shutdown"});
        QTest::newRow("restart, Yes")
            << "&Restart" << true << strings({"04 Attempted Restart", "05 Completed Restart"});
    }

    void shutdownAndRestart() {
        QFETCH(QString, path);
        QFETCH(bool, yes);
        QFETCH(QStringList, events);
        LoadWithButtons({});
        whenModal([&](QWidget* w) {
            auto* d = qobject_cast<PromptDialog*>(w);
            QVERIFY2(d, w->metaObject()->className());
            (yes ? d->okButton() : d->cancelButton())->click();
        });
        // The special path is run directly, without a button.
        main->runSpecialPath(path);
        QCOMPARE(loggedCodes(*t), events);
        QCOMPARE(t->platform.powerActions.size(), yes ? 1 : 0);
        // Upper-cased "&RESTART" gives a restart; the shut-down paths give a shutdown.
        if (yes)
            QCOMPARE(t->platform.powerActions.first(), path.toUpper() == QLatin1String("&RESTART")
                                                           ? PowerAction::Restart
                                                           : PowerAction::Shutdown);
        // Yes unlocks and clears the running mark; No leaves both as they were.
        QCOMPARE(t->platform.unlockCount, yes ? 1 : 0);
        QCOMPARE(t->store.read(Key::CurrentlyRunning),
                 yes ? QStringLiteral("False") : QStringLiteral("True"));
    }

    void floppyExplorer() {
        LoadWithButtons({ButtonRecord{QStringLiteral("&Files"), 0, 0, 1500, 600, QStringLiteral("&explore")},
                         ButtonRecord{QStringLiteral("Two"), 0, 900, 1500, 600, {}}});
        // Drive A's folder must exist for the explorer to open.
        QVERIFY(QDir().mkpath(t->ctx.conf.DriveA));
        int shown = 0;
        whenModal([&](QWidget* w) {
            auto* explorer = qobject_cast<FloppyExplorer*>(w);
            QVERIFY2(explorer, w->metaObject()->className());
            explorer->close();
            ++shown;
            // The explorer is parented to the main screen.
            QCOMPARE(explorer->parentWidget(), main.data());
            QCOMPARE(t->platform.grabWindow, explorer->windowHandle()); // on top of the lock
            QVERIFY(!main->buttons()[1]->isEnabled() && !main->buttons()[2]->isEnabled());
            // The button list file went away meanwhile: the count stays, the same buttons come back.
            QFile::remove(t->path(QStringLiteral("butticon.lst")));
        });
        main->buttons()[1]->click();
        QCOMPARE(shown, 1);
        // Opening the explorer logs 25 after the 09 of the click.
        QCOMPARE(loggedCodes(*t), strings({"09 Run Program - &Files", "25 Floppy Explorer Opened"}));
        QVERIFY(main->buttons()[1]->isEnabled() && main->buttons()[2]->isEnabled());
    }

    // --- user log-in -------------------------------------------------------------------------------

    void logInPanelLayout() {
        LoadWithButtons({});
        // "&LogOut" shows the panel even though no users.lst exists.
        main->runSpecialPath(QStringLiteral("&LogOut"));
        QVERIFY(!main->logInPanel()->isHidden());
        const struct {
            QWidget* w;
            int left, top, width, height;
        } cases[] = {{main->logInPanel()->userNameBox(), 960, 600, 1452, 288},
                     {main->logInPanel()->passwordBox(), 960, 924, 1452, 288},
                     {main->logInPanel()->logInButton(), 0, 1320, 1092, 852},
                     {main->logInPanel()->shutDownButton(), 1320, 1320, 1092, 852}};
        // Each control at least its drawn size; moved right or grown only where this computer's font needs
        // it.
        for (const auto& c : cases) {
            const QRect drawn = twipsRect(c.left, c.top, c.width, c.height);
            // The top is exact, but the left may move right where a wider label needs room.
            QVERIFY(c.w->x() >= drawn.x() && c.w->y() == drawn.y());
            QVERIFY(c.w->width() >= drawn.width() && c.w->height() >= drawn.height());
        }
        QCOMPARE(main->logInPanel()->userNameLabel()->pos(), QPoint(0, twipsToPixels(600)));
        QCOMPARE(main->logInPanel()->passwordLabel()->pos(), QPoint(0, twipsToPixels(960)));
        QCOMPARE(main->logInPanel()->logInLabel()->text(), QStringLiteral("Log In"));
        QCOMPARE(main->logInPanel()->logInLabel()->font().pointSize(), 24);
        QCOMPARE(main->logInPanel()->passwordBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(main->logInPanel()->userNameBox()->toolTip(), QStringLiteral("Enter user name"));
        QCOMPARE(main->logInPanel()->passwordBox()->toolTip(), QStringLiteral("Enter user password"));
        QCOMPARE(main->logInPanel()->logInButton()->text(), QStringLiteral("&Log In"));
        QCOMPARE(main->logInPanel()->shutDownButton()->text(), QStringLiteral("&Shut Down"));
        QVERIFY(main->logInPanel()->logInButton()->isDefault());
        QCOMPARE(main->logInPanel()->logInButton()->toolTip(),
                 QStringLiteral("Log in with this user name and password"));
        QCOMPARE(main->logInPanel()->shutDownButton()->toolTip(), QStringLiteral("Shut down the computer"));
        // The log-out left the button table alone and removed every run-time button.
        QCOMPARE(main->buttons().size(), 1);
        QCOMPARE(loggedCodes(*t), strings({"22 Logged Out"}));
        // Shut Down asks the shut-down question.
        QString asked;
        whenModal([&](QWidget* w) {
            asked = qobject_cast<PromptDialog*>(w)->textLabel()->text();
            qobject_cast<PromptDialog*>(w)->cancelButton()->click();
        });
        QTest::mouseClick(main->logInPanel()->shutDownButton(), Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("Are you sure you want to shut down?"));
    }

    // The unlock key also works while the cursor is in a log-in box (which would take Alt+A as text).
    void adminShortcutFromTheLogInPanel() {
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"Ann\"\r\n\"pw\"\r\n");
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        LoadMain();
        QVERIFY(!main->logInPanel()->isHidden());
        for (QLineEdit* box : {main->logInPanel()->userNameBox(), main->logInPanel()->passwordBox()}) {
            QString title;
            whenModal([&](QWidget* w) {
                title = w->windowTitle();
                qobject_cast<PromptDialog*>(w)->cancelButton()->click();
            });
            // Alt+A on the box opens the password prompt instead of reaching the box.
            QTest::keyClick(box, Qt::Key_A, Qt::AltModifier);
            QTRY_COMPARE(title, QStringLiteral("Enter Password"));
            // The box stays empty, so the key was not taken as text.
            QCOMPARE(box->text(), QString());
        }
    }

    void logInRules_data() {
        QTest::addColumn<QByteArray>("users"); // empty: no users.lst
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("events");
        const QByteArray list(" 2 \r\n\"Ann\"\r\n\"Secret\"\r\n\"Smith, J.\"\r\n\"pw\"\r\n");
        // Names and passwords match without regard to case, a comma in a name does no harm, and
        // the typed name is logged as typed.
        QTest::newRow("user in mixed case") << list << "aNN"
                                            << "sECRET" << strings({"20 Completed User Login - aNN"});
        QTest::newRow("name with a comma") << list << "smith, j."
                                           << "PW" << strings({"20 Completed User Login - smith, j."});
        // With no users.lst only root can log in, with any user name.
        QTest::newRow("root without a list") << QByteArray() << "kelp"
                                             << "Qx7b" << strings({"20 Completed User Login - kelp"});
        // A failed log-in logs the name and eight asterisks, or nothing after the comma when both
        // boxes are empty.
        QTest::newRow("wrong password") << list << "Ann"
                                        << "secrets" << strings({"21 Failed User Login - Ann, ********"});
        // The password must belong to the named user; another user's password fails.
        QTest::newRow("password of another user")
            << list << "Ann"
            << "pw" << strings({"21 Failed User Login - Ann, ********"});
        QTest::newRow("nothing typed") << list << ""
                                       << "" << strings({"21 Failed User Login - , "});
        // A list with fewer users than its count still lets the users present log in.
        QTest::newRow("list shorter than its count")
            << QByteArray(" 3 \r\n\"Ann\"\r\n\"Secret\"\r\n") << "ann"
            << "secret" << strings({"20 Completed User Login - ann"});
    }

    void logInRules() {
        QFETCH(QByteArray, users);
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QStringList, events);
        // Rows whose first event is 20 are accepted log-ins.
        const bool accepted = events.first().startsWith(QLatin1String("20"));
        if (!users.isEmpty())
            t->write(QStringLiteral("users.lst"), users);
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        LoadWithButtons({ButtonRecord{QStringLiteral("&One"), 0, 0, 1500, 600, {}}});
        // Without a list the panel would not show, so logging out brings it up.
        if (users.isEmpty())
            main->runSpecialPath(QStringLiteral("&LOGOUT"));
        QFile::remove(t->path(QStringLiteral("usage.log")));
        QVERIFY(!main->logInPanel()->isHidden());
        QCOMPARE(main->buttons().size(), 1);
        QTest::keyClicks(main->logInPanel()->userNameBox(), name);
        QTest::keyClicks(main->logInPanel()->passwordBox(), password);
        QTest::keyClick(main->logInPanel()->passwordBox(), Qt::Key_Return);
        QCOMPARE(loggedCodes(*t), events);
        // An accepted log-in hides the panel; a refused one shows the error and keeps it.
        QCOMPARE(main->logInPanel()->isHidden(), accepted);
        QCOMPARE(MessageBox::shown().contains(QStringLiteral("Error|Invalid username and/or password!")),
                 !accepted);
        // Both boxes keep what was typed, whatever the outcome.
        QCOMPARE(main->logInPanel()->userNameBox()->text(), name);
        QCOMPARE(main->logInPanel()->passwordBox()->text(), password);
        // An accepted log-in builds the list buttons without tooltips; a refused one builds none.
        QCOMPARE(main->buttons().size(), accepted ? 2 : 1);
        if (accepted) {
            QCOMPARE(main->buttons()[1]->text(), QStringLiteral("&One"));
            QCOMPARE(main->buttons()[1]->toolTip(), QString()); // no tooltips after a log-in
        }
    }

    // Log-in, log-out, log-in again: the list is read afresh, the buttons are numbered from 1 again, and the
    // boxes still hold the previous user's name and password.
    void logOutAndInAgain() {
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"Ann\"\r\n\"pw\"\r\n");
        t->store.save(Key::EnableUsers, QStringLiteral("1"));
        LoadWithButtons({ButtonRecord{QStringLiteral("&Out"), 0, 0, 1500, 600, QStringLiteral("&LogOut")},
                         ButtonRecord{QStringLiteral("Two"), 0, 900, 1500, 600, QStringLiteral("/bin/two")}});
        QTest::keyClicks(main->logInPanel()->userNameBox(), QStringLiteral("ann"));
        QTest::keyClicks(main->logInPanel()->passwordBox(), QStringLiteral("PW"));
        // Return in the name box logs in as well as Return in the password box.
        QTest::keyClick(main->logInPanel()->userNameBox(), Qt::Key_Return);
        QCOMPARE(main->buttons().size(), 3);
        main->buttons()[1]->click(); // log out
        QCOMPARE(main->buttons().size(), 1);
        QVERIFY(!main->logInPanel()->isHidden());
        // Logging out removes the buttons from the screen but leaves the stored table of two
        // records.
        QCOMPARE(t->buttons.count(), 2);
        QCOMPARE(main->logInPanel()->userNameBox()->text(), QStringLiteral("ann"));
        // The user is gone from the list: the same name and password no longer open.
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"Bob\"\r\n\"pw\"\r\n");
        QTest::keyClick(main->logInPanel()->passwordBox(), Qt::Key_Return);
        QVERIFY(!main->logInPanel()->isHidden());
        // "ANN" matches the typed "ann" without regard to case.
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"ANN\"\r\n\"pw\"\r\n");
        QTest::keyClick(main->logInPanel()->passwordBox(), Qt::Key_Return);
        QVERIFY(main->logInPanel()->isHidden());
        QCOMPARE(main->buttons().size(), 3);
        // The rebuilt buttons are numbered from 1 again.
        QCOMPARE(main->buttons()[1]->objectName(), QStringLiteral("cmdButton_1"));
        main->buttons()[2]->click();
        QCOMPARE(t->platform.programs, QStringList{QStringLiteral("/bin/two")});
        QCOMPARE(loggedCodes(*t), strings({"20 Completed User Login - ann", "09 Run Program - &Out",
                                           "22 Logged Out", "21 Failed User Login - ann, ********",
                                           "20 Completed User Login - ann", "09 Run Program - Two"}));
    }

    // --- idle timer, clock, screen savers ------------------------------------------------------------

    LockScreen* LoadForTicks(const QString& delay, const QString& saver) {
        t->store.save(Key::ScreenSaverDelay, delay);
        t->store.save(Key::ScreenSaverPath, saver);
        LoadWithButtons({});
        // Ticks come from the test alone (the real timer would fire once a second).
        main->idleTimer()->stop();
        return main;
    }

    void idleCountAndDelay_data() {
        QTest::addColumn<QString>("delay");
        QTest::addColumn<QString>("saver");
        QTest::addColumn<int>("ticks");
        QTest::addColumn<int>("idle"); // the count after the ticks
        // With no saver, the count goes back to 0 when it reaches the delay. An empty entry and a
        // two-character entry both count as none.
        QTest::newRow("(None) resets at the delay") << "3"
                                                    << "(None)" << 3 << 0;
        QTest::newRow("(None), one more tick") << "3"
                                               << "(None)" << 4 << 1;
        QTest::newRow("empty saver counts as (None)") << "2"
                                                      << "" << 2 << 0;
        QTest::newRow("short saver counts as (None)") << "2"
                                                      << "ab" << 2 << 0;
        // A delay that is not a positive whole number never triggers, so the count just grows by
        // one per tick.
        QTest::newRow("delay not a number") << "soon"
                                            << "(None)" << 5 << 5;
        QTest::newRow("delay 0 never reached") << "0"
                                               << "(None)" << 5 << 5;
        QTest::newRow("delay with a fraction") << "2.5"
                                               << "(None)" << 5 << 5;
    }

    void idleCountAndDelay() {
        QFETCH(QString, delay);
        QFETCH(QString, saver);
        QFETCH(int, ticks);
        QFETCH(int, idle);
        LoadForTicks(delay, saver);
        main->idleWatcher()->setIdleSeconds(0);
        for (int i = 0; i < ticks; ++i)
            main->onIdleTick();
        QCOMPARE(int(main->idleWatcher()->idleSeconds()), idle);
        // No tick here starts a saver, so nothing is logged.
        QVERIFY(loggedCodes(*t).isEmpty());
    }

    void idleCountStopsAtItsMaximum() {
        LoadForTicks(QStringLiteral("0"), QStringLiteral("Blank Screen"));
        main->idleWatcher()->setIdleSeconds(32766);
        main->onIdleTick();
        main->onIdleTick();
        // The count stops at 32767 instead of growing further.
        QCOMPARE(int(main->idleWatcher()->idleSeconds()), 32767);
    }

    void activityResetsTheCount() {
        LoadForTicks(QStringLiteral("300"), QStringLiteral("(None)"));
        auto check = [&](const char* what, auto act) {
            // Each action starts from a count of 7, and any activity must bring it to 0.
            main->idleWatcher()->setIdleSeconds(7);
            act();
            if (main->idleWatcher()->idleSeconds() != 0)
                QFAIL(what);
        };
        check("move over the window", [&] { sendMouseMove(main, QPoint(300, 300)); });
        check("move over Unlock", [&] { sendMouseMove(main->unlockLabel(), QPoint(1, 1)); });
        check("move over the title", [&] { sendMouseMove(main->titleLabel(), QPoint(1, 1)); });
        check("move over the picture", [&] { sendMouseMove(main->backgroundPicture(), QPoint(1, 1)); });
        check("move over a button", [&] { sendMouseMove(main->buttons()[1], QPoint(1, 1)); });
        check("key on the window", [&] { QTest::keyClick(main, Qt::Key_X); });
        check("key on a button", [&] { QTest::keyClick(main->buttons()[1], Qt::Key_X); });
        // Moving over the log-in panel is not activity.
        main->idleWatcher()->setIdleSeconds(7);
        // Moving over the log-in panel leaves the count at 7.
        sendMouseMove(main->logInPanel()->userNameBox(), QPoint(1, 1));
        QCOMPARE(int(main->idleWatcher()->idleSeconds()), 7);
    }

    void blankScreen() {
        LoadForTicks(QStringLiteral("2"), QStringLiteral("Blank Screen"));
        // The timer is active, so the saver can stop it and start it again, but it never fires
        // during the test.
        main->idleTimer()->setInterval(3600 * 1000);
        main->idleTimer()->start(); // active, but never firing during the test
        main->idleWatcher()->setIdleSeconds(0);
        // The first tick brings the count to 1, below the delay of 2, so no saver starts.
        main->onIdleTick();
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        bool reached = false;
        whenModal([&](QWidget* w) {
            auto* blank = qobject_cast<BlankSaver*>(w);
            QVERIFY(blank);
            reached = true;
            QCOMPARE(blank->windowTitle(), QStringLiteral("Wardenhouse - Blank Screen Screensaver"));
            QCOMPARE(blank->geometry(), lockScreenGeometry());
            QCOMPARE(t->platform.grabWindow, blank->windowHandle()); // the grabs follow the saver
            QVERIFY(QGuiApplication::overrideCursor() &&
                    QGuiApplication::overrideCursor()->shape() == Qt::BlankCursor);
            QVERIFY(!main->idleTimer()->isActive());
            QCOMPARE(loggedCodes(*t), strings({"18 Started Screen Saver"}));
            // Clicks, Shift and the arrows and five moves leave it up; the sixth move ends it.
            QTest::mouseClick(blank, Qt::LeftButton);
            QTest::keyClick(blank, Qt::Key_Shift);
            QTest::keyClick(blank, Qt::Key_Left);
            QTest::keyClick(blank, Qt::Key_F5);
            for (int i = 1; i <= 5; ++i)
                sendMouseMove(blank, QPoint(10 * i, 10));
            QVERIFY(blank->isVisible());
            QCOMPARE(int(main->idleWatcher()->idleSeconds()),
                     2); // moves over the saver are not lock-screen activity
            sendMouseMove(blank, QPoint(70, 10));
        });
        // The second tick reaches the delay and opens the saver. The call blocks in the saver's
        // modal loop until the sixth move ends it.
        main->onIdleTick();
        QTRY_VERIFY(reached);
        QTRY_COMPARE(loggedCodes(*t), strings({"18 Started Screen Saver", "19 Exited Screen Saver"}));
        // Ending the saver sets the count back to 0, removes the blank cursor, returns the grab to
        // the cover and restarts the timer.
        QCOMPARE(int(main->idleWatcher()->idleSeconds()), 0);
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        QVERIFY(t->platform.grabWindow == nullptr); // back on the cover
        QVERIFY(main->idleTimer()->isActive());
    }

    void blankScreenEndsOnACharacter() {
        BlankSaver blank;
        QSignalSpy ended(&blank, &QDialog::finished);
        blank.start();
        QVERIFY(blank.isVisible());
        // Escape is a character, so it ends the saver too.
        QTest::keyClick(&blank, Qt::Key_Escape); // a control character counts too
        QCOMPARE(ended.size(), 1);
        QVERIFY(!blank.isVisible());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
    }

    void saverPrograms_data() {
        QTest::addColumn<QString>("entry");
        // [w] entries run from savers/ with " /s" added. [s] entries run from system/ with ".scr
        // /s" added, even though the file there has no extension.
        QTest::addColumn<QString>("command"); // relative to dataFolder; empty: nothing runs
        QTest::newRow("[w]") << "Marquee[w]"
                             << "savers/Marquee.scr /s";
        QTest::newRow("[w] with a blank") << "My Saver[w]"
                                          << "savers/My Saver.scr /s";
        QTest::newRow("[s]") << "Flying[s]"
                             << "system/Flying.scr /s";
        QTest::newRow("not in the folder") << "Gone[w]"
                                           << "";
        // An entry holding a path or a command line of its own runs nothing, even where the file
        // exists.
        QTest::newRow("a path of its own") << "../tools/evil[w]"
                                           << "";
        QTest::newRow("a command line of its own") << "xterm -e sh[s]"
                                                   << "";
    }

    void saverPrograms() {
        QFETCH(QString, entry);
        QFETCH(QString, command);
        makeExecutable(t->path(QStringLiteral("savers/Marquee.scr")));
        makeExecutable(t->path(QStringLiteral("savers/My Saver.scr")));
        makeExecutable(t->path(QStringLiteral("system/Flying")));
        makeExecutable(t->path(QStringLiteral("tools/evil.scr")));
        // The S folder moves to system/ in the temporary folder, so Flying[s] resolves there.
        t->ctx.conf.SaverFolderS = t->path(QStringLiteral("system"));
        LoadForTicks(QStringLiteral("1"), entry);
        main->idleWatcher()->setIdleSeconds(0);
        // Nobody may be at the machine: the lock keeps the keyboard and pointer while the saver runs, and
        // the screen takes no input of its own.
        bool keptMeanwhile = true;
        t->platform.onRunProgram = [&](const QString&) {
            // While the saver program runs, the grab stays on and the screen takes no input.
            keptMeanwhile = t->platform.grabbed && !main->isEnabled();
        };
        main->onIdleTick();
        QCOMPARE(t->platform.programs, command.isEmpty() ? QStringList() : QStringList{t->path(command)});
        QVERIFY(keptMeanwhile);
        // Unlike a program button, a saver does not suspend the shell's input handling.
        QCOMPARE(t->platform.suspendCount, 0);
        // Events 18 and 19 whether or not a program ran; 19 once it has ended.
        QTRY_COMPARE(loggedCodes(*t), strings({"18 Started Screen Saver", "19 Exited Screen Saver"}));
        // The count goes back to 0, and afterwards the screen is usable and still grabbed.
        QCOMPARE(int(main->idleWatcher()->idleSeconds()), 0);
        QVERIFY(main->isEnabled() && t->platform.grabbed);
    }

    // Input the shell sees while a saver program runs ends it (the program is asked to end; its end brings
    // event 19); windows appearing under a still pointer do not.
    void saverProgramEndedByInput_data() {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("ends");
        QTest::newRow("key") << "key" << true;
        QTest::newRow("click") << "click" << true;
        QTest::newRow("pointer moved") << "move" << true;
        QTest::newRow("pointer still") << "still" << false;
    }

    void saverProgramEndedByInput() {
        QFETCH(QString, input);
        QFETCH(bool, ends);
        makeExecutable(t->path(QStringLiteral("savers/Marquee.scr")));
        t->platform.holdPrograms = true;
        // The cursor is placed before the load, so the "still" row sees the same position when the
        // move arrives.
        QCursor::setPos(QPoint(20, 20));
        LoadForTicks(QStringLiteral("1"), QStringLiteral("Marquee[w]"));
        main->idleWatcher()->setIdleSeconds(0);
        main->onIdleTick();
        QCOMPARE(t->platform.running.size(), 1);
        if (input == QLatin1String("key")) {
            // Alt+A here only ends the saver; no password prompt opens.
            QTest::keyClick(main, Qt::Key_A, Qt::AltModifier); // the admin shortcut too: no prompt
        } else if (input == QLatin1String("click")) {
            QTest::mouseClick(main->unlockLabel(), Qt::LeftButton);
        } else {
            if (input == QLatin1String("move"))
                QCursor::setPos(QPoint(300, 200));
            // The synthetic move leaves the cursor where it was. Only the "move" row changed the
            // real position before it.
            sendMouseMove(main, QPoint(5, 5));
        }
        // Input asks the program to end exactly once. A still pointer asks nothing.
        QCOMPARE(t->platform.endRequests, ends ? 1 : 0);
        QCOMPARE(loggedCodes(*t), ends ? strings({"18 Started Screen Saver", "19 Exited Screen Saver"})
                                       : strings({"18 Started Screen Saver"}));
        // When input ended the saver, 19 is logged and the screen is enabled even before the held
        // program finishes; otherwise the screen stays disabled.
        QCOMPARE(main->isEnabled(), ends);
        t->platform.finishPrograms();
        QVERIFY(main->isEnabled());
        // No message or modal is left once the program finishes.
        QCOMPARE(MessageBox::shown(), QStringList());
        QVERIFY(!QApplication::activeModalWidget());
    }

    void clock_data() {
        QTest::addColumn<QTime>("time");
        QTest::addColumn<QString>("caption");
        // 12-hour captions with the hour unpadded, the minutes padded, and 12 for both midnight
        // and noon.
        QTest::newRow("midnight") << QTime(0, 0) << "12:00 AM";
        QTest::newRow("just after") << QTime(0, 5) << "12:05 AM";
        QTest::newRow("morning") << QTime(9, 7) << "9:07 AM";
        QTest::newRow("noon") << QTime(12, 0) << "12:00 PM";
        QTest::newRow("afternoon") << QTime(13, 5) << "1:05 PM";
        QTest::newRow("last minute") << QTime(23, 59, 59) << "11:59 PM";
    }

    void clock() {
        QFETCH(QTime, time);
        QFETCH(QString, caption);
        const QLocale before;
        // A German default locale during the load checks that the caption does not follow the
        // default locale.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        t->clock.time = QDateTime(QDate(2001, 1, 31), time);
        LoadForTicks(QStringLiteral("300"), QStringLiteral("(None)"));
        // The locale is restored before the checks, so a failure cannot leave it set for later
        // tests.
        QLocale::setDefault(before);
        QCOMPARE(main->clockLabel()->text(), caption);
        QCOMPARE(main->clockLabel()->toolTip(), QStringLiteral("Wednesday, January 31, 2001"));
    }

    // The clock changes on the tick whose seconds read 00, or on the first tick of a new minute when the
    // tick of second 00 came a little late; other ticks leave it.
    void clockOnFullMinutes() {
        auto at = [&](int h, int m, int sec) {
            t->clock.time = QDateTime(QDate(2001, 2, 3), QTime(h, m, sec));
        };
        at(14, 58, 30);
        LoadForTicks(QStringLiteral("300"), QStringLiteral("(None)"));
        QCOMPARE(main->clockLabel()->text(), QStringLiteral("2:58 PM"));
        at(14, 58, 59);
        main->onIdleTick();
        QCOMPARE(main->clockLabel()->text(), QStringLiteral("2:58 PM"));
        at(15, 0, 0);
        main->onIdleTick();
        QCOMPARE(main->clockLabel()->text(), QStringLiteral("3:00 PM"));
        QCOMPARE(main->clockLabel()->toolTip(), QStringLiteral("Saturday, February 03, 2001"));
        // "stale" shows whether the next tick rewrites the caption.
        main->clockLabel()->setText(QStringLiteral("stale"));
        at(15, 0, 1);
        main->onIdleTick();
        QCOMPARE(main->clockLabel()->text(), QStringLiteral("stale")); // not refreshed within the minute
        // 15:01:01 is the first tick of a new minute, so the caption is refreshed even though its
        // seconds are not 00.
        at(15, 1, 1);                                                  // the tick of 15:01:00 came late
        main->onIdleTick();
        QCOMPARE(main->clockLabel()->text(), QStringLiteral("3:01 PM"));
    }

    // --- command lines -----------------------------------------------------------------------------

    void commandLines_data() {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        // The program is the longest leading part of the line that names a known program; the rest
        // is split into arguments, with quotes grouping words. An unknown path is cut at its first
        // blank, and surrounding blanks are trimmed.
        QTest::newRow("program and argument") << "/opt/tools/edit /R"
                                              << "/opt/tools/edit" << strings({"/R"});
        QTest::newRow("blank in the folder") << "/opt/My Games/run -x \"a b\""
                                             << "/opt/My Games/run" << strings({"-x", "a b"});
        QTest::newRow("blank in the name") << "/opt/savers/My Saver.scr /s"
                                           << "/opt/savers/My Saver.scr" << strings({"/s"});
        QTest::newRow("longest part wins") << "/opt/tools/edit now"
                                           << "/opt/tools/edit now" << QStringList();
        QTest::newRow("quoted") << "\"/opt/My Games/run\" -x"
                                << "/opt/My Games/run" << strings({"-x"});
        QTest::newRow("unknown: words") << "/opt/none here -y"
                                        << "/opt/none" << strings({"here", "-y"});
        QTest::newRow("bare name") << "xmessage  -default okay"
                                   << "xmessage" << strings({"-default", "okay"});
        QTest::newRow("blanks around") << "  /opt/tools/edit   /R  "
                                       << "/opt/tools/edit" << strings({"/R"});
        QTest::newRow("empty") << "   "
                               << "" << QStringList();
    }

    void commandLines() {
        QFETCH(QString, line);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const QStringList programs{QStringLiteral("/opt/tools/edit"), QStringLiteral("/opt/tools/edit now"),
                                   QStringLiteral("/opt/My Games/run"),
                                   QStringLiteral("/opt/savers/My Saver.scr")};
        const ProgramCall call =
            splitProgramCommand(line, [&](const QString& p) { return programs.contains(p); });
        QCOMPARE(call.program, program);
        QCOMPARE(call.arguments, arguments);
    }

    void systemSaverNames() {
        makeExecutable(t->path(QStringLiteral("system/Flying")));
        t->write(QStringLiteral("system/Plain"), "not a program");
        const QString folder = t->path(QStringLiteral("system"));
        // "Flying.scr" inside the folder maps to the executable "Flying" there.
        QCOMPARE(systemSaverFor(folder + QStringLiteral("/Flying.scr"), folder, {}),
                 folder + QStringLiteral("/Flying"));
        QCOMPARE(
            systemSaverFor(QStringLiteral("system/Flying.scr"), folder + QLatin1Char('/'), t->ctx.dataFolder),
            folder + QStringLiteral("/Flying"));
        // A non-executable file, a missing file, a name without .scr and a file outside the folder
        // all give an empty string.
        QCOMPARE(systemSaverFor(folder + QStringLiteral("/Plain.scr"), folder, {}), QString());
        QCOMPARE(systemSaverFor(folder + QStringLiteral("/Gone.scr"), folder, {}), QString());
        QCOMPARE(systemSaverFor(folder + QStringLiteral("/Flying"), folder, {}), QString());
        QCOMPARE(systemSaverFor(t->path(QStringLiteral("Flying.scr")), folder, {}), QString());
        // "../system/" points back into the same folder, so it still maps to Flying.
        QCOMPARE(systemSaverFor(folder + QStringLiteral("/../system/Flying.scr"), folder, {}),
                 folder + QStringLiteral("/Flying"));
    }
};

// This file has its own main and builds as a separate program from the settings tests.
QTEST_MAIN(ShellTest)
#include "LockScreenTest.moc"
