// The lock screen's windows: the prompt dialog, the main screen's load and its buttons, the admin shortcut,
// the background painter, the start-up form.

#include "config/ButtonList.h"
#include "config/Settings.h"
#include "config/mEncDec.h"
#include "log/mLog.h"
#include "shell/MessageBox.h"
#include "shell/ShellHooks.h"
#include "shell/Twips.h"
#include "shell/frmDialog.h"
#include "shell/frmMain.h"
#include "shell/frmStartup.h"
#include "shell/mDrawGradient.h"

#include "../../support/TempContext.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using namespace wh;

namespace {

// Runs fn on the next modal dialog once it is up.
void WhenModal(std::function<void(QWidget*)> fn, int attempts = 200)
{
    // Polls every 5 ms through a single-shot timer and re-arms itself with one fewer attempt.
    // Because the timer fires inside the event loop that a modal dialog's exec() runs, fn gets the
    // dialog while it is still open. After 200 attempts, at least a second of polling, it stops
    // silently and fn never runs. It must therefore be armed before the blocking call that opens
    // the dialog.
    QTimer::singleShot(5, [fn = std::move(fn), attempts]() mutable {
        if (QWidget* w = QApplication::activeModalWidget())
            fn(w);
        else if (attempts > 0)
            WhenModal(std::move(fn), attempts - 1);
    });
}

// Reads usage.log from the temporary folder and returns one "code text" string per entry, in file
// order. For example, an entry with code "01" and text "Accessed" becomes "01 Accessed". When
// ReadLog yields nothing, as with no file, the list is empty.
QStringList LoggedCodes(const test::TempContext& t)
{
    QStringList codes;
    if (auto entries = ReadLog(t.path(QStringLiteral("usage.log"))))
        for (const LogEntry& e : *entries)
            codes << e.code + QLatin1Char(' ') + e.text;
    return codes;
}

// Turns UTF-8 literals into a QStringList so a data row can carry the expected log lines in one
// expression.
QStringList Strings(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* s : list)
        out << QString::fromUtf8(s);
    return out;
}

