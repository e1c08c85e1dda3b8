// Layout editing on the real main screen.

#include "GuiTest.h"

#include "admin/AdminScreen.h"
#include "admin/ButtonEditor.h"
#include "config/ButtonModel.h"
#include "lock/LockSession.h"
#include "shell/ApplicationController.h"
#include "shell/IdleWatcher.h"
#include "shell/LayoutEditor.h"
#include "shell/LockScreen.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

using namespace wh;

namespace {
// Builds a mouse event at a widget-local point, with the matching global point, and delivers it
// synchronously through sendEvent, so the widget's handler has already run when this returns and
// the next line can check the result.
void Mouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButton button, Qt::MouseButtons held) {
    QMouseEvent e(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), button, held, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Press then release at the same point; the held mask gives the state after each event, right
// button down for the press and no button for the release.
void rightClick(QWidget* w, QPoint pos = QPoint(2, 2)) {
    Mouse(w, QEvent::MouseButtonPress, pos, Qt::RightButton, Qt::RightButton);
    Mouse(w, QEvent::MouseButtonRelease, pos, Qt::RightButton, Qt::NoButton);
}

// Finds a push button among the dialog's children by object name and clicks it.
void clickIn(QWidget* dialog, const char* name) {
    dialog->findChild<QPushButton*>(QString::fromLatin1(name))->click();
}
} // namespace

