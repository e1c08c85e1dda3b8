// Every window the program shows, as a screen reader sees it: each control a person can work (buttons,
// edits, check boxes, lists…) has a name to speak; and two windows worked with the keyboard alone.

#include "GuiTest.h"

#include "admin/AboutBox.h"
#include "admin/AdminScreen.h"
#include "admin/ButtonEditor.h"
#include "admin/EventLogViewer.h"
#include "admin/PasswordChangeDialog.h"
#include "autoload/AutoLoadDiskDialog.h"
#include "config/ButtonModel.h"
#include "explorer/FileList.h"
#include "explorer/FloppyExplorer.h"
#include "lock/LockSession.h"
#include "settings/SettingsDialog.h"
#include "shell/LockScreen.h"
#include "ui/AdminPasswordPrompt.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"

#include "../../support/TempContext.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <functional>
#include <memory>

using namespace wh;

namespace {

// The roles of controls a person works; each needs a name. Items, labels, panes and scroll bars speak
// their own text or need none.
bool isControl(QAccessible::Role role) {
    // Only these roles must carry a name; every other role falls to default and is never reported.
    switch (role) {
    case QAccessible::PushButton:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::ComboBox:
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::Slider:
    case QAccessible::List:
    case QAccessible::Tree:
    case QAccessible::Table:
    case QAccessible::PageTabList:
    case QAccessible::PageTab:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
        return true;
    default:
        return false;
    }
}

// Builds the line reported for an unnamed control: class and object name when the interface wraps
// a QObject, otherwise '?' and an empty name, and the role as a plain number.
QString describe(QAccessibleInterface* iface) {
    QObject* o = iface->object();
    const QString cls = o ? QString::fromLatin1(o->metaObject()->className()) : QStringLiteral("?");
    const QString name = o ? o->objectName() : QString();
    return QStringLiteral("%1 \"%2\" (role %3)").arg(cls, name).arg(int(iface->role()));
}

void walk(QAccessibleInterface* iface, QStringList& unnamed, int depth = 0) {
    // Stops at a missing or invalid interface, at anything invisible and beyond depth 40, so
    // hidden pages add nothing and the recursion has a bound.
    if (!iface || !iface->isValid() || depth > 40 || iface->state().invisible)
        return;
    // Because of trimmed, a name made only of spaces counts as no name.
    if (isControl(iface->role()) && iface->text(QAccessible::Name).trimmed().isEmpty())
        unnamed << describe(iface);
    // The children of an unnamed control are still walked, so every unnamed control nested inside
    // is reported too.
    for (int i = 0; i < iface->childCount(); ++i)
        walk(iface->child(i), unnamed, depth + 1);
}

// The controls of one window without a name, each as "class "objectName" (role)".
QStringList unnamedControls(QWidget* window) {
    QStringList unnamed;
    // The walk starts at the window's own interface, so the window itself is reported if its role
    // is one of the control roles.
    walk(QAccessible::queryAccessibleInterface(window), unnamed);
    return unnamed;
}

void makeFile(const QString& file) {
    // mkpath creates the folders before the file is opened; the file gets one byte of content.
    QDir().mkpath(QFileInfo(file).absolutePath());
    QFile f(file);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("x");
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;
    // Created in init and deleted in cleanup, before the context it was built from.
    LockSession* session = nullptr;
    QStringList problems; // one line per window: what has no name

    // Shows the window and notes its controls without a name.
    void check(const QString& what, QWidget* window) {
        QVERIFY2(window, qPrintable(what));
        // Shown and given a round of events before the walk, so the state the walk reads reflects
        // the window on screen.
        window->show();
        QApplication::processEvents();
        report(what, unnamedControls(window));
    }

    void report(const QString& what, const QStringList& unnamed) {
        // Problems are gathered instead of asserted, so one run lists every window with a gap;
        // cleanup fails the test on them.
        if (!unnamed.isEmpty())
            problems << what + QStringLiteral(": no name for ") + unnamed.join(QStringLiteral(", "));
    }

    // Checks the next modal window while `open` runs it, then closes it.
    void checkModal(const QString& what, const std::function<void()>& open) {
        QStringList unnamed;
        bool seen = false;
        // The handler is registered before open runs, because open blocks in the modal loop until
        // the handler closes the window.
        test::whenModal([&](QWidget* w) {
            seen = true;
            QApplication::processEvents();
            unnamed = unnamedControls(w);
            // A dialog is rejected so that its modal loop returns as cancelled; any other window
            // is simply closed.
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        });
        open();
        // seen catches the case where open never showed a modal window, which would otherwise pass
        // with nothing checked.
        QVERIFY2(seen, qPrintable(what + QStringLiteral(": never shown")));
        report(what, unnamed);
    }

  private slots:
    void init() {
        t = new test::TempContext;
        session = new LockSession(&t->platform);
        MessageBox::reset();
        // Two buttons in the list's format: a count, then for each button a caption, four numbers
        // and a command.
        t->write(QStringLiteral("butticon.lst"),
                 " 2 \r\n\"&Games\"\r\n 300 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/usr/games/solitaire\"\r\n"
                 "\"&Write\"\r\n 3000 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/usr/bin/editor\"\r\n");
    }

    void cleanup() {
        // Test mode is turned back on here as well, in case a test stopped between turning it off
        // and turning it on again.
        MessageBox::setTestMode(true);
        delete session;
        // Pending deletions run before the context is deleted, so no widget outlives what it was
        // built from.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
        const QString found = problems.join(QLatin1Char('\n'));
        problems.clear();
        // Failing here, after teardown, reports the unnamed controls of every window from the test
        // at once.
        QVERIFY2(found.isEmpty(), qPrintable(found));
    }

    // Every window of the lock shell.
    void lockShellWindowsNameEveryControl() {
        {
            // The braces end this lock screen before the log-in one is built, so only one is shown
            // at a time.
            LockScreen main(t->ctx, *session);
            main.load();
            // The list holds two entries, so more than two in buttons() means the screen holds
            // buttons beyond those in the list.
            QVERIFY(main.buttons().size() > 2);
            check(QStringLiteral("lock screen"), &main);
            checkModal(QStringLiteral("password prompt"),
                       [&] { askPrompt(&main, DialogUse::AdminPassword, {}, session); });
            checkModal(QStringLiteral("review prompt"), [&] {
                askAdminPassword(t->ctx, &main, CancelledPrompt::Refused, session,
                                 QStringLiteral("Buttons: &Games, &Write"));
            });
            // Test mode is turned off so the message box and the input box open as real modal
            // windows for checkModal to inspect.
            MessageBox::setTestMode(false);
            checkModal(QStringLiteral("message box"), [&] {
                MessageBox::show(&main, QStringLiteral("Install?"), QStringLiteral("Auto-Load"),
                                 MessageBox::Icon::Question, MessageBox::Buttons::YesNo, session);
            });
            checkModal(QStringLiteral("input box"), [&] {
                MessageBox::inputBox(&main, QStringLiteral("Enter name of new button:"),
                                     QStringLiteral("Wardenhouse 2001"));
            });
            MessageBox::setTestMode(true);
        }
        // With users enabled the lock screen loads a log-in panel, and that panel is checked as
        // part of the window.
        t->store.save(Key::EnableUsers, QStringLiteral("True"));
        LockScreen login(t->ctx, *session);
        login.load();
        QVERIFY(login.logInPanel());
        check(QStringLiteral("log-in panel"), &login);
    }

    // Every window of admin mode, and each page of the settings dialog.
    void adminWindowsNameEveryControl() {
        AdminScreen admin(t->ctx);
        check(QStringLiteral("admin screen"), &admin);
        AboutBox about(&admin);
        check(QStringLiteral("About box"), &about);
        PasswordChangeDialog change(t->ctx);
        check(QStringLiteral("password change"), &change);
        EventLogViewer viewer(t->ctx);
        check(QStringLiteral("event log viewer"), &viewer);
        AutoLoadDiskDialog disk(t->ctx);
        check(QStringLiteral("auto-load disk dialog"), &disk);

        t->buttons.load(12000, 9000);
        ButtonEditor editor(t->ctx, 1, nullptr);
        check(QStringLiteral("button editor"), &editor);

        // Delete-on-close is turned off and the dialog is held in a unique_ptr, so the test owns
        // it whatever happens when it closes.
        auto* settings = new SettingsDialog(t->ctx);
        settings->setAttribute(Qt::WA_DeleteOnClose, false);
        std::unique_ptr<SettingsDialog> owned(settings);
        settings->load();
        const QList<QToolButton*> tabs = settings->findChildren<QToolButton*>();
        int pages = 0;
        // Only checkable tool buttons count as page tabs; each click switches the page before the
        // walk, because invisible pages are skipped.
        for (QToolButton* tab : tabs) {
            if (!tab->isCheckable())
                continue;
            tab->click();
            ++pages;
            check(QStringLiteral("settings dialog, page ") + QString(tab->text()).remove(QLatin1Char('&')),
                  settings);
        }
        // Pinning the count at six makes a tab that stops being checkable fail here instead of
        // leaving its page unchecked.
        QCOMPARE(pages, 6);
    }

    // The password change window with the keyboard alone: Tab goes down the boxes to the buttons, and each
    // caption's access key reaches its box.
    void passwordChangeByKeyboard() {
        PasswordChangeDialog change(t->ctx);
        change.show();
        // The window has to be active for focus changes and key clicks to reach it.
        QApplication::setActiveWindow(&change);
        QVERIFY(QTest::qWaitForWindowActive(&change));
        auto box = [&](const char* name) { return change.findChild<QLineEdit*>(QString::fromLatin1(name)); };
        box("txtOldPass")->setFocus(Qt::OtherFocusReason);
        QStringList visited;
        // A letter is typed into each box before Tab is pressed; visited records where focus was
        // before each of the four presses and once after the last, giving five names.
        for (int i = 0; i < 4; ++i) {
            visited << QApplication::focusWidget()->objectName();
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        visited << QApplication::focusWidget()->objectName();
        QCOMPARE(visited, QStringList({QStringLiteral("txtOldPass"), QStringLiteral("txtNewPass"),
                                       QStringLiteral("txtNewVerify"), QStringLiteral("OKButton"),
                                       QStringLiteral("CancelButton")}));
        const std::pair<Qt::Key, const char*> keys[] = {
            {Qt::Key_N, "txtNewPass"}, {Qt::Key_V, "txtNewVerify"}, {Qt::Key_O, "txtOldPass"}};
        for (const auto& [key, name] : keys) {
            // Alt with a caption's letter must put focus in the matching box, tried in an order
            // that differs from the Tab order.
            QTest::keyClick(&change, key, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), box(name));
        }
    }

    // The lock screen's buttons stand where the administrator put them: Tab goes top to bottom, then left
    // to right, whatever their order in the list.
    void lockButtonsTabByPosition() {
        // In list order the buttons are Low, Right, Left, but Left at (300, 600) and Right at
        // (6000, 600) share the top row and Low at (3000, 3000) sits below them.
        t->write(QStringLiteral("butticon.lst"),
                 " 3 \r\n\"&Low\"\r\n 3000 \r\n 3000 \r\n 1500 \r\n 450 \r\n\"/bin/a\"\r\n"
                 "\"&Right\"\r\n 6000 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/bin/b\"\r\n"
                 "\"L&eft\"\r\n 300 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/bin/c\"\r\n");
        LockScreen main(t->ctx, *session);
        main.load();
        QApplication::setActiveWindow(&main);
        QVERIFY(QTest::qWaitForWindowActive(&main));
        QStringList visited;
        // Four presses over three buttons: the fourth stop shows focus wrapping back to the first.
        for (int i = 0; i < 4; ++i) {
            QWidget* focus = QApplication::focusWidget();
            QVERIFY(focus);
            // Each stop is expected to be a push button; the cast gives null for anything else.
            visited << qobject_cast<QPushButton*>(focus)->text();
            QTest::keyClick(focus, Qt::Key_Tab);
        }
        QCOMPARE(visited, QStringList({QStringLiteral("L&eft"), QStringLiteral("&Right"),
                                       QStringLiteral("&Low"), QStringLiteral("L&eft")}));
    }

    // Floppy Explorer and its move dialog.
    void explorerWindowsNameEveryControl() {
        makeFile(t->ctx.conf.DriveA + QStringLiteral("/report.txt"));
        // The setting is saved and the file created before the explorer is built and loaded.
        t->store.save(QStringLiteral("Settings"), QStringLiteral("FEMoveFile"), QStringLiteral("1"));
        FloppyExplorer explorer(t->ctx);
        explorer.load();
        check(QStringLiteral("Floppy Explorer"), &explorer);
        const auto items = explorer.fileList()->findItems(QStringLiteral("report.txt"), Qt::MatchExactly);
        QVERIFY(!items.isEmpty());
        // A file is selected before moveFile runs.
        explorer.fileList()->setCurrentItem(items.first());
        checkModal(QStringLiteral("move dialog"), [&] { explorer.moveFile(); });
    }
};

WH_REGISTER_TEST(AccessibilityTest)
#include "AccessibilityTest.moc"