// Gives the expected caption for index i of the 69-entry admin shortcut list. Indexes 0–25 are &A
// to &Z, 26–46 index into unshifted, 47 is an ampersand and a space, and 48–68 index into shifted.
// For example, i = 49 gives shifted.at(1) = '!', so "&!", and i = 55 gives shifted.at(7) = '&', so
// "&&", both matching the setting rows below.
QString Expected69(int i)
{
    // Both strings hold 21 characters, so 26 + 21 + 1 + 21 = 69 entries in all; index 68 lands on
    // the last character of shifted.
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

// Each test slot gets a fresh TempContext from init() and loses it in cleanup(), so stored
// settings, files and platform counters never carry over between tests.
class ShellTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;
    // A guarded pointer that becomes null once the form deletes itself after unload. Tests wait on
    // main.isNull(), and cleanup's delete is then a no-op on null.
    QPointer<frmMain> main;

    // Runs the whole load sequence on a new main form bound to the test context; most tests
    // inspect the state it leaves behind.
    frmMain* LoadMain()
    {
        main = new frmMain(t->ctx);
        main->load();
        return main;
    }

private slots:
    // Set once for the whole run; tests read what was shown back from MessageBox::shown() rather
    // than answering a box.
    void initTestCase() { MessageBox::setTestMode(true); }

    // Clears the recorded messages and resets every hook, so a hook installed by one test, such as
    // installAutoLoadFile, cannot fire in the next.
    void init()
    {
        t = new test::TempContext;
        MessageBox::reset();
        shellHooks() = ShellHooks{};
    }

    // The main form is deleted before the context it was built on, and hooks are reset again so no
    // lambda holding references to this test's locals outlives it.
    void cleanup()
    {
        delete main;
        delete t;
        shellHooks() = ShellHooks{};
    }

    // --- the prompt dialog -------------------------------------------------------------------------

    void dialogConfigurations_data()
    {
        // One row per DialogUse: the expected caption, the objectName of the one picture label
        // that should show, the text, both button captions, and whether the password box is shown.
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("ok");
        QTest::addColumn<QString>("cancel");
        QTest::addColumn<bool>("input");
        // Only the auto-load row expects the text argument "Install it?" as its text; the other
        // uses show fixed text whatever is passed.
        QTest::newRow("admin password") << int(DialogUse::AdminPassword) << "Enter Password" << "imgAdmin"
                                        << "Enter administrator's password:" << "&OK" << "&Cancel" << true;
        QTest::newRow("shut down") << int(DialogUse::ShutDown) << "Confirmation" << "imgShutdown"
                                   << "Are you sure you want to shut down?" << "&Yes" << "&No" << false;
        QTest::newRow("restart") << int(DialogUse::Restart) << "Confirmation" << "imgShutdown"
                                 << "Are you sure you want to restart?" << "&Yes" << "&No" << false;
        QTest::newRow("ms-dos") << int(DialogUse::MsDos) << "MS-DOS Mode" << "imgMSDOS"
                                << "To exit MS-DOS mode, type 'exit' at the C:\\> prompt." << "&OK" << "&Cancel"
                                << false;
        QTest::newRow("auto-load") << int(DialogUse::InstallAutoLoad) << "Install Auto-Load" << "imgDisk"
                                   << "Install it?" << "&Yes" << "&No" << false;
    }

    void dialogConfigurations()
    {
        QFETCH(int, use);
        QFETCH(QString, caption);
        QFETCH(QString, picture);
        QFETCH(QString, text);
        QFETCH(QString, ok);
        QFETCH(QString, cancel);
        QFETCH(bool, input);
        frmDialog d(t->ctx);
        // The same text argument goes to every use, so the rows also check which uses ignore it.
        ConfigurePromptDialog(d, DialogUse(use), QStringLiteral("Install it?"));
        QCOMPARE(d.windowTitle(), caption);
        QCOMPARE(d.lblText->text(), text);
        QCOMPARE(d.OKButton->text(), ok);
        QCOMPARE(d.CancelButton->text(), cancel);
        // The input box is shown exactly when it is in password mode, and both only for the admin
        // password use.
        QCOMPARE(!d.txtInput->isHidden(), input);
        QCOMPARE(d.txtInput->echoMode() == QLineEdit::Password, input);
        // Exactly one of the five picture labels is visible: the one whose objectName equals the
        // row's picture.
        for (QLabel* img : {d.imgAdmin, d.imgShutdown, d.imgLogOff, d.imgMSDOS, d.imgDisk})
            QCOMPARE(!img->isHidden(), img->objectName() == picture);
        QVERIFY(d.OKButton->isDefault());
        // Every use gives the same fixed size, given in twips and converted to pixels by
        // TwipsToPixels.
        QCOMPARE(d.geometry().size(), QSize(TwipsToPixels(4656), TwipsToPixels(1284)));
    }

    // Construction alone leaves the placeholder texts, a hidden normal-echo input box and a title
    // bar without a close button; ConfigurePromptDialog is what replaces these.
    void dialogDesignState()
    {
        frmDialog d(t->ctx);
        QCOMPARE(d.windowTitle(), QStringLiteral("Dialog Caption"));
        QCOMPARE(d.lblText->text(), QStringLiteral("Text"));
        QCOMPARE(d.OKButton->text(), QStringLiteral("&OKButton"));
        QCOMPARE(d.CancelButton->text(), QStringLiteral("&CancelButton"));
        QCOMPARE(d.OKButton->toolTip(), QStringLiteral("Accept and close"));
        QCOMPARE(d.CancelButton->toolTip(), QStringLiteral("Reject and close"));
        QVERIFY(d.txtInput->isHidden());
        QCOMPARE(d.txtInput->echoMode(), QLineEdit::Normal);
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(d.txtInput->geometry(), TwipsRect(720, 480, 3852, 288));
    }

    // How each way of closing answers, driven by keys and clicks as a person would.
    void dialogAnswers_data()
    {
        // The result column shows what ends up in ctx.DialogResult. The typed text is returned
        // when the password is accepted, even when it is empty. "True" and "False" are returned
        // for the yes/no uses and for Cancel or Esc. Closing the window any other way leaves an
        // empty string.
        QTest::addColumn<int>("use");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("result");
        QTest::newRow("password, Enter") << int(DialogUse::AdminPassword) << "qx7b" << "enter" << "qx7b";
        QTest::newRow("password empty, OK") << int(DialogUse::AdminPassword) << "" << "ok" << "";
        QTest::newRow("password, Esc") << int(DialogUse::AdminPassword) << "abc" << "esc" << "False";
        QTest::newRow("password, Cancel") << int(DialogUse::AdminPassword) << "abc" << "cancel" << "False";
        QTest::newRow("password, closed") << int(DialogUse::AdminPassword) << "abc" << "close" << "";
        QTest::newRow("shut down, Yes") << int(DialogUse::ShutDown) << "" << "ok" << "True";
        QTest::newRow("shut down, Enter") << int(DialogUse::ShutDown) << "" << "enter" << "True";
        QTest::newRow("restart, No") << int(DialogUse::Restart) << "" << "cancel" << "False";
        QTest::newRow("ms-dos, Esc") << int(DialogUse::MsDos) << "" << "esc" << "False";
    }

    void dialogAnswers()
    {
        QFETCH(int, use);
        QFETCH(QString, typed);
        QFETCH(QString, action);
        QFETCH(QString, result);
        // Preset to a value no row expects, so every row proves ShowPromptDialog overwrote the
        // result, including the close path that writes an empty string.
        t->ctx.DialogResult = QStringLiteral("stale");
        bool reached = false;
        // Armed before ShowPromptDialog, because that call blocks until the dialog closes; reached
        // confirms the callback actually found the dialog.
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<frmDialog*>(w);
            QVERIFY(d);
            reached = true;
            if (!typed.isEmpty())
                QTest::keyClicks(d->txtInput, typed);
            // Enter goes to the text box when it is shown, and otherwise to the dialog itself,
            // where the default OK button takes it.
            if (action == QLatin1String("enter"))
                QTest::keyClick(d->txtInput->isHidden() ? static_cast<QWidget*>(d) : d->txtInput, Qt::Key_Return);
            else if (action == QLatin1String("esc"))
                QTest::keyClick(d, Qt::Key_Escape);
            else if (action == QLatin1String("ok"))
                QTest::mouseClick(d->OKButton, Qt::LeftButton);
            else if (action == QLatin1String("cancel"))
                QTest::mouseClick(d->CancelButton, Qt::LeftButton);
            else
                d->close();
        });
        // Returns only after the callback has closed the dialog one way or another.
        ShowPromptDialog(t->ctx, nullptr, DialogUse(use));
        QVERIFY(reached);
        QCOMPARE(t->ctx.DialogResult, result);
    }

    // Typing a password into one dialog must leave a second, newly built dialog with normal echo
    // and an empty box, so no state is shared between instances.
    void dialogSecondUseStartsAfresh()
    {
        frmDialog first(t->ctx);
        ConfigurePromptDialog(first, DialogUse::AdminPassword);
        QTest::keyClicks(first.txtInput, QStringLiteral("secret"));
        frmDialog second(t->ctx);
        second.txtInput->show();
        QCOMPARE(second.txtInput->echoMode(), QLineEdit::Normal);
        QCOMPARE(second.txtInput->text(), QString());
    }

    // --- the admin shortcut --------------------------------------------------------------------------

    void adminShortcutCaptions()
    {
        // Each list entry is turned into a caption and checked against Expected69; an empty entry
        // gives a bare "&", which has no mnemonic.
        const QStringList& list = AdminShortcutList();
        QCOMPARE(list.size(), 69);
        for (int i = 0; i < 69; ++i)
            QCOMPARE(AdminShortcutCaption(list[i]), Expected69(i));
        QCOMPARE(AdminShortcutCaption(QString()), QStringLiteral("&"));
    }

    // The stored AdminButton value is an index into the shortcut list. Values past 68, negative
    // values and non-numbers give "&" with no key. "0.5" is rounded to 0, and "&&" is a literal
    // ampersand, so it has no mnemonic either.
    void adminShortcutFromSetting_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("mnemonic");
        QTest::newRow("0") << "0" << "&A" << "Alt+A";
        QTest::newRow("25") << "25" << "&Z" << "Alt+Z";
        QTest::newRow("47 space") << "47" << "& " << "Alt+Space";
        QTest::newRow("49 !") << "49" << "&!" << "Alt+!";
        QTest::newRow("55 ampersand") << "55" << "&&" << "";
        QTest::newRow("68 ?") << "68" << "&?" << "Alt+?";
        QTest::newRow("69 out of range") << "69" << "&" << "";
        QTest::newRow("-1 out of range") << "-1" << "&" << "";
        QTest::newRow("not a number") << "x" << "&" << "";
        QTest::newRow("0.5 rounds to 0") << "0.5" << "&A" << "Alt+A";
    }

    void adminShortcutFromSetting()
    {
        QFETCH(QString, stored);
        QFETCH(QString, caption);
        QFETCH(QString, mnemonic);
        // CurrentlyRunning is stored as False so the load shows no improper-shutdown message that
        // could get in the way.
        t->store.save(Key::AdminButton, stored);
        t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        LoadMain();
        QCOMPARE(main->cmdAdmin->text(), caption);
        QCOMPARE(QKeySequence::mnemonic(main->cmdAdmin->text()).toString(), mnemonic);
        // Off screen, yet visible and enabled so that its access key works.
        QVERIFY(main->cmdAdmin->isVisible() && main->cmdAdmin->isEnabled());
        // A left edge at or past the form's width keeps the button out of sight while its Alt key
        // still works.
        QVERIFY(main->cmdAdmin->x() >= main->width());
    }

    // The default admin button's caption also claims Alt+A. The test proves the key press reaches
    // the password prompt, and Escape then cancels it, which counts as an invalid password.
    void adminShortcutKeyUnlocksEvenWithDefaultButton()
    {
        t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        LoadMain();
        // "&Admin (Default)" carries Alt+A as well; the key still opens the password prompt.
        bool prompted = false;
        WhenModal([&](QWidget* w) {
            prompted = w->windowTitle() == QLatin1String("Enter Password");
            QTest::keyClick(w, Qt::Key_Escape);
        });
        QTest::keyClick(main, Qt::Key_A, Qt::AltModifier);
        QTRY_VERIFY(prompted);
        // QTRY_VERIFY keeps processing events until the message is recorded, since the cancelled
        // prompt's handling finishes after the key click returns.
        QTRY_VERIFY(MessageBox::shown().contains(QStringLiteral("Invalid Password|Invalid password.")));
    }

    // --- the load ----------------------------------------------------------------------------------

    void freshLoad()
    {
        // With an empty store, load must write the defaults itself.
        LoadMain();
        // Every default written, the run marked, the shell locked, the visit logged.
        QCOMPARE(t->store.read(Key::BackgroundType), QStringLiteral("1"));
        QCOMPARE(t->store.read(Key::TitleCaption), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));
        QCOMPARE(t->store.read(Key::CurrentlyRunning), QStringLiteral("True"));
        // PicturePath is one setting that the default writing leaves absent.
        QVERIFY(!t->store.contains(QStringLiteral("Settings"), QStringLiteral("PicturePath")));
        // The platform is locked once, with the main form's window handed over as the cover.
        QCOMPARE(t->platform.lockCount, 1);
        QCOMPARE(t->platform.cover, main->windowHandle());
        QCOMPARE(LoggedCodes(*t), QStringList{QStringLiteral("01 Accessed")});
        QVERIFY(MessageBox::shown().isEmpty());
        // After a normal load, the timer runs, the build label is hidden again, and no override
        // cursor is left behind.
        QVERIFY(main->tmrSS->isActive());
        QVERIFY(main->lblBuildNumber->isHidden());
        QCOMPARE(main->lblBuildNumber->text(), QStringLiteral("Build 62"));
        QCOMPARE(main->windowTitle(), QStringLiteral("Wardenhouse 2001 - Main Screen"));
        QCOMPARE(main->geometry(), LockScreenGeometry());
        QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        // The labels at their places.
        QCOMPARE(main->lblUnlock->geometry().bottomRight(), main->rect().bottomRight());
        QCOMPARE(main->lblTimeDate->geometry().bottomLeft(), main->rect().bottomLeft());
        QCOMPARE(main->lblTimeDate->text(), QStringLiteral("3:07 PM"));
        QCOMPARE(main->lblTimeDate->toolTip(), QStringLiteral("Wednesday, January 31, 2001"));
        const QRect title = main->lblTitle->geometry();
        // The title is centred horizontally: the left margin and the right margin (width − right −
        // 1) differ by at most one pixel.
        QVERIFY(qAbs(title.left() - (main->width() - title.right() - 1)) <= 1);
        QCOMPARE(title.top(), TwipsToPixels(50));
        QCOMPARE(main->lblTitle->text(), QStringLiteral("Wardenhouse 2001 By Rowan Tillery"));
        QCOMPARE(main->lblTitle->palette().color(QPalette::WindowText), QColor(Qt::white));
        QVERIFY(main->lblTitle->font().bold());
    }

    // What has happened by the time the auto-load offer runs (step 22), and what has not.
    void loadOrder()
    {
        // Storing True before load makes the shell treat the previous run as not shut down
        // properly. The hook then checks the order of the load steps from inside the auto-load
        // step.
        t->store.save(Key::CurrentlyRunning, QStringLiteral("True"));
        bool offered = false;
        shellHooks().installAutoLoadFile = [&](frmMain& m) {
            offered = true;
            QCOMPARE(t->platform.lockCount, 1);
            QCOMPARE(LoggedCodes(*t), QStringList{QStringLiteral("01 Accessed")});
            QVERIFY(!m.drawing().isNull());         // background painted
            QVERIFY(!m.lblBuildNumber->isHidden()); // still building
            QVERIFY(!m.tmrSS->isActive());          // timer not yet started
            // Index 0 of cmdButton is the hidden template, so a size of 1 means no real button has
            // been built yet.
            QCOMPARE(m.cmdButton.size(), 1);        // no buttons yet
            QVERIFY(MessageBox::shown().isEmpty()); // the improper-shutdown message comes last
            QVERIFY(QGuiApplication::overrideCursor() == nullptr);
        };
        LoadMain();
        QVERIFY(offered);
        QCOMPARE(MessageBox::shown(),
                 QStringList{QStringLiteral("Wardenhouse|The computer was shut down incorrectly.\n"
                                            "Be sure to shut down correctly next time!")});
        // After the warning, the flag is left True for the running session.
        QCOMPARE(t->store.read(Key::CurrentlyRunning), QStringLiteral("True"));
        QVERIFY(main->lblBuildNumber->isHidden());
    }

    // In layout mode, the load skips locking, the auto-load offer, logging, the improper-shutdown
    // check and the log-in panel, even with users enabled, but it still builds buttons and starts
    // the timer.
    void layoutModeLoad()
    {
        t->ctx.LayoutMode = true;
        t->store.save(Key::CurrentlyRunning, QStringLiteral("True"));
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        // The users list holds a count line, then a quoted name and a quoted password, with CRLF
        // line ends.
        t->write(QStringLiteral("users.lst"), " 1 \r\n\"ann\"\r\n\"pw\"\r\n");
        bool offered = false;
        shellHooks().installAutoLoadFile = [&](frmMain&) { offered = true; };
        LoadMain();
        QCOMPARE(t->platform.lockCount, 0);
        QVERIFY(!offered);
        QVERIFY(LoggedCodes(*t).isEmpty());
        QVERIFY(MessageBox::shown().isEmpty());
        QCOMPARE(t->store.read(Key::CurrentlyRunning), QStringLiteral("True")); // neither read nor written
        QVERIFY(main->pctLogIn->isHidden());
        QCOMPARE(main->cmdButton.size(), 2);
        QVERIFY(main->tmrSS->isActive());
    }

    // The panel shows only when EnableUsers reads as true ("True" or "1") and users.lst exists
    // with a count above 0. With the panel, no buttons are built (size 1); without it, the
    // template plus the default admin button give size 2.
    void loginPanelOrButtons_data()
    {
        QTest::addColumn<QString>("enableUsers");
        QTest::addColumn<QByteArray>("users"); // empty: no file
        QTest::addColumn<bool>("panel");
        QTest::newRow("users and enabled") << "True" << QByteArray(" 1 \r\n\"ann\"\r\n\"pw\"\r\n") << true;
        QTest::newRow("enabled as 1") << "1" << QByteArray(" 1 \r\n\"ann\"\r\n\"pw\"\r\n") << true;
        QTest::newRow("not enabled") << "False" << QByteArray(" 1 \r\n\"ann\"\r\n\"pw\"\r\n") << false;
        QTest::newRow("no users.lst") << "True" << QByteArray() << false;
        QTest::newRow("count 0") << "True" << QByteArray(" 0 \r\n") << false;
    }

    void loginPanelOrButtons()
    {
        QFETCH(QString, enableUsers);
        QFETCH(QByteArray, users);
        QFETCH(bool, panel);
        t->store.save(Key::EnableUsers, enableUsers);
        if (!users.isEmpty())
            t->write(QStringLiteral("users.lst"), users);
        LoadMain();
        QCOMPARE(!main->pctLogIn->isHidden(), panel);
        QCOMPARE(main->cmdButton.size(), panel ? 1 : 2);
        if (panel) {
            const QRect r = main->pctLogIn->geometry();
            // The log-in panel has a fixed twip size and is centred horizontally within one pixel.
            QCOMPARE(r.size(), QSize(TwipsToPixels(2412), TwipsToPixels(2172)));
            QVERIFY(qAbs(r.center().x() - main->rect().center().x()) <= 1);
        }
    }

    // A close request is refused while loaded; only unload stops the timer and removes the form.
    void closeRequestIgnored()
    {
        LoadMain();
        QVERIFY(!main->close());
        QVERIFY(main->isVisible());
        main->unload();
        QVERIFY(!main->tmrSS->isActive());
        // The form disappears only after further event processing, hence the wait rather than a
        // plain check.
        QTRY_VERIFY(main.isNull());
    }

    // --- buttons -----------------------------------------------------------------------------------

    void defaultAdminButton()
    {
        // With no button list, the only button built is the default admin button at twips (0, 0,
        // 2200, 400), styled from the stored font settings.
        t->store.save(Key::ButtonFontBold, QStringLiteral("True"));
        t->store.save(Key::ButtonFontSize, QStringLiteral("14"));
        LoadMain();
        QCOMPARE(main->cmdButton.size(), 2);
        QPushButton* b = main->cmdButton[1];
        QCOMPARE(b->text(), QStringLiteral("&Admin (Default)"));
        QCOMPARE(b->toolTip(), QStringLiteral("&Admin (Default)"));
        QCOMPARE(b->geometry(), TwipsRect(0, 0, 2200, 400));
        QVERIFY(b->font().bold());
        QCOMPARE(b->font().pointSize(), 14);
        QVERIFY(main->cmdButton[0]->isHidden());
    }

    // The list is saved through SaveButtonList and then the context is emptied, so load can only
    // get the buttons back by reading the file. Record 0 is an empty placeholder matching the
    // template slot.
    void buttonsFromTheList()
    {
        t->ctx.ButtonCount = 2;
        t->ctx.ButtonTable = {ButtonRecord{},
                              ButtonRecord{QStringLiteral("&Write"), 150, 300, 1500, 600, QStringLiteral("/bin/true")},
                              ButtonRecord{QStringLiteral("Games, Maps"), -300, 900, 2200, 450, QString()}};
        SaveButtonList(t->ctx);
        t->ctx.ButtonCount = 0;
        t->ctx.ButtonTable = std::vector<ButtonRecord>(1);
        // "1" counts as true for italic just as "True" does for underline. Bold is left unset and
        // the size unstored, so the results show bold off and size 10.
        t->store.save(Key::ButtonFontItalic, QStringLiteral("1"));
        t->store.save(Key::ButtonFontName, QStringLiteral("DejaVu Serif"));
        t->store.save(Key::ButtonFontUnderline, QStringLiteral("True"));
        LoadMain();
        QCOMPARE(main->cmdButton.size(), 3);
        QCOMPARE(main->cmdButton[1]->objectName(), QStringLiteral("cmdButton_1"));
        QCOMPARE(main->cmdButton[1]->text(), QStringLiteral("&Write"));
        QCOMPARE(main->cmdButton[1]->toolTip(), QStringLiteral("&Write"));
        QCOMPARE(main->cmdButton[1]->geometry(), TwipsRect(150, 300, 1500, 600));
        QCOMPARE(main->cmdButton[2]->text(), QStringLiteral("Games, Maps"));
        // The stored x of −300 is clamped to 0; the other coordinates are kept.
        QCOMPARE(main->cmdButton[2]->geometry(), TwipsRect(0, 900, 2200, 450)); // pulled back on screen
        for (int i = 1; i <= 2; ++i) {
            const QFont f = main->cmdButton[i]->font();
            QVERIFY(f.italic());
            QVERIFY(f.underline());
            QVERIFY(!f.bold());
            QCOMPARE(f.family(), QStringLiteral("DejaVu Serif"));
            QCOMPARE(f.pointSize(), 10);
        }
        // Load also copies the font it applied back into ctx.ButtonFont.
        QCOMPARE(t->ctx.ButtonFont.Name, QStringLiteral("DejaVu Serif"));
        QVERIFY(t->ctx.ButtonFont.Italic);
    }

    // --- the admin log-in from the lock screen -------------------------------------------------------

    void adminLogIn_data()
    {
        // The stored column is the definable password in plain text, with an empty value meaning
        // none is saved. The built-in root password logs 16, and the definable one matches
        // regardless of case and logs 08. A failure logs 07 with whatever DialogResult held, so a
        // cancel logs "False" and an empty entry with no definable password fails.
        QTest::addColumn<QString>("stored"); // definable password, plain
        QTest::addColumn<QString>("typed");  // "<cancel>" cancels
        QTest::addColumn<bool>("unlocks");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("root, lower case") << "" << "qx7b" << true << Strings({"06 Attempted Admin Login", "16 Completed Admin Login - Root"});
        QTest::newRow("definable, other case") << "Secret" << "sECRET" << true << Strings({"06 Attempted Admin Login", "08 Completed Admin Login - Admin"});
        QTest::newRow("wrong") << "Secret" << "nope" << false << Strings({"06 Attempted Admin Login", "07 Failed Admin Login - nope"});
        QTest::newRow("empty, no definable") << "" << "" << false << Strings({"06 Attempted Admin Login", "07 Failed Admin Login - "});
        QTest::newRow("cancel") << "" << "<cancel>" << false << Strings({"06 Attempted Admin Login", "07 Failed Admin Login - False"});
    }

    void adminLogIn()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, unlocks);
        QFETCH(QStringList, events);
        if (!stored.isEmpty())
            t->store.save(Key::Password, *ScramblePassword(stored));
        int adminShown = 0;
        shellHooks().showAdminScreen = [&] { ++adminShown; };
        LoadMain();
        // Deleting the log after load drops the "01 Accessed" entry, leaving only the log-in
        // events to compare.
        QFile::remove(t->path(QStringLiteral("usage.log")));
        WhenModal([&](QWidget* w) {
            auto* d = qobject_cast<frmDialog*>(w);
            if (typed == QLatin1String("<cancel>")) {
                QTest::mouseClick(d->CancelButton, Qt::LeftButton);
                return;
            }
            QTest::keyClicks(d->txtInput, typed);
            QTest::keyClick(d->txtInput, Qt::Key_Return);
        });
        // Clicking the unlock label opens the password prompt, which the callback armed above
        // answers.
        QTest::mouseClick(main->lblUnlock, Qt::LeftButton);
        QCOMPARE(LoggedCodes(*t), events);
        QCOMPARE(adminShown, unlocks ? 1 : 0);
        QCOMPARE(t->platform.unlockCount, unlocks ? 1 : 0);
        // A successful log-in unlocks the platform, shows the admin screen through the hook, marks
        // the shell as not running and lets the main form go; a failure leaves all of these
        // untouched and shows the invalid-password message.
        QCOMPARE(t->store.read(Key::CurrentlyRunning), unlocks ? QStringLiteral("False") : QStringLiteral("True"));
        QCOMPARE(MessageBox::shown().contains(QStringLiteral("Invalid Password|Invalid password.")), !unlocks);
        if (unlocks)
            QTRY_VERIFY(main.isNull());
    }

    // In layout mode, neither the unlock label nor a button does anything: nothing is logged and
    // no dialog opens.
    void layoutModeIgnoresUnlock()
    {
        t->ctx.LayoutMode = true;
        LoadMain();
        QTest::mouseClick(main->lblUnlock, Qt::LeftButton);
        QTest::mouseClick(main->cmdButton[1], Qt::LeftButton);
        QVERIFY(LoggedCodes(*t).isEmpty());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // --- background --------------------------------------------------------------------------------

    void gradientRows()
    {
        // One unit per row: exact values all the way down.
        const QList<QRgb> ramp = GradientRows(255 * 15, 15, 0, 255, 255, 0, 7, 7);
        // Row count is the first argument divided by the second, plus one (255 × 15 / 15 + 1 =
        // 256). Row k gets start + (end − start) × k / (rows − 1) for each component pair.
        QCOMPARE(ramp.size(), 256);
        for (int k = 0; k <= 255; ++k)
            QCOMPARE(ramp[k], qRgb(k, 255 - k, 7));
        // Halves go to the even neighbour: 0, 0.5, 1, 1.5, 2, 2.5, 3.
        const QList<QRgb> halves = GradientRows(6 * 15, 15, 0, 3, 0, 0, 0, 0);
        // With 6 steps from 0 to 3, rows carry 0, 0.5, …, 3, and the halves round to even: 0.5→0,
        // 1.5→2, 2.5→2.
        QList<int> reds;
        for (QRgb c : halves)
            reds << qRed(c);
        QCOMPARE(reds, (QList<int>{0, 0, 1, 2, 2, 2, 3}));
        // A component above 255 counts as 255.
        QCOMPARE(GradientRows(15, 15, 300, 300, 0, 0, 0, 0).first(), qRgb(255, 0, 0));
        // Defaults on a 768-row screen: blue on top, black at the bottom row.
        const QList<QRgb> def = GradientRows(768 * 15, 15, 0, 0, 0, 0, 255, 0);
        // 768 steps give 769 rows. Row 767 is 255 / 768 ≈ 0.33, which rounds to 0, and row 384 is
        // 127.5.
        QCOMPARE(def.size(), 769);
        QCOMPARE(def.first(), qRgb(0, 0, 255));
        QCOMPARE(def[767], qRgb(0, 0, 0));
        QCOMPARE(def[384], qRgb(0, 0, 128)); // 127.5 rounds to the even 128
    }

    void drawGradientOnSurface()
    {
        // With equal start and end for each component, every pixel must be (10, 20, 30). The mask
        // drops the alpha byte before comparing.
        PaintSurface s;
        s.resize(40, 30);
        DrawGradient(s, 10, 10, 20, 20, 30, 30);
        // Drawing turns automatic redraw on and fills a drawing sized to the whole surface.
        QVERIFY(s.autoRedraw());
        QCOMPARE(s.drawing().size(), QSize(40, 30));
        for (int y : {0, 15, 29})
            QCOMPARE(s.drawing().pixel(39, y) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
        s.setBackColor(Qt::red); // setting the back colour clears the drawing
        QVERIFY(s.drawing().isNull());
    }

    // Type 1 draws the gradient over black. Type 2 paints the solid colour from the GradientIni
    // components. Types 0 and 2 are the only others that do anything, so "3" and non-numbers leave
    // plain black. Type 0 shows the picture label.
    void backgroundKinds_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<bool>("drawn");
        QTest::addColumn<bool>("picture");
        QTest::newRow("gradient") << "1" << QColor(Qt::black) << true << false;
        QTest::newRow("solid") << "2" << QColor(10, 20, 30) << false << false;
        QTest::newRow("unknown 3") << "3" << QColor(Qt::black) << false << false;
        QTest::newRow("not a number") << "x" << QColor(Qt::black) << false << false;
        QTest::newRow("picture") << "0" << QColor(Qt::black) << false << true;
    }

    void backgroundKinds()
    {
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
        QCOMPARE(!main->pctBackground->isHidden(), picture);
        if (drawn)
            QCOMPARE(main->drawing().pixel(5, 0) & 0xFFFFFF, qRgb(10, 20, 30) & 0xFFFFFF);
    }

    // "1" scales the picture to the whole form; "0" keeps its own size and centres it, even when
    // it is larger than the screen and so overhangs every edge.
    void pictureStretchedOrCentred_data()
    {
        QTest::addColumn<QString>("stretch");
        QTest::addColumn<QSize>("picture");
        QTest::addColumn<bool>("fills");
        QTest::newRow("stretched") << "1" << QSize(20, 10) << true;
        QTest::newRow("centred") << "0" << QSize(20, 10) << false;
        QTest::newRow("centred, larger than the screen") << "0" << QSize(2000, 1500) << false;
    }

    void pictureStretchedOrCentred()
    {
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
        const QRect r = main->pctBackground->geometry();
        if (fills) {
            QCOMPARE(r, main->rect());
            QVERIFY(main->pctBackground->hasScaledContents());
        } else {
            QCOMPARE(r.size(), picture);
            QVERIFY(qAbs(r.center().x() - main->rect().center().x()) <= 1);
            QVERIFY(qAbs(r.center().y() - main->rect().center().y()) <= 1);
        }
    }

    // A picture path naming no file leaves the label without a pixmap and the form black, with no
    // message.
    void missingPictureLeavesBlack()
    {
        t->store.save(Key::BackgroundType, QStringLiteral("0"));
        t->store.save(Key::PicturePath, t->path(QStringLiteral("nothing.jpg")));
        LoadMain();
        QVERIFY(main->pctBackground->pixmap().isNull());
        QCOMPARE(main->backColor(), QColor(Qt::black));
    }

    // --- start-up ----------------------------------------------------------------------------------

    void appPath_data()
    {
        // The first non-empty source wins: the data directory, then the home value, then the
        // executable's folder. The result is cleaned of doubled slashes and "." parts and always
        // ends in exactly one slash, so "/" stays "/".
        QTest::addColumn<QString>("dataDir");
        QTest::addColumn<QString>("home");
        QTest::addColumn<QString>("exe");
        QTest::addColumn<QString>("expected");
        QTest::newRow("--data-dir wins") << "/srv/kiosk" << "/home/k" << "/usr/bin" << "/srv/kiosk/";
        QTest::newRow("then WARDENHOUSE_HOME") << "" << "/home/k/" << "/usr/bin" << "/home/k/";
        QTest::newRow("then the executable's folder") << "" << "" << "/opt/wh" << "/opt/wh/";
        QTest::newRow("root keeps one slash") << "/" << "" << "" << "/";
        QTest::newRow("cleaned") << "/srv//kiosk/./data/" << "" << "" << "/srv/kiosk/data/";
    }

    void appPath()
    {
        QFETCH(QString, dataDir);
        QFETCH(QString, home);
        QFETCH(QString, exe);
        QFETCH(QString, expected);
        QCOMPARE(ResolveAppPath(dataDir, home, exe), expected);
    }

    // Constructing frmStartup registers it as the instance. Its load registers the file
    // association and builds a main screen that locks once.
    void startupLoadsMainScreenOnce()
    {
        frmStartup startup(t->ctx);
        QCOMPARE(frmStartup::instance(), &startup);
        startup.load();
        QCOMPARE(t->platform.associations,
                 QStringList{QStringLiteral(".whd|Wardenhouse.AutoLoad|C:\\Windows\\notepad.exe %1|Wardenhouse "
                                            "Auto-Load Data File|") + t->ctx.AppPath + QStringLiteral("Wardenhouse.exe|0")});
        frmMain* first = startup.mainScreen();
        QVERIFY(first);
        QCOMPARE(t->platform.lockCount, 1);
        // The tray popup has exactly three actions: restore, return and exit.
        QCOMPARE(startup.mnuPopup->actions().size(), 3);
        QCOMPARE(startup.mnuRestore->text(), QStringLiteral("Restore &Admin Window"));
        QCOMPARE(startup.mnuReturn->text(), QStringLiteral("&Return to Lock Mode"));
        QCOMPARE(startup.mnuExit->text(), QStringLiteral("&Exit Wardenhouse"));
        // Return to lock mode while the main screen is loaded (layout editing): shown, not rebuilt.
        t->ctx.LayoutMode = true;
        // With a main screen still loaded, Return clears LayoutMode and re-shows the same form
        // without locking again; it also writes the button list, here with a count of 0.
        startup.mnuReturn_Click();
        QCOMPARE(startup.mainScreen(), first);
        QVERIFY(!t->ctx.LayoutMode);
        QCOMPARE(t->platform.lockCount, 1);
        QCOMPARE(t->read(QStringLiteral("butticon.lst")), QByteArray(" 0 \r\n"));
        // Unloaded (admin mode): return builds it anew, which locks again.
        first->unload();
        QTRY_VERIFY(startup.mainScreen() == nullptr);
        startup.mnuReturn_Click();
        QVERIFY(startup.mainScreen());
        QCOMPARE(t->platform.lockCount, 2);
        // The tray's restore item opens the admin screen.
        int adminShown = 0;
        shellHooks().showAdminScreen = [&] { ++adminShown; };
        // Restore only calls the showAdminScreen hook, once per click.
        startup.mnuRestore_Click();
        QCOMPARE(adminShown, 1);
    }
};

// Creates the application object and runs each private slot in order, with init() and cleanup()
// around each one and every data row.
QTEST_MAIN(ShellTest)
#include "test_shell.moc"