// Each test slot starts from a fresh temp context and controller made in init and torn down in
// cleanup, so moves and deletions never carry over between slots or data rows.
class LayoutEditorTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;
    ApplicationController* app = nullptr;
    // Held as a QPointer so it reads as null once the screen is destroyed; returnToLockFromTheTray
    // and adminScreenAttachesTheEditor point it at the screen loaded afterwards.
    QPointer<LockScreen> main;

    AdminScreen* currentAdminScreen() const { return app->adminScreen(); }

    // Button index i shows record i - 1 of the list: with the three records from init, button(1)
    // is &Games, button(2) &Write and button(3) &Quit.
    QPushButton* button(int i) { return main->buttons()[i]; }
    // Screen size in twips, rounded to the nearest whole twip, used as the drag bounds in the edge
    // rows.
    int screenW() { return static_cast<int>(std::lround(main->widthTwips())); }
    int screenH() { return static_cast<int>(std::lround(main->heightTwips())); }
    // Reads the usage log from the temp folder.
    QByteArray log() { return t->read(QStringLiteral("usage.log")); }

  private slots:
    void init() {
        t = new test::TempContext;
        app = new ApplicationController(t->ctx);
        MessageBox::reset();
        // Turns usage logging on so the editor's log entries can be checked.
        t->store.save(Key::RecordLog, QStringLiteral("1"));
        // A count line, then per record its caption, four twips values (left, top, width, height)
        // and its command; e.g. &Games sits at left 300, top 600, 1500 wide and 450 high.
        t->write(QStringLiteral("butticon.lst"),
                 " 3 \r\n\"&Games\"\r\n 300 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/usr/games/solitaire\"\r\n"
                 "\"&Write\"\r\n 3000 \r\n 600 \r\n 1500 \r\n 450 \r\n\"/usr/bin/editor\"\r\n"
                 "\"&Quit\"\r\n 6000 \r\n 600 \r\n 1500 \r\n 450 \r\n\"&shutdown\"\r\n");
        main = app->startLayoutEditing();
        QVERIFY(main);
        // One more button than there are records, since the records start at index 1.
        QCOMPARE(main->buttons().size(), 4);
    }

    void cleanup() {
        delete app;
        // Destroys widgets already scheduled with deleteLater before the temp context goes, so
        // none outlives the files and store it was built on.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
    }

    void dragFollowsThePointerWithinBounds_data() {
        QTest::addColumn<QPoint>("pointer"); // relative to the button, pixels
        QTest::addColumn<int>("held");
        QTest::addColumn<QString>("expect"); // "moved", "left", "top", "right", "bottom", "still"
        QTest::newRow("inside") << QPoint(20, 10) << int(Qt::LeftButton) << "moved";
        QTest::newRow("past left edge") << QPoint(-500, 0) << int(Qt::LeftButton) << "left";
        QTest::newRow("past top edge") << QPoint(0, -500) << int(Qt::LeftButton) << "top";
        QTest::newRow("past right edge") << QPoint(5000, 0) << int(Qt::LeftButton) << "right";
        QTest::newRow("past bottom margin") << QPoint(0, 5000) << int(Qt::LeftButton) << "bottom";
        QTest::newRow("no movement") << QPoint(0, 0) << int(Qt::LeftButton) << "still";
        QTest::newRow("two buttons held")
            << QPoint(20, 10) << int(Qt::LeftButton | Qt::RightButton) << "still";
        QTest::newRow("no button held") << QPoint(20, 10) << int(Qt::NoButton) << "still";
    }

    void dragFollowsThePointerWithinBounds() {
        QFETCH(QPoint, pointer);
        QFETCH(int, held);
        QFETCH(QString, expect);
        // Starts from a nonzero idle count so every row, including those that move nothing, shows
        // that any mouse move resets it to 0.
        main->idleWatcher()->setIdleSeconds(40);
        // Copied by value: r below is a reference into the live table and would already show the
        // move.
        const ButtonRecord before = t->buttons.at(1);
        // A move with only the left button held drags &Write by the pointer offset; a zero offset,
        // a second held button or no held button leaves it in place.
        Mouse(button(2), QEvent::MouseMove, pointer, Qt::NoButton, Qt::MouseButtons(held));
        const ButtonRecord& r = t->buttons.at(1);
        QCOMPARE(int(main->idleWatcher()->idleSeconds()), 0);
        if (expect == QLatin1String("moved")) {
            // The pixel offset is turned into twips, e.g. 20 pixels to the right adds
            // pixelsToTwips(20) to Left.
            QCOMPARE(r.Left, before.Left + pixelsToTwips(20));
            QCOMPARE(r.Top, before.Top + pixelsToTwips(10));
        } else if (expect == QLatin1String("left")) {
            QCOMPARE(r.Left, 0);
        } else if (expect == QLatin1String("top")) {
            QCOMPARE(r.Top, 0);
        } else if (expect == QLatin1String("right")) {
            QCOMPARE(int(r.Left), screenW() - r.Width);
        } else if (expect == QLatin1String("bottom")) {
            // The lowest allowed Top is the screen height less the button height less a further
            // 192 twips.
            QCOMPARE(int(r.Top), screenH() - r.Height - 192);
        } else {
            QCOMPARE(r, before);
        }
        // In every row the button's pixel position is recomputed from its record, so screen and
        // table agree.
        QCOMPARE(button(2)->pos(), QPoint(twipsToPixels(r.Left), twipsToPixels(r.Top)));
        QVERIFY(!QFile::exists(t->path(QStringLiteral("usage.log")))); // moves log nothing
    }

    void clickRunsNothing() {
        QTest::mouseClick(button(1), Qt::LeftButton);
        // Alt+G is the access key of &Games; in layout mode neither it nor a click starts a
        // program or logs a run.
        QTest::keyClick(main, Qt::Key_G, Qt::AltModifier); // its access key
        QVERIFY(t->platform.programs.isEmpty());
        QVERIFY(!log().contains("Run Program"));
        QVERIFY(!main->isUnloading());
    }

    void rightClickOpensTheEditor() {
        QString title;
        // Set up before the right click because the editor runs modally inside it; the callback
        // fires from that dialog's own event loop, changes the name and cancels.
        test::whenModal([&](QWidget* w) {
            title = w->windowTitle();
            w->findChild<QLineEdit*>(QStringLiteral("txtButtonName"))->setText(QStringLiteral("Cancelled"));
            clickIn(w, "CancelButton");
        });
        // Taken before the click, to show the right click itself moves nothing.
        const QPoint pos = button(3)->pos();
        rightClick(button(3), QPoint(30, 12));
        QCOMPARE(title, QStringLiteral("Button Info - &Quit")); // the editor opened on button 3
        QVERIFY(log().contains("\"Edited Button - &Quit\"")); // written even though the editor was cancelled
        QCOMPARE(button(3)->pos(), pos);                      // a right click never moves
        QCOMPARE(button(3)->text(), QStringLiteral("&Quit"));
        QVERIFY(t->platform.powerActions.isEmpty()); // and never runs the action
        QVERIFY(!main->isUnloading());
    }

    // OK applies caption and width to the button at once, while the list file is written only when
    // layout editing ends.
    void okUpdatesTheScreenAtOnce() {
        test::whenModal([&](QWidget* w) {
            w->findChild<QLineEdit*>(QStringLiteral("txtButtonName"))->setText(QStringLiteral("&Editor"));
            w->findChild<QLineEdit*>(QStringLiteral("txtButtonWidth"))->setText(QStringLiteral("2400"));
            clickIn(w, "OKButton");
        });
        rightClick(button(2));
        QCOMPARE(button(2)->text(), QStringLiteral("&Editor"));
        QCOMPARE(button(2)->width(), twipsToPixels(2400));
        QVERIFY(t->read(QStringLiteral("butticon.lst")).contains("\"&Write\"")); // not written yet
        // A right click on the bare screen ends layout mode, which saves the list.
        rightClick(main); // leaving layout mode writes it
        // The record keeps its place, left 3000 and top 600, with the new caption and width 2400.
        QVERIFY(t->read(QStringLiteral("butticon.lst")).contains("\"&Editor\"\r\n 3000 \r\n 600 \r\n 2400 "));
    }

    // After a deletion every on-screen button addresses its own record of the compacted table.
    void deletionRebuildsTheButtons() {
        // The answer is preset because cmdDelete asks for confirmation in a message box, which
        // test mode answers with it.
        test::whenModal([&](QWidget* w) {
            MessageBox::setNextAnswer(MessageBox::Answer::Yes);
            clickIn(w, "cmdDelete");
        });
        rightClick(button(1));
        // The old buttons go through deleteLater; flushing them leaves buttons() with the rebuilt
        // set only.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCOMPARE(t->buttons.count(), 2);
        QCOMPARE(main->buttons().size(), 3);
        // With &Games gone the remaining records shift down: button 1 now shows &Write, button 2
        // &Quit.
        QCOMPARE(button(1)->text(), QStringLiteral("&Write"));
        QCOMPARE(button(2)->text(), QStringLiteral("&Quit"));
        QCOMPARE(t->platform.lockCount, 0); // layout mode puts up no lock, and lets none go
        QCOMPARE(t->platform.unlockCount, 0);
        QVERIFY(!main->isUnloading());

        // Dragging the last button moves the last record, not one past the end.
        Mouse(button(2), QEvent::MouseMove, QPoint(10, 0), Qt::NoButton, Qt::LeftButton);
        // &Quit, now record 1, keeps left 6000 and gains the 10-pixel drag in twips.
        QCOMPARE(t->buttons.at(1).Left, 6000 + pixelsToTwips(10));
        QCOMPARE(button(2)->x(), twipsToPixels(6000 + pixelsToTwips(10)));
        QCOMPARE(t->buttons.count(), 2);
    }

    void deletingTheLastButtonShowsTheDefault() {
        // Always the button at index 1, since each deletion shifts the next record into that slot.
        for (int n = 0; n < 3; ++n) {
            test::whenModal([&](QWidget* w) {
                MessageBox::setNextAnswer(MessageBox::Answer::Yes);
                clickIn(w, "cmdDelete");
            });
            rightClick(button(1));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QCOMPARE(t->buttons.count(), 0);
        // An empty table is still written, as a count of 0.
        QCOMPARE(t->read(QStringLiteral("butticon.lst")), QByteArray(" 0 \r\n"));
        // A single default button takes the records' place.
        QCOMPARE(main->buttons().size(), 2);
        QCOMPARE(button(1)->text(), QStringLiteral("&Admin (Default)"));
        // It has no record: a right click does not open an editor, a drag does not move it.
        rightClick(button(1));
        Mouse(button(1), QEvent::MouseMove, QPoint(10, 10), Qt::NoButton, Qt::LeftButton);
        QCOMPARE(button(1)->pos(), QPoint(0, 0));
        QVERIFY(!QApplication::activeModalWidget());
    }

    void exitLayoutFromTheEditor() {
        // A 15-pixel drag of &Games before the editor opens, so the exit can be seen to save it.
        Mouse(button(1), QEvent::MouseMove, QPoint(15, 0), Qt::NoButton, Qt::LeftButton);
        // cmdExit in the editor ends layout mode and brings up the admin screen, as a right click
        // on the screen does.
        test::whenModal([&](QWidget* w) { clickIn(w, "cmdExit"); });
        rightClick(button(1));
        QVERIFY(main->isUnloading());
        QVERIFY(currentAdminScreen() && currentAdminScreen()->isVisible());
        QVERIFY(t->read(QStringLiteral("butticon.lst"))
                    .contains(QByteArray("\"&Games\"\r\n ") + QByteArray::number(300 + pixelsToTwips(15)) +
                              " \r\n"));
    }

    // The end of layout editing with the list's file unwritable: the user is told, the editing still ends.
    void endingWithAnUnwritableListIsReported() {
        // A folder under the list's name makes the file impossible to write.
        QFile::remove(t->path(QStringLiteral("butticon.lst")));
        QVERIFY(QDir().mkpath(t->path(QStringLiteral("butticon.lst"))));
        rightClick(main);
        QVERIFY(MessageBox::shown().last().startsWith(
            QStringLiteral("Error|The button list could not be saved: ")));
        QVERIFY(main->isUnloading());
        QVERIFY(currentAdminScreen());
    }

    void rightClickOnTheScreenEndsLayout_data() {
        QTest::addColumn<QString>("target");
        QTest::addColumn<bool>("ends");
        QTest::newRow("surface") << "frmMain" << true;
        QTest::newRow("title") << "lblTitle" << true;
        QTest::newRow("picture") << "pctBackground" << true;
        QTest::newRow("unlock label") << "lblUnlock" << false;
        QTest::newRow("clock") << "lblTimeDate" << false;
    }

    void rightClickOnTheScreenEndsLayout() {
        QFETCH(QString, target);
        QFETCH(bool, ends);
        // frmMain stands for the main screen itself; the other targets are found by object name
        // among its children.
        QWidget* w = target == QLatin1String("frmMain") ? static_cast<QWidget*>(main)
                                                        : main->findChild<QWidget*>(target);
        QVERIFY(w);
        // &Quit is dragged 15 pixels left and 15 down first, so the file shows whether ending
        // layout saved the move.
        Mouse(button(3), QEvent::MouseMove, QPoint(-15, 15), Qt::NoButton, Qt::LeftButton);
        rightClick(w);
        QCOMPARE(main->isUnloading(), ends);
        // The admin screen appears only when layout editing ends.
        QCOMPARE(currentAdminScreen() != nullptr, ends);
        if (ends) {
            // All moves are saved.
            QVERIFY(t->read(QStringLiteral("butticon.lst"))
                        .contains("\"&Quit\"\r\n " + QByteArray::number(6000 - pixelsToTwips(15)) + " \r\n " +
                                  QByteArray::number(600 + pixelsToTwips(15)) + " \r\n"));
        } else {
            QVERIFY(t->read(QStringLiteral("butticon.lst")).contains("\"&Quit\"\r\n 6000 \r\n 600 \r\n"));
        }
    }

    // "Return to Lock Mode" from the tray ends layout editing: a locked main screen, where drags and right
    // clicks edit nothing, takes the layout screen's place.
    void returnToLockFromTheTray() {
        // The handler behind the tray entry.
        app->onReturnToLock();
        QVERIFY(main->isUnloading());
        // The layout screen is unloading, so the pointer moves to the lock screen the controller
        // loaded in its place.
        main = app->lockScreen();
        QVERIFY(main && !main->isLayoutEditing());
        QCOMPARE(t->platform.lockCount, 1);
        Mouse(button(1), QEvent::MouseMove, QPoint(20, 20), Qt::NoButton, Qt::LeftButton);
        rightClick(main);
        // &Games still at left 300: the drag on the locked screen changed nothing.
        QCOMPARE(t->buttons.at(0).Left, 300);
        QVERIFY(!main->isUnloading());
        QVERIFY(!currentAdminScreen());
    }

    // "Edit Button Layout" on the admin screen puts layout editing on the main screen it loads.
    void adminScreenAttachesTheEditor() {
        // The screen from init is unloaded first, so the one checked below is the one the admin
        // screen loads.
        main->unload();
        // With the log removed, the check below sees only entries written by this load.
        QFile::remove(t->path(QStringLiteral("usage.log")));
        app->showAdminScreen()->button("cmdLayout")->click();
        main = app->lockScreen();
        QVERIFY(main && main->isLayoutEditing());
        QVERIFY(main->findChild<LayoutEditor*>());
        QVERIFY(!log().contains("\"Accessed\"")); // a layout load is not an access
        rightClick(main);
        QVERIFY(currentAdminScreen());
        QVERIFY(!app->lockScreen());
    }
};

// Adds the class to the registry that RunRegisteredTests walks.
WH_REGISTER_TEST(LayoutEditorTest)
#include "LayoutEditorTest.moc"
