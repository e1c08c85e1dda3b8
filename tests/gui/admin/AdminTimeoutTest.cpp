// Admin mode that locks itself after "AdminTimeout" without input: from the admin screen, from layout
// editing and from inside modal windows opened there.

#include "GuiTest.h"

#include "admin/AdminScreen.h"
#include "admin/PasswordChangeDialog.h"
#include "config/ButtonModel.h"
#include "log/EventLog.h"
#include "shell/AdminTimeout.h"
#include "shell/ApplicationController.h"
#include "shell/LayoutEditor.h"
#include "shell/LockScreen.h"
#include "ui/MessageBox.h"

#include "../../support/TempContext.h"

#include <QAbstractButton>
#include <QDialog>
#include <QMouseEvent>
#include <QPointer>

using namespace wh;
using namespace std::chrono_literals;

namespace {
int accessCount(const test::TempContext& t) {
    int n = 0;
    if (auto entries = readLog(t.path(QStringLiteral("usage.log"))))
        for (const LogEntry& e : *entries)
            n += e.code == QLatin1String("01");
    return n;
}

bool anyDialogVisible() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (qobject_cast<QDialog*>(w) && w->isVisible())
            return true;
    return false;
}
} // namespace

class AdminTimeoutTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;
    ApplicationController* app = nullptr;

    // The controller in admin mode (the admin screen up, nothing locked), its time-out shortened.
    void enterAdminMode(int minutes, std::chrono::milliseconds interval) {
        t->ctx.conf.AdminTimeout = minutes;
        app = new ApplicationController(t->ctx);
        app->adminTimeout()->setInterval(interval);
        QVERIFY(app->showAdminScreen());
    }

  private slots:
    void init() {
        t = new test::TempContext;
        MessageBox::reset();
        t->store.save(Key::RecordLog, QStringLiteral("1"));
        t->write(QStringLiteral("butticon.lst"),
                 " 1 \r\n\"&Games\"\r\n 300 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/usr/games/solitaire\"\r\n");
    }

    void cleanup() {
        delete app;
        app = nullptr;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
    }

    // 0 is never: admin mode stays however long it goes without input.
    void zeroNeverTimesOut() {
        enterAdminMode(0, 20ms);
        QVERIFY(!app->adminTimeout()->isActive());
        QTest::qWait(100);
        QVERIFY(app->adminScreen());
        QVERIFY(!app->isLocked());
    }

    // Input in any window of the program starts the count again; without it the shell locks, the admin
    // screen goes and the access is logged, as "Return to Lock Mode" does.
    void inputPutsItOffThenItLocks() {
        enterAdminMode(5, 300ms);
        QWidget* admin = app->adminScreen();
        for (int i = 0; i < 6; ++i) {
            QTest::qWait(100);
            if (i % 2)
                QTest::mouseMove(admin, QPoint(10 + i, 10));
            else
                QTest::keyClick(admin, Qt::Key_Shift);
        }
        QVERIFY(!app->isLocked()); // 600 ms passed, never 300 without input
        QTRY_VERIFY(app->isLocked());
        QCOMPARE(t->platform.lockCount, 1);
        QVERIFY(!app->adminScreen());
        QCOMPARE(accessCount(*t), 1);
        QVERIFY(!app->adminTimeout()->isActive()); // locked, nothing counts
    }

    // A modal dialog over the admin screen closes as if cancelled, its exec() returns, and only then the
    // lock comes; a window opened from the admin screen (the admin screen comes back when it closes) goes
    // the same way.
    void modalDialogClosesBeforeTheLock() {
        enterAdminMode(5, 50ms);
        QString opened;
        test::whenModal([&](QWidget* w) { opened = QString::fromLatin1(w->metaObject()->className()); });
        app->adminScreen()->button("cmdAbout")->click(); // returns when the About box's exec() does
        QCOMPARE(opened, QStringLiteral("wh::AboutBox"));
        QVERIFY(!app->isLocked());
        QTRY_VERIFY(app->isLocked());
        QVERIFY(!app->adminScreen());

        // Admin mode again, with the password change window up.
        app->lockScreen()->unload();
        QVERIFY(app->showAdminScreen());
        app->adminScreen()->button("cmdChange")->click();
        QVERIFY(!app->adminScreen());
        QPointer<QWidget> window;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (qobject_cast<PasswordChangeDialog*>(w) && w->isVisible())
                window = w;
        QVERIFY(window);
        QTRY_VERIFY(app->isLocked());
        QVERIFY(!window || !window->isVisible());
        QVERIFY(!app->adminScreen());
        QVERIFY(!anyDialogVisible());
        QCOMPARE(accessCount(*t), 2);
    }

    // Layout editing with the button editor open and its deletion question over it (two modal loops): the
    // question is refused, the editor cancelled, the layout moved so far is kept (written to butticon.lst)
    // and the lock comes.
    void layoutEditingKeepsTheLayout() {
        enterAdminMode(5, 100ms);
        LockScreen* layout = app->startLayoutEditing();
        QVERIFY(layout && layout->isLayoutEditing());
        auto* editor = layout->findChild<LayoutEditor*>();
        QVERIFY(editor);
        editor->moveButton(1, 1500, 0);
        bool asked = false;
        test::whenModal([&](QWidget* w) {
            MessageBox::setTestMode(false); // a real question box
            test::whenModal([&](QWidget* box) { asked = box != w; });
            w->findChild<QAbstractButton*>(QStringLiteral("cmdDelete"))->click();
            MessageBox::setTestMode(true);
        });
        editor->editButton(1); // returns when the editor's exec() does
        QVERIFY(asked);
        QVERIFY(!app->isLocked());
        QTRY_VERIFY(app->isLocked());
        QVERIFY(t->read(QStringLiteral("butticon.lst")).startsWith(" 1 \r\n\"&Games\"\r\n 1800 \r\n 600 "));
        QCOMPARE(accessCount(*t), 1);
        QVERIFY(!app->adminScreen());
    }
};

WH_REGISTER_TEST(AdminTimeoutTest)
#include "AdminTimeoutTest.moc"
