// The admin screen: its controls, what each button opens, and the round trip back to it.

#include "GuiTest.h"

#include "admin/AboutBox.h"
#include "admin/AdminScreen.h"
#include "admin/EventLogViewer.h"
#include "admin/PasswordChangeDialog.h"
#include "config/ButtonModel.h"
#include "settings/SettingsDialog.h"
#include "shell/ApplicationController.h"
#include "shell/LockScreen.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"

#include <QDir>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>

using namespace wh;

namespace {
// Counts a double quote followed by text in usage.log, so a prefix such as Added Button matches
// every entry whose quoted text starts with it.
int countEvents(const test::TempContext& t, const char* text) {
    return static_cast<int>(t.read(QStringLiteral("usage.log")).count(QByteArray("\"") + text));
}
} // namespace

class AdminScreenTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;
    ApplicationController* app = nullptr;

    // showAdminScreen asks the controller to show the screen, while currentAdminScreen only reads
    // which one it holds, null when none is loaded.
    AdminScreen* showAdminScreen() { return app->showAdminScreen(); }
    AdminScreen* currentAdminScreen() const { return app->adminScreen(); }

  private slots:
    void init() {
        t = new test::TempContext;
        MessageBox::reset();
        app = new ApplicationController(t->ctx);
    }

    void cleanup() {
        // The controller goes first, then any top-level window still visible is closed and pending
        // deletions run, all before the context those windows used is deleted.
        delete app;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
    }

    void controls() {
        AdminScreen* a = showAdminScreen();
        QCOMPARE(a->windowTitle(), QStringLiteral("Wardenhouse 2001 - Admin Screen"));
        // Sizes are given in twips and converted to pixels.
        QCOMPARE(a->size(), QSize(twipsToPixels(5532), twipsToPixels(5616)));
        // Equal minimum and maximum sizes fix the window's size.
        QCOMPARE(a->minimumSize(), a->maximumSize()); // fixed size
        QVERIFY(!(a->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(a->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(a->windowFlags() & Qt::WindowCloseButtonHint);

        struct Row {
            const char* name;
            const char* caption;
            int left, top;
            const char* tooltip;
        };
        // Each button is expected at its own position, given in twips, with the same 2532 x 972
        // size, its caption and its tooltip.
        const Row rows[] = {
            {"cmdChange", "&Change Password", 120, 120, "Change the definable password"},
            {"cmdLog", "&View Log", 2880, 120, "View the log"},
            {"cmdAdd", "&Add Button", 120, 1200, "Add a button"},
            {"cmdAutoLoad", "Create Auto-Loa&d", 2880, 1200, "Create an auto-load disk"},
            {"cmdLayout", "Edit Button &Layout", 120, 2280, "Edit the button layout"},
            {"cmdAbout", "About/&Tech Support", 2880, 2280, "View the credits"},
            {"cmdSettings", "Edit &Settings", 120, 3360, "Edit Wardenhouse settings"},
            {"cmdExit", "E&xit Wardenhouse", 2880, 3360, "Exit Wardenhouse"},
            {"cmdReturn", "&Return to Lock Mode", 1560, 4560, "Return to the main screen"},
        };
        for (const Row& r : rows) {
            QAbstractButton* b = a->button(r.name);
            QVERIFY2(b, r.name);
            QCOMPARE(b->text(), QString::fromLatin1(r.caption));
            QCOMPARE(b->toolTip(), QString::fromLatin1(r.tooltip));
            QCOMPARE(b->geometry(), twipsRect(r.left, r.top, 2532, 972));
            QVERIFY2(!b->icon().isNull(), r.name);
            QCOMPARE(b->font().pointSize(), 12);
        }
        const auto* vline = a->findChild<QFrame*>(QStringLiteral("Line1"));
        const auto* hline = a->findChild<QFrame*>(QStringLiteral("Line2"));
        QVERIFY(vline && hline);
        // Line1 must reach down to 4000 twips at x 2760 but stop short of 4600, and Line2 must
        // cross x 5000 at y 4440.
        QVERIFY(vline->geometry().contains(twipsToPixels(2760), twipsToPixels(4000)));
        QVERIFY(!vline->geometry().contains(twipsToPixels(2760), twipsToPixels(4600)));
        QVERIFY(hline->geometry().contains(twipsToPixels(5000), twipsToPixels(4440)));

        // Loaded at most once.
        QCOMPARE(showAdminScreen(), a);
    }

    // The answer is a QVariant so that an invalid one can stand for a cancelled input box, apart
    // from an empty string.
    void addButton_data() {
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<bool>("added");
        QTest::newRow("name") << QVariant(QStringLiteral("&Tester")) << true;
        QTest::newRow("empty") << QVariant(QString()) << false;
        QTest::newRow("cancel") << QVariant() << false;
    }

    void addButton() {
        QFETCH(QVariant, answer);
        QFETCH(bool, added);
        t->store.save(Key::RecordLog, QStringLiteral("1"));
        t->buttons.setRecords(
            {ButtonRecord{QStringLiteral("First"), 100, 200, 300, 400, QStringLiteral("/bin/true")}});
        // An invalid QVariant becomes nullopt, the cancel case; anything else is fed in as the
        // typed name.
        MessageBox::setNextInput(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
        AdminScreen* a = showAdminScreen();
        a->button("cmdAdd")->click();

        // shown() records each box as title|text, and the first must be the prompt for the name.
        QVERIFY(MessageBox::shown().first().startsWith(
            QStringLiteral("Wardenhouse 2001|Enter name of new button:\n\n"
                           "Note: If you add '&' before a button name")));
        // Empty or cancelled input adds nothing: no file is written, no second box appears and
        // nothing is logged.
        if (!added) {
            QCOMPARE(t->buttons.count(), 1);
            QVERIFY(!QFile::exists(t->path(QStringLiteral("butticon.lst"))));
            QCOMPARE(MessageBox::shown().size(), 1);
            QCOMPARE(countEvents(*t, "Added Button"), 0);
            return;
        }
        QCOMPARE(t->buttons.count(), 2);
        // The new button is appended with 10, 10, 1000, 400 and an empty command, and the count at
        // the head becomes 2.
        QCOMPARE(t->read(QStringLiteral("butticon.lst")),
                 QByteArray(" 2 \r\n\"First\"\r\n 100 \r\n 200 \r\n 300 \r\n 400 \r\n\"/bin/true\"\r\n"
                            "\"&Tester\"\r\n 10 \r\n 10 \r\n 1000 \r\n 400 \r\n\"\"\r\n"));
        QCOMPARE(MessageBox::shown().last(),
                 QStringLiteral("Success|Button added.\nClick Edit Button Layout to edit further."));
        QCOMPARE(countEvents(*t, "Added Button - &Tester\""), 1);
        QVERIFY(currentAdminScreen()); // the admin screen stays
    }

    // The button list cannot carry these: refused with a message, nothing changes.
    void addButtonRefusesUnstorableName_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("double quote") << "Say \"hi\""
                                      << "Error|A button name cannot hold a double quote";
        // A line break gets the same message as a double quote.
        QTest::newRow("line break") << "Two\nlines"
                                    << "Error|A button name cannot hold a double quote";
        // Characters outside the code page get a message of their own; only its start is compared.
        QTest::newRow("outside the code page")
            << QStringLiteral("Caf\u00E9 \u65E5") << "Error|A button name can only hold";
    }

    void addButtonRefusesUnstorableName() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        MessageBox::setNextInput(name);
        showAdminScreen()->button("cmdAdd")->click();
        // The count is 0 because this test sets no records.
        QCOMPARE(t->buttons.count(), 0);
        QVERIFY(!QFile::exists(t->path(QStringLiteral("butticon.lst"))));
        QVERIFY(MessageBox::shown().last().startsWith(message));
    }

    // With the list's file unwritable (a folder in its place) nothing reports success: Add Button adds
    // nothing, and Return and Exit say the list was not saved.
    void unwritableButtonListIsReported_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("add") << QStringLiteral("cmdAdd");
        QTest::newRow("return") << QStringLiteral("cmdReturn");
        QTest::newRow("exit") << QStringLiteral("cmdExit");
    }

    void unwritableButtonListIsReported() {
        QFETCH(QString, button);
        t->store.save(Key::RecordLog, QStringLiteral("1"));
        t->buttons.setRecords(
            {ButtonRecord{QStringLiteral("First"), 100, 200, 300, 400, QStringLiteral("/bin/true")}});
        // A folder at the list's path makes every save of the list fail.
        QVERIFY(QDir().mkpath(t->path(QStringLiteral("butticon.lst"))));
        MessageBox::setNextInput(QStringLiteral("&Tester"));
        AdminScreen a(t->ctx); // bare: the controller would end the test program on Exit
        a.button(button.toLatin1().constData())->click();
        QVERIFY(MessageBox::shown().last().startsWith(
            QStringLiteral("Error|The button list could not be saved: ")));
        // The message must say that the list keeps its old content, and the button count stays at
        // 1.
        QVERIFY(MessageBox::shown().last().endsWith(QStringLiteral("It keeps what it held before.")));
        QCOMPARE(t->buttons.count(), 1);
        QCOMPARE(countEvents(*t, "Added Button"), 0);
    }

    // Saved even when nothing changed. (A bare admin screen: the controller would end the test program.)
    void exitSavesTheButtonList() {
        AdminScreen a(t->ctx);
        QSignalSpy exit(&a, &AdminScreen::exitRequested);
        a.button("cmdExit")->click();
        // Even with no buttons the file is written, holding only a zero count.
        QCOMPARE(t->read(QStringLiteral("butticon.lst")), QByteArray(" 0 \r\n"));
        QCOMPARE(exit.count(), 1);
    }

    // Admin → layout editing → admin → lock: one main screen at a time, built anew for each mode, and only
    // the one for lock mode locks.
    void layoutEditingAndReturnToLock() {
        // Layout editing shows an instructions box and puts up a lock screen in editing mode,
        // without locking.
        showAdminScreen()->button("cmdLayout")->click();
        QCOMPARE(MessageBox::shown(),
                 QStringList{
                     QStringLiteral("Instructions|Instructions:\nTo move a button, drag and drop it.\n"
                                    "To edit a button, right-click it.\nTo exit, right-click an area of the "
                                    "screen or on a button and click Exit Layout.")});
        LockScreen* layout = app->lockScreen();
        QVERIFY(layout && layout->isLayoutEditing());
        QVERIFY(!currentAdminScreen());
        QCOMPARE(t->platform.lockCount, 0);

        // The tray brings the admin screen back while the layout screen is up; Return to Lock Mode replaces
        // it by a locked one and saves the list.
        QPointer<LockScreen> left = layout;
        // The admin screen is shown again over the layout screen before Return is pressed.
        showAdminScreen()->button("cmdReturn")->click();
        QCOMPARE(t->read(QStringLiteral("butticon.lst")), QByteArray(" 0 \r\n"));
        QVERIFY(!currentAdminScreen());
        // Return builds a new lock screen instead of reusing the layout one, and locks exactly
        // once.
        QVERIFY(app->lockScreen() && app->lockScreen() != layout);
        QVERIFY(!app->lockScreen()->isLayoutEditing());
        QCOMPARE(t->platform.lockCount, 1);
        // The layout screen goes away later than the click, so QTRY waits for the QPointer to
        // clear.
        QTRY_VERIFY(!left);
        // Counting top-level lock screens shows that only one is left.
        int mainScreens = 0;
        for (QWidget* w : QApplication::topLevelWidgets())
            mainScreens += qobject_cast<LockScreen*>(w) != nullptr;
        QCOMPARE(mainScreens, 1);
    }

    // Every window opened from the admin screen unloads it and brings it back however it closes.
    void windowsBringTheAdminScreenBack_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("how"); // 0 its Cancel/Close button, 1 Esc, 2 the close box
        // Twelve rows: four windows, each closed in three ways.
        for (int how = 0; how < 3; ++how) {
            QTest::addRow("password %d", how)
                << QStringLiteral("cmdChange") << QStringLiteral("frmPassword") << how;
            QTest::addRow("log %d", how) << QStringLiteral("cmdLog") << QStringLiteral("frmLog") << how;
            QTest::addRow("auto-load %d", how)
                << QStringLiteral("cmdAutoLoad") << QStringLiteral("frmAutoLoad") << how;
            QTest::addRow("settings %d", how)
                << QStringLiteral("cmdSettings") << QStringLiteral("frmSettings") << how;
        }
    }

    void windowsBringTheAdminScreenBack() {
        QFETCH(QString, button);
        QFETCH(QString, window);
        QFETCH(int, how);
        showAdminScreen()->button(button.toLatin1().constData())->click();
        // Opening the window unloads the admin screen.
        QVERIFY(!currentAdminScreen());
        QWidget* w = nullptr;
        // The window is found by object name among the visible top-level widgets.
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->objectName() == window && top->isVisible())
                w = top;
        QVERIFY(w);
        if (how == 0) {
            // The log viewer's button is cmdClose; the other three windows use CancelButton.
            const char* cancel = window == QLatin1String("frmLog") ? "cmdClose" : "CancelButton";
            auto* b = w->findChild<QPushButton*>(QString::fromLatin1(cancel));
            QVERIFY2(b, cancel);
            b->click();
        } else if (how == 1) {
            QTest::keyClick(w, Qt::Key_Escape);
        } else {
            w->close();
        }
        QVERIFY(!w->isVisible());
        // However the window closed, the admin screen is loaded and visible again.
        QVERIFY(currentAdminScreen());
        QVERIFY(currentAdminScreen()->isVisible());
    }

    void aboutBox_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("enter") << int(Qt::Key_Return);
        QTest::newRow("esc") << int(Qt::Key_Escape);
    }

    void aboutBox() {
        QFETCH(int, key);
        AdminScreen* a = showAdminScreen();
        bool seen = false;
        // The handler runs once the box goes modal, because the click below blocks until the box
        // closes.
        test::whenModal([&](QWidget* w) {
            auto* about = qobject_cast<AboutBox*>(w);
            QVERIFY(about);
            seen = true;
            QCOMPARE(about->parentWidget(), static_cast<QWidget*>(a));
            // The About box has no close box, so Enter or Esc is what closes it here.
            QVERIFY(!(about->windowFlags() & Qt::WindowCloseButtonHint));
            QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblTitle"))->text(),
                     QStringLiteral("Wardenhouse 2001"));
            QCOMPARE(about->findChild<QLabel*>(QStringLiteral("Label1"))->text(),
                     QStringLiteral("By Rowan Tillery"));
            QCOMPARE(about->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
                     QStringLiteral("Version 2.00 Revision 62"));
            auto* ok = about->findChild<QPushButton*>(QStringLiteral("cmdOK"));
            QCOMPARE(ok->text(), QStringLiteral("&OK"));
            QCOMPARE(ok->toolTip(), QStringLiteral("Close this window"));
            QTest::keyClick(about, Qt::Key(key));
        });
        a->button("cmdAbout")->click(); // returns when the box is closed
        QVERIFY(seen);
        // Unlike the windows above, the About box leaves the admin screen in place, and no modal
        // window is left open.
        QCOMPARE(currentAdminScreen(), a); // the admin screen stays
        QVERIFY(!QApplication::activeModalWidget());
    }

    void versionLines() {
        // The minor number is printed with two digits: 0 gives 00, 9 gives 09, and 10 stays 10.
        QCOMPARE(versionLine(2, 0, 62), QStringLiteral("Version 2.00 Revision 62"));
        QCOMPARE(versionLine(2, 10, 62), QStringLiteral("Version 2.10 Revision 62"));
        QCOMPARE(versionLine(3, 9, 7), QStringLiteral("Version 3.09 Revision 7"));
    }

    // Without a notification area (as here) nothing would bring a closed admin screen back: its close box
    // returns to lock mode as the tray's Return to Lock Mode does. A window that takes the admin screen's
    // place closes it too, and that must not lock.
    void closeBoxWithoutTrayReturnsToLock() {
        QVERIFY(!app->trayIcon());
        AdminScreen* a = showAdminScreen();
        // Opening the log takes the admin screen's place; that close must neither lock nor build a
        // lock screen.
        a->button("cmdLog")->click();
        QCoreApplication::processEvents();
        QVERIFY(!currentAdminScreen());
        QVERIFY(!app->lockScreen());
        QCOMPARE(t->platform.lockCount, 0);
        // Closing the log viewer brings the admin screen back.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<EventLogViewer*>(w) && w->isVisible())
                w->close();
        a = currentAdminScreen();
        QVERIFY(a);

        // Closing the admin screen itself now returns to lock mode: a lock screen not in editing
        // mode, one lock, and the button list saved.
        a->close();
        QVERIFY(!currentAdminScreen());
        // The lock screen appears after the close returns, so QTRY waits for it.
        QTRY_VERIFY(app->lockScreen());
        QVERIFY(!app->lockScreen()->isLayoutEditing());
        QCOMPARE(t->platform.lockCount, 1);
        QVERIFY(t->platform.locked);
        QVERIFY(QFile::exists(t->path(QStringLiteral("butticon.lst")))); // saved, as Return to Lock Mode does
    }
};

WH_REGISTER_TEST(AdminScreenTest)
#include "AdminScreenTest.moc"
