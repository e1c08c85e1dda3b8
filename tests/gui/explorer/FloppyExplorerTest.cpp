// Floppy Explorer: permissions, toolbar layout, drive A: not ready, every command's prompts, the file list
// kept with the folder shown, and input in the explorer counting as activity on the lock screen.
#include "explorer/FloppyExplorer.h"
#include "config/ButtonModel.h"
#include "config/SettingsStore.h"
#include "explorer/DriveA.h"
#include "explorer/FileList.h"
#include "explorer/FolderTree.h"
#include "explorer/MoveFileDialog.h"
#include "lock/LockSession.h"
#include "log/EventLog.h"
#include "shell/IdleWatcher.h"
#include "shell/LockScreen.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"
#include "../PlainTextCheck.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

using namespace wh;
namespace fs = std::filesystem;
using Answer = MessageBox::Answer;

namespace {

// The six permission keys, in the order permit() reads its string. Character i of the string is
// saved under kKeys[i], so "000001" permits only FEMoveFile.
const QString kKeys[6] = {QStringLiteral("FECreateFolder"), QStringLiteral("FEDeleteFolder"),
                          QStringLiteral("FECopyFile"),     QStringLiteral("FEDeleteFile"),
                          QStringLiteral("FERenameFile"),   QStringLiteral("FEMoveFile")};

// Runs fn on the next modal dialog once it is up.
void whenModal(std::function<void(QWidget*)> fn, int attempts = 300) {
    // The check runs every 10 ms, up to 300 more times, until a modal widget is active. fn is
    // moved on into each retry. If no modal ever appears, fn is dropped without running, so the
    // test's own flags (opened, checked) fail instead of the test hanging. It must be called
    // before the call that opens the dialog, since that call blocks until the dialog closes.
    QTimer::singleShot(10, [fn = std::move(fn), attempts]() mutable {
        if (QWidget* w = QApplication::activeModalWidget())
            fn(w);
        else if (attempts > 0)
            whenModal(std::move(fn), attempts - 1);
    });
}

} // namespace

// Tests for Floppy Explorer over a temporary A: folder. init() rebuilds the folder before each
// test and cleanup() drops it after.
class ExplorerTest final : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempContext> m_t;
    // The folder that stands for drive A:. It is rebuilt by init() for each test.
    fs::path m_drive;
    // A folder beside the drive that holds secret.txt. Inside the drive it is reachable only
    // through the link "out".
    fs::path m_outside;

    // QVERIFY in a helper that returns void returns from the helper only. A failed open is
    // recorded as a failure, but the calling test goes on.
    void write(const fs::path& p, const QByteArray& bytes) {
        QFile f(fromLocalPath(p));
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // A file that cannot be opened reads as "<missing>". A deleted file therefore never compares
    // equal to any content the tests write.
    QByteArray read(const fs::path& p) {
        QFile f(fromLocalPath(p));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    // Every entry below a folder, to show what changed.
    QStringList entries(const fs::path& folder) {
        // Paths relative to the folder, sorted, so two listings compare equal whatever order the
        // directory returns them in. The iterator does not follow the "out" link, so the link is
        // listed but the outside folder's contents are not.
        QStringList out;
        for (const auto& e : fs::recursive_directory_iterator(folder))
            out << fromLocalPath(e.path().lexically_relative(folder));
        out.sort();
        return out;
    }
    // values.mid(i, 1) saves one character per key. A shorter string stores empty values for the
    // missing keys. The test data shows that "0" and "x" both forbid a command.
    void permit(const QString& values) // six characters, one per key: "111111"
    {
        for (int i = 0; i < 6; ++i)
            m_t->store.save(QStringLiteral("Settings"), kKeys[i], values.mid(i, 1));
    }
    // load() reads the disk before the window is shown. Making it the active window lets the
    // keyboard shortcuts sent by the tests reach it.
    std::unique_ptr<FloppyExplorer> open() {
        auto w = std::make_unique<FloppyExplorer>(m_t->ctx);
        w->load();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    // The current item is the file the file commands act on. If the name is missing, QVERIFY2
    // fails and names it.
    static void select(FloppyExplorer& w, const QString& name) {
        const auto items = w.fileList()->findItems(name, Qt::MatchExactly);
        QVERIFY2(!items.isEmpty(), qPrintable(name));
        w.fileList()->setCurrentItem(items.first());
    }
    // Looks up an action by its object name. It returns null when no action of that name exists.
    static QAction* action(FloppyExplorer& w, const char* name) {
        return w.findChild<QAction*>(QString::fromLatin1(name));
    }
    // Hidden actions are skipped and separators are written as "-", so a menu's visible layout
    // compares as one list.
    static QStringList visibleTexts(QMenu* menu) {
        QStringList out;
        for (QAction* a : menu->actions())
            if (a->isVisible())
                out << (a->isSeparator() ? QStringLiteral("-") : a->text());
        return out;
    }
    QStringList shown() const { return MessageBox::shown(); }
    // The file list's texts, top to bottom.
    QStringList fileNames(FloppyExplorer& w) {
        QStringList out;
        for (int i = 0; i < w.fileList()->count(); ++i)
            out << w.fileList()->item(i)->text();
        return out;
    }
    // The lock screen with one button, "&Files", that opens Floppy Explorer; the idle timer runs, but ticks
    // only when the test says so.
    std::unique_ptr<LockScreen> loadLockScreen(LockSession& session, const QString& delay) {
        // One button, "&Files", with the "&explore" action, and a blank screen after delay seconds
        // of idle time. Recording is on, so a started saver would show in the log.
        m_t->buttons.setRecords(
            {ButtonRecord{QStringLiteral("&Files"), 0, 0, 1500, 600, QStringLiteral("&explore")}});
        m_t->buttons.save();
        m_t->store.save(Key::CurrentlyRunning, QStringLiteral("False"));
        m_t->store.save(Key::RecordLog, QStringLiteral("1"));
        m_t->store.save(Key::ScreenSaverDelay, delay);
        m_t->store.save(Key::ScreenSaverPath, QStringLiteral("Blank Screen"));
        auto main = std::make_unique<LockScreen>(m_t->ctx, session, LockScreen::Mode::Locked);
        main->load();
        // An hour's interval keeps the timer running without it firing during a test. Tests that
        // need a tick call onIdleTick() themselves.
        main->idleTimer()->setInterval(3600 * 1000);
        main->idleTimer()->start(); // running, but never firing during the test
        return main;
    }
    // The code of each entry in usage.log, in order. The list is empty when the log cannot be
    // read.
    QStringList loggedCodes() const {
        QStringList codes;
        if (auto entries = readLog(m_t->path(QStringLiteral("usage.log"))))
            for (const LogEntry& e : *entries)
                codes << e.code;
        return codes;
    }

  private slots:
    // Each test starts with DOCS\SUB, report.txt, the hidden file .hidden, DOCS\a.txt, and
    // secret.txt outside the drive. A directory link "out" points from the drive to that outside
    // folder.
    void init() {
        MessageBox::reset();
        m_t = std::make_unique<test::TempContext>();
        writeDefaultSettings(m_t->store);
        m_drive = toLocalPath(m_t->ctx.conf.DriveA);
        m_outside = toLocalPath(m_t->dir.path() + QStringLiteral("/outside"));
        fs::create_directories(m_drive / "DOCS" / "SUB");
        fs::create_directories(m_outside);
        write(m_drive / "report.txt", "report");
        write(m_drive / ".hidden", "h");
        write(m_drive / "DOCS" / "a.txt", "aaa");
        write(m_outside / "secret.txt", "secret");
        fs::create_directory_symlink(m_outside, m_drive / "out");
    }
    // The recorded messages are cleared before the temporary folder goes, so none carry over into
    // the next test.
    void cleanup() {
        MessageBox::reset();
        m_t.reset();
    }

    // With default settings every command is permitted.
    void opensAtTheRootWithEverythingPermitted() {
        auto w = open();
        QCOMPARE(w->windowTitle(), QStringLiteral("Floppy Explorer"));
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->fileList()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
        QVERIFY(shown().isEmpty());
        // Hidden files are listed; the link leading out is not a folder of the tree.
        QStringList files;
        for (int i = 0; i < w->fileList()->count(); ++i)
            files << w->fileList()->item(i)->text();
        QCOMPARE(files, QStringList({QStringLiteral(".hidden"), QStringLiteral("report.txt")}));
        QCOMPARE(w->folderTree()->topLevelItem(0)->childCount(), 1);
        QCOMPARE(w->folderTree()->topLevelItem(0)->child(0)->text(0), QStringLiteral("DOCS"));

        // Left edges in twips, converted with twipsToPixels before comparing. Most buttons sit 360
        // apart. The gaps after Exit (360 to 960) and after Delete Folder (1320 to 1920) are 600.
        const int lefts[8] = {0, 360, 960, 1320, 1920, 2280, 2640, 3000};
        const char* tips[8] = {"Refresh",   "Exit",        "New Folder",  "Delete Folder",
                               "Copy File", "Delete File", "Rename File", "Move File"};
        for (int i = 0; i < 8; ++i) {
            QToolButton* b = w->toolbarButton(i);
            QVERIFY(b->isVisible());
            QCOMPARE(b->x(), twipsToPixels(lefts[i]));
            QCOMPARE(b->toolTip(), QString::fromLatin1(tips[i]));
            QVERIFY(!b->icon().isNull());
        }
        QStringList menus;
        for (QAction* a : w->menuBar()->actions())
            if (a->isVisible())
                menus << a->text();
        QCOMPARE(menus, QStringList({QStringLiteral("&File"), QStringLiteral("&Edit")}));
        QCOMPARE(
            visibleTexts(w->findChild<QMenu*>(QStringLiteral("mnuEdit"))),
            QStringList({QStringLiteral("&New Folder"), QStringLiteral("De&lete Folder"), QStringLiteral("-"),
                         QStringLiteral("&Copy File"), QStringLiteral("&Delete File"),
                         QStringLiteral("&Rename File"), QStringLiteral("&Move File")}));
        QCOMPARE(visibleTexts(w->findChild<QMenu*>(QStringLiteral("mnuFile"))),
                 QStringList({QStringLiteral("&Refresh"), QStringLiteral("-"), QStringLiteral("&Exit")}));
        QCOMPARE(action(*w, "mnuFileExit")->shortcut(), QKeySequence(QStringLiteral("Ctrl+X")));
        QCOMPARE(action(*w, "mnuEditNewFolder")->shortcut(), QKeySequence(QStringLiteral("Ctrl+N")));
        QCOMPARE(action(*w, "mnuEditCopyFile")->shortcut(), QKeySequence(QStringLiteral("Ctrl+C")));
        QCOMPARE(action(*w, "mnuEditRenameFile")->shortcut(), QKeySequence(QStringLiteral("Ctrl+R")));
        QCOMPARE(action(*w, "mnuEditMoveFile")->shortcut(), QKeySequence(QStringLiteral("Ctrl+M")));
    }

    // toolbarLefts gives each button's left edge in twips, or -1 when the button is hidden. The
    // buttons that stay close up: in "only move", Move File takes 960, the place of the first
    // command button. In "1x0000", only the leading "1" permits a command.
    void permissionsShapeToolbarAndMenus_data() {
        QTest::addColumn<QString>("values");
        QTest::addColumn<QList<int>>("toolbarLefts"); // -1: hidden
        QTest::addColumn<QStringList>("edit");        // visible "&Edit" items; empty: no "&Edit" menu
        QTest::addColumn<QStringList>("folderMenu");
        QTest::addColumn<QStringList>("fileMenu");
        const QString r = QStringLiteral("&Refresh"), e = QStringLiteral("&Exit"), s = QStringLiteral("-");
        QTest::newRow("only move") << QStringLiteral("000001") << QList<int>{0, 360, -1, -1, -1, -1, -1, 960}
                                   << QStringList{QStringLiteral("&Move File")} << QStringList{r, e}
                                   << QStringList{QStringLiteral("&Move File"), s, r, e};
        QTest::newRow("nothing") << QStringLiteral("000000") << QList<int>{0, 360, -1, -1, -1, -1, -1, -1}
                                 << QStringList{} << QStringList{r, e} << QStringList{r, e};
        QTest::newRow("no folder commands")
            << QStringLiteral("001111") << QList<int>{0, 360, -1, -1, 960, 1320, 1680, 2040}
            << QStringList{QStringLiteral("&Copy File"), QStringLiteral("&Delete File"),
                           QStringLiteral("&Rename File"), QStringLiteral("&Move File")}
            << QStringList{r, e}
            << QStringList{QStringLiteral("&Copy File"),
                           QStringLiteral("&Delete File"),
                           QStringLiteral("&Rename File"),
                           QStringLiteral("&Move File"),
                           s,
                           r,
                           e};
        QTest::newRow("folders only, text and zero")
            << QStringLiteral("1x0000") << QList<int>{0, 360, 960, -1, -1, -1, -1, -1}
            << QStringList{QStringLiteral("&New Folder")}
            << QStringList{QStringLiteral("&New Folder"), s, r, e} << QStringList{r, e};
        QTest::newRow("delete folder and rename")
            << QStringLiteral("010010") << QList<int>{0, 360, -1, 960, -1, -1, 1560, -1}
            << QStringList{QStringLiteral("De&lete Folder"), s, QStringLiteral("&Rename File")}
            << QStringList{QStringLiteral("&Delete Folder"), s, r, e}
            << QStringList{QStringLiteral("&Rename File"), s, r, e};
    }
    // Applies the row's permissions, then checks every toolbar button's visibility and position
    // and the visible items of the Edit, folder and file menus.
    void permissionsShapeToolbarAndMenus() {
        QFETCH(QString, values);
        QFETCH(QList<int>, toolbarLefts);
        QFETCH(QStringList, edit);
        QFETCH(QStringList, folderMenu);
        QFETCH(QStringList, fileMenu);
        // Permissions are saved before open(), because they shape the window when it loads.
        permit(values);
        auto w = open();
        for (int i = 0; i < 8; ++i) {
            QToolButton* b = w->toolbarButton(i);
            QCOMPARE(b->isVisible(), toolbarLefts[i] >= 0);
            if (toolbarLefts[i] >= 0)
                QCOMPARE(b->x(), twipsToPixels(toolbarLefts[i]));
        }
        QMenu* editMenu = w->findChild<QMenu*>(QStringLiteral("mnuEdit"));
        // When no Edit item is permitted, the whole Edit menu is hidden from the menu bar.
        QCOMPARE(editMenu->menuAction()->isVisible(), !edit.isEmpty());
        if (!edit.isEmpty())
            QCOMPARE(visibleTexts(editMenu), edit);
        QCOMPARE(visibleTexts(w->folderMenu()), folderMenu);
        QCOMPARE(visibleTexts(w->fileMenu()), fileMenu);
    }

    // Nothing is permitted. Answers are queued that a reachable command would use, then every
    // shortcut, both Delete keys, toolbar buttons 2 to 7 and all twelve command actions are tried.
    // No message may come up, and the drive must be unchanged.
    void forbiddenCommandsCannotBeReached() {
        permit(QStringLiteral("000000"));
        auto w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        const QStringList before = entries(m_drive);
        select(*w, QStringLiteral("report.txt"));
        // Answers that a reachable command would take; none may be used.
        MessageBox::setNextInput(QStringLiteral("NEWONE"));
        MessageBox::setNextAnswer(Answer::Yes);
        w->fileList()->setFocus();
        for (Qt::Key k : {Qt::Key_N, Qt::Key_C, Qt::Key_R, Qt::Key_M})
            QTest::keyClick(w->fileList(), k, Qt::ControlModifier);
        QTest::keyClick(w->fileList(), Qt::Key_Delete);
        w->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
        QTest::keyClick(w->folderTree(), Qt::Key_Delete);
        for (int i = 2; i < 8; ++i)
            w->toolbarButton(i)->click();
        for (const char* name :
             {"mnuEditNewFolder", "mnuEditDeleteFolder", "mnuEditCopyFile", "mnuEditDeleteFile",
              "mnuEditRenameFile", "mnuEditMoveFile", "mnuCFNewFolder", "mnuCFDeleteFolder", "mnuCFLCopyFile",
              "mnuCFLDeleteFile", "mnuCFLRenameFile", "mnuCFLMoveFile"})
            action(*w, name)->trigger();
        QVERIFY2(shown().isEmpty(), qPrintable(shown().join(QLatin1Char('\n'))));
        QCOMPARE(entries(m_drive), before);
        QVERIFY(w->isVisible());
    }

    // Ctrl+N makes the folder and opens it. Ctrl+C copies the selected file. Ctrl+X emits closed
    // once and hides the window.
    void permittedShortcutsWork() {
        auto w = open();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        w->fileList()->setFocus();
        MessageBox::setNextInput(QStringLiteral("NEW"));
        QTest::keyClick(w->fileList(), Qt::Key_N, Qt::ControlModifier);
        QVERIFY(fs::is_directory(m_drive / "NEW"));
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\NEW"));
        w->folderTree()->setPath(QStringLiteral("A:\\"));
        select(*w, QStringLiteral("report.txt"));
        w->fileList()->setFocus();
        QTest::keyClick(w->fileList(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(fs::exists(m_drive / "Copy of report.txt"));
        QSignalSpy closed(w.get(), &FloppyExplorer::closed);
        QTest::keyClick(w->fileList(), Qt::Key_X, Qt::ControlModifier);
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w->isVisible());
    }

    // The drive folder is removed, so load() fails. Retry and then Cancel show the error twice,
    // emit closed once and return false.
    void cancelAtDriveNotReadyClosesTheExplorer() {
        fs::remove_all(m_drive);
        MessageBox::setNextAnswer(Answer::Retry);
        MessageBox::setNextAnswer(Answer::Cancel);
        FloppyExplorer w(m_t->ctx);
        QSignalSpy closed(&w, &FloppyExplorer::closed);
        QVERIFY(!w.load());
        QCOMPARE(shown(), QStringList({QStringLiteral("Error|A: drive not ready."),
                                       QStringLiteral("Error|A: drive not ready.")}));
        QCOMPARE(closed.count(), 1);
        QVERIFY(!w.isVisible());
        // Nothing is left that a command could work in, whatever the settings say.
        MessageBox::reset();
        MessageBox::setNextInput(QStringLiteral("X"));
        w.newFolder();
        action(w, "mnuEditNewFolder")->trigger();
        QVERIFY(shown().isEmpty());
        QVERIFY(!fs::exists(m_drive));
    }

    // The drive path is a regular file, so the explorer cannot load.
    void showReturnsAtOnceAfterCancel() {
        // A drive folder that is a file is not ready either.
        fs::remove_all(m_drive);
        write(m_drive, "not a folder");
        MessageBox::setNextAnswer(Answer::Cancel);
        QWidget owner;
        owner.show();
        // Should the window come up all the same, it is closed so that the test ends and says so.
        bool cameUp = false;
        // Every 20 ms the watchdog closes any visible explorer. That way showFloppyExplorer cannot
        // block the test, and cameUp records that the window appeared.
        QTimer watchdog;
        connect(&watchdog, &QTimer::timeout, [&] {
            for (QWidget* w : QApplication::topLevelWidgets())
                if (qobject_cast<FloppyExplorer*>(w) && w->isVisible()) {
                    cameUp = true;
                    w->close();
                }
        });
        watchdog.start(20);
        // One Cancel answers the single error, and the call must return with no explorer shown and
        // none left as a child of owner.
        showFloppyExplorer(m_t->ctx, &owner);
        QVERIFY(!cameUp);
        QCOMPARE(shown(), QStringList({QStringLiteral("Error|A: drive not ready.")}));
        QVERIFY(owner.findChildren<FloppyExplorer*>().isEmpty()); // not left behind either
    }

    // Over the lock screen, a drive that is not ready returns to that screen. Its button is
    // enabled again, and no explorer window remains.
    void cancelOverTheLockReturnsToTheLockScreen() {
        fs::remove_all(m_drive);
        LockSession session(&m_t->platform);
        auto main = loadLockScreen(session, QStringLiteral("300"));
        MessageBox::setNextAnswer(Answer::Cancel);
        main->buttons()[1]->click();
        QCOMPARE(shown(), QStringList({QStringLiteral("Error|A: drive not ready.")}));
        QVERIFY(main->buttons()[1]->isEnabled());
        QVERIFY(main->isVisible());
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY2(!qobject_cast<FloppyExplorer*>(w), "an explorer window was left");
        // The drive is back: the same button opens the explorer again.
        fs::create_directories(m_drive);
        bool opened = false;
        // With the drive back, the next modal must be an explorer. It is closed at once so that
        // click() returns.
        whenModal([&](QWidget* w) {
            opened = qobject_cast<FloppyExplorer*>(w) != nullptr;
            w->close();
        });
        main->buttons()[1]->click();
        QVERIFY(opened);
    }

    // The name prompt comes up, and the new folder becomes the one shown in the tree, the list and
    // the status strip. In DOCS, the name X makes DOCS\X.
    void newFolderCreatesAndOpensIt() {
        auto w = open();
        MessageBox::setNextInput(QStringLiteral("DOCS2"));
        w->newFolder();
        QCOMPARE(shown(), QStringList({QStringLiteral("New Folder|Enter new folder name:")}));
        QVERIFY(fs::is_directory(m_drive / "DOCS2"));
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\DOCS2"));
        QCOMPARE(w->fileList()->path(), QStringLiteral("A:\\DOCS2"));
        QCOMPARE(w->status(), QStringLiteral("A:\\DOCS2"));
        // Inside a subfolder.
        w->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
        MessageBox::setNextInput(QStringLiteral("X"));
        w->newFolder();
        QVERIFY(fs::is_directory(m_drive / "DOCS" / "X"));
        QCOMPARE(w->status(), QStringLiteral("A:\\DOCS\\X"));
    }

    // A cancelled prompt gives an empty name, which names the folder shown, A:\, so the "already
    // exists" error names A:\. An existing name gives the same error, and the view stays at the
    // root.
    void newFolderWithAnExistingOrEmptyName() {
        auto w = open();
        MessageBox::setNextInput(std::nullopt); // Cancel: the empty name names the folder itself
        w->newFolder();
        QCOMPARE(shown().last(), QStringLiteral("New Folder Error|Folder A:\\ already exists!"));
        MessageBox::setNextInput(QStringLiteral("DOCS"));
        w->newFolder();
        QCOMPARE(shown().last(), QStringLiteral("New Folder Error|Folder A:\\DOCS already exists!"));
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\"));
    }

    // Names that would land outside the folder shown: parent and current folder, climbs written
    // with either separator, names holding a separator, and a path through the "out" link.
    void newFolderRefusesNamesLeadingElsewhere_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("..");
        QTest::newRow("dot") << QStringLiteral(".");
        QTest::newRow("climb") << QStringLiteral("..\\..\\escaped");
        QTest::newRow("slash climb") << QStringLiteral("../escaped");
        QTest::newRow("slash") << QStringLiteral("a/b");
        QTest::newRow("backslash") << QStringLiteral("DOCS\\deeper");
        QTest::newRow("through link") << QStringLiteral("out\\escaped");
    }
    // Both the drive and the whole temporary folder are listed before and after. Only the name
    // prompt may appear, the status stays at A:\, and neither listing changes.
    void newFolderRefusesNamesLeadingElsewhere() {
        QFETCH(QString, name);
        const QStringList inside = entries(m_drive);
        const QStringList outside = entries(m_t->dir.path().toStdString());
        auto w = open();
        MessageBox::setNextInput(name);
        w->newFolder();
        QCOMPARE(shown(), QStringList({QStringLiteral("New Folder|Enter new folder name:")}));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
        QCOMPARE(entries(m_drive), inside);
        QCOMPARE(entries(m_t->dir.path().toStdString()), outside);
    }

    // At the root, Delete in the tree and toolbar button 3 do nothing at all.
    void deleteFolderAsksAndReturnsToTheRoot() {
        auto w = open();
        // Nothing happens at the root.
        QTest::keyClick(w->folderTree(), Qt::Key_Delete);
        w->toolbarButton(3)->click();
        QVERIFY(shown().isEmpty());

        w->folderTree()->setPath(QStringLiteral("A:\\DOCS\\SUB"));
        // No keeps SUB. Yes through the Edit menu removes SUB but not its neighbour a.txt, and the
        // tree, list and status go back to A:\.
        MessageBox::setNextAnswer(Answer::No);
        QTest::keyClick(w->folderTree(), Qt::Key_Delete);
        QCOMPARE(
            shown(),
            QStringList({QStringLiteral("Confirm Delete|Delete folder A:\\DOCS\\SUB and all files in it?")}));
        QVERIFY(fs::is_directory(m_drive / "DOCS" / "SUB"));

        MessageBox::setNextAnswer(Answer::Yes);
        action(*w, "mnuEditDeleteFolder")->trigger();
        QVERIFY(!fs::exists(m_drive / "DOCS" / "SUB"));
        QVERIFY(fs::exists(m_drive / "DOCS" / "a.txt"));
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->fileList()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
    }

    // With no file selected, Copy does nothing. A free target gets "Copy of " in front of the
    // name, with no question, and the status shows the source file.
    void copyFileMakesCopyOfAndAsksBeforeOverwriting() {
        auto w = open();
        w->copyFile(); // nothing selected
        QVERIFY(shown().isEmpty());
        select(*w, QStringLiteral("report.txt"));
        w->toolbarButton(4)->click();
        QVERIFY(shown().isEmpty());
        QCOMPARE(read(m_drive / "Copy of report.txt"), QByteArray("report"));
        QCOMPARE(w->status(), QStringLiteral("A:\\report.txt"));

        // Once the target exists, Copy asks before overwriting. No keeps "changed", and Yes copies
        // the source over it.
        write(m_drive / "Copy of report.txt", "changed");
        MessageBox::setNextAnswer(Answer::No);
        select(*w, QStringLiteral("report.txt"));
        w->copyFile();
        QCOMPARE(shown(),
                 QStringList({QStringLiteral("Verify Over-Write|Copy over file A:\\Copy of report.txt?")}));
        QCOMPARE(read(m_drive / "Copy of report.txt"), QByteArray("changed"));

        MessageBox::setNextAnswer(Answer::Yes);
        w->copyFile();
        QCOMPARE(read(m_drive / "Copy of report.txt"), QByteArray("report"));

        // Copying a copy adds the prefix again.
        select(*w, QStringLiteral("Copy of report.txt"));
        w->copyFile();
        QVERIFY(fs::exists(m_drive / "Copy of Copy of report.txt"));
    }

    // With nothing selected, Delete does nothing. A selected file is named in the question, No
    // keeps it, and Yes removes it from the disk and the list, with the status back on the folder.
    void deleteFileAsks() {
        auto w = open();
        QTest::keyClick(w->fileList(), Qt::Key_Delete); // nothing selected
        QVERIFY(shown().isEmpty());
        select(*w, QStringLiteral("report.txt"));
        MessageBox::setNextAnswer(Answer::No);
        QTest::keyClick(w->fileList(), Qt::Key_Delete);
        QCOMPARE(shown(), QStringList({QStringLiteral("Confirm Delete|Delete file report.txt?")}));
        QVERIFY(fs::exists(m_drive / "report.txt"));
        MessageBox::setNextAnswer(Answer::Yes);
        action(*w, "mnuCFLDeleteFile")->trigger();
        QVERIFY(!fs::exists(m_drive / "report.txt"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
        QVERIFY(w->fileList()->findItems(QStringLiteral("report.txt"), Qt::MatchExactly).isEmpty());
    }

    // A name that is not valid UTF-8 is listed as a name of its own: Copy and Delete act on that very
    // file, never on "caf\uFFFD.txt" beside it.
    void namesThatAreNotUtf8AreActedOnAsListed() {
        // Writes raw bytes to a path built from raw bytes, so the file names are exactly the bytes
        // given.
        const auto put = [](const fs::path& p, const char* bytes) {
            std::ofstream(p, std::ios::binary) << bytes;
        };
        // Reads a file back as bytes, or "<missing>" when it cannot be opened.
        const auto get = [](const fs::path& p) {
            std::ifstream f(p, std::ios::binary);
            return f ? std::string(std::istreambuf_iterator<char>(f), {}) : std::string("<missing>");
        };
        const fs::path latin = m_drive / "caf\xE9.txt";
        const fs::path replacement = m_drive / "caf\xEF\xBF\xBD.txt";
        put(latin, "latin");
        put(replacement, "replacement");
        auto w = open();
        // listed is the other "caf" entry. Finding it proves that the two files are listed under
        // different names.
        QString listed;
        for (const QString& name : fileNames(*w))
            if (name.startsWith(QStringLiteral("caf")) && name != QStringLiteral("caf\uFFFD.txt"))
                listed = name;
        QVERIFY(!listed.isEmpty());
        QVERIFY(fileNames(*w).contains(QStringLiteral("caf\uFFFD.txt")));

        // Copy and then Delete, chosen through the listed name, act on latin's bytes.
        // replacement's content stays untouched.
        select(*w, listed);
        action(*w, "mnuCFLCopyFile")->trigger();
        QCOMPARE(get(m_drive / "Copy of caf\xE9.txt"), std::string("latin"));
        QCOMPARE(w->status(), QStringLiteral("A:\\") + listed);
        select(*w, listed);
        MessageBox::setNextAnswer(Answer::Yes);
        action(*w, "mnuCFLDeleteFile")->trigger();
        QCOMPARE(shown().last(),
                 QStringLiteral("Confirm Delete|Delete file ") + listed + QStringLiteral("?"));
        QVERIFY(!fs::exists(latin));
        QCOMPARE(get(replacement), std::string("replacement"));
        QVERIFY(!fileNames(*w).contains(listed));
        // The test folder's own removal cannot spell this name.
        fs::remove(m_drive / "Copy of caf\xE9.txt");
    }

    // Renaming shows the prompt with the old name, moves the content to new.txt, removes
    // report.txt and shows the new path in the status.
    void renameFile() {
        auto w = open();
        select(*w, QStringLiteral("report.txt"));
        MessageBox::setNextInput(QStringLiteral("new.txt"));
        w->renameFile();
        QCOMPARE(shown(), QStringList({QStringLiteral("Rename File|Enter new file name for report.txt:")}));
        QCOMPARE(read(m_drive / "new.txt"), QByteArray("report"));
        QVERIFY(!fs::exists(m_drive / "report.txt"));
        QCOMPARE(w->status(), QStringLiteral("A:\\new.txt"));

        // To its own name: asked, and nothing changes.
        MessageBox::reset();
        select(*w, QStringLiteral("new.txt"));
        MessageBox::setNextInput(QStringLiteral("new.txt"));
        MessageBox::setNextAnswer(Answer::Yes);
        w->renameFile();
        QCOMPARE(shown().last(), QStringLiteral("Verify Over-Write|Copy over file new.txt?"));
        QCOMPARE(read(m_drive / "new.txt"), QByteArray("report"));

        // Cancel: the destination is the folder itself, the copy fails, the status ends on the folder.
        const QStringList before = entries(m_drive);
        MessageBox::setNextInput(std::nullopt);
        select(*w, QStringLiteral("new.txt"));
        w->renameFile();
        QCOMPARE(entries(m_drive), before);
        QCOMPARE(w->status(), QStringLiteral("A:\\"));

        // Onto an existing file: No keeps both.
        write(m_drive / "other.txt", "other");
        w->refresh();
        select(*w, QStringLiteral("new.txt"));
        MessageBox::setNextInput(QStringLiteral("other.txt"));
        MessageBox::setNextAnswer(Answer::No);
        w->renameFile();
        QCOMPARE(read(m_drive / "other.txt"), QByteArray("other"));
        QVERIFY(fs::exists(m_drive / "new.txt"));
    }

    // Rename names that would move the file out of its folder, including into the subfolder DOCS.
    void renameRefusesNamesLeadingElsewhere_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("parent") << QStringLiteral("..\\stolen.txt");
        QTest::newRow("slash") << QStringLiteral("../stolen.txt");
        QTest::newRow("through link") << QStringLiteral("out\\stolen.txt");
        QTest::newRow("subfolder") << QStringLiteral("DOCS\\moved.txt");
        QTest::newRow("dotdot") << QStringLiteral("..");
    }
    // Rename with a name that leads elsewhere. Neither the drive nor the temporary folder changes,
    // and report.txt keeps its content.
    void renameRefusesNamesLeadingElsewhere() {
        QFETCH(QString, name);
        const QStringList inside = entries(m_drive);
        const QStringList outside = entries(m_t->dir.path().toStdString());
        auto w = open();
        select(*w, QStringLiteral("report.txt"));
        MessageBox::setNextInput(name);
        w->renameFile();
        QCOMPARE(entries(m_drive), inside);
        QCOMPARE(entries(m_t->dir.path().toStdString()), outside);
        QCOMPARE(read(m_drive / "report.txt"), QByteArray("report"));
    }

    // The dialog is answered by whenModal because moveFile() blocks while it is open. It starts at
    // A:\. MoveDestination holds the folder chosen, and the file moves there with no message.
    void moveFileThroughTheDialog() {
        auto w = open();
        select(*w, QStringLiteral("report.txt"));
        whenModal([](QWidget* d) {
            auto* dialog = qobject_cast<MoveFileDialog*>(d);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Move File"));
            QCOMPARE(dialog->folderTree()->path(), QStringLiteral("A:\\"));
            QVERIFY(dialog->folderTree()->setPath(QStringLiteral("A:\\DOCS")));
            dialog->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        w->moveFile();
        QCOMPARE(MoveDestination, QStringLiteral("A:\\DOCS"));
        QVERIFY(!fs::exists(m_drive / "report.txt"));
        QCOMPARE(read(m_drive / "DOCS" / "report.txt"), QByteArray("report"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
        QVERIFY(shown().isEmpty());

        // Onto a file of the same name: replaced without a question.
        w->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
        write(m_drive / "a2.txt", "new a");
        write(m_drive / "DOCS" / "a2.txt", "old a");
        w->folderTree()->setPath(QStringLiteral("A:\\"));
        select(*w, QStringLiteral("a2.txt"));
        whenModal([](QWidget* d) {
            auto* dialog = qobject_cast<MoveFileDialog*>(d);
            dialog->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
            QTest::keyClick(dialog->folderTree(), Qt::Key_Return); // the default button
        });
        w->moveFile();
        QCOMPARE(read(m_drive / "DOCS" / "a2.txt"), QByteArray("new a"));
        QVERIFY(!fs::exists(m_drive / "a2.txt"));
        QVERIFY(shown().isEmpty());
    }

    // Four ways to end the dialog without moving anything: Cancel, Escape, closing the window, and
    // OK on the file's own folder.
    void moveFileCancelledOrIntoItsOwnFolderChangesNothing() {
        auto w = open();
        const QStringList before = entries(m_drive);
        const std::function<void(QWidget*)> ways[] = {
            [](QWidget* d) { d->findChild<QPushButton*>(QStringLiteral("CancelButton"))->click(); },
            [](QWidget* d) { QTest::keyClick(d, Qt::Key_Escape); }, [](QWidget* d) { d->close(); },
            [](QWidget* d) {
                d->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
            }, // same folder
        };
        // What MoveDestination holds after each way. Cancel and Escape give kMoveCancelled,
        // closing the window gives an empty string, and OK gives "A:\". In every case the files
        // stay as they were.
        const QString expected[] = {kMoveCancelled, kMoveCancelled, QString(), QStringLiteral("A:\\")};
        for (int i = 0; i < 4; ++i) {
            select(*w, QStringLiteral("report.txt"));
            whenModal(ways[i]);
            w->moveFile();
            QCOMPARE(MoveDestination, expected[i]);
            QCOMPARE(entries(m_drive), before);
            QCOMPARE(read(m_drive / "report.txt"), QByteArray("report"));
        }
        QVERIFY(shown().isEmpty());
    }

    // The destination holds a read-only file of the same name. The move fails, and the source
    // keeps its content and is not deleted.
    void aFailedCopyNeverDeletesTheSource() {
        // A read-only file of the same name in the destination cannot be replaced.
        write(m_drive / "DOCS" / "report.txt", "old");
        fs::permissions(m_drive / "DOCS" / "report.txt", fs::perms::owner_read);
        auto w = open();
        select(*w, QStringLiteral("report.txt"));
        whenModal([](QWidget* d) {
            auto* dialog = qobject_cast<MoveFileDialog*>(d);
            dialog->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
            dialog->findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        });
        w->moveFile();
        QCOMPARE(read(m_drive / "report.txt"), QByteArray("report"));
        QCOMPARE(read(m_drive / "DOCS" / "report.txt"), QByteArray("old"));

        // Rename onto it the same way.
        w->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
        write(m_drive / "DOCS" / "b.txt", "b");
        w->refresh();
        select(*w, QStringLiteral("b.txt"));
        MessageBox::setNextInput(QStringLiteral("report.txt"));
        MessageBox::setNextAnswer(Answer::Yes);
        w->renameFile();
        QCOMPARE(shown().last(), QStringLiteral("Verify Over-Write|Copy over file report.txt?"));
        QCOMPARE(read(m_drive / "DOCS" / "b.txt"), QByteArray("b"));
        QCOMPARE(read(m_drive / "DOCS" / "report.txt"), QByteArray("old"));
        QCOMPARE(w->status(), QStringLiteral("A:\\DOCS\\report.txt"));
    }

    // The window is enlarged so the item rectangles lie inside the view. A click on a file shows
    // its full path in the status.
    void clickingShowsPaths() {
        auto w = open();
        w->resize(600, 400);
        const QRect r = w->fileList()->visualItemRect(
            w->fileList()->findItems(QStringLiteral("report.txt"), Qt::MatchExactly).first());
        QTest::mouseClick(w->fileList()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w->status(), QStringLiteral("A:\\report.txt"));

        w->folderTree()->setPath(QStringLiteral("A:\\DOCS"));
        QCOMPARE(w->status(), QStringLiteral("A:\\DOCS"));
        const QRect a = w->fileList()->visualItemRect(w->fileList()->item(0));
        QTest::mouseClick(w->fileList()->viewport(), Qt::LeftButton, {}, a.center());
        QCOMPARE(w->status(), QStringLiteral("A:\\DOCS\\a.txt"));
        // Choosing a file with the arrow keys shows its name the same way; reading the list again does not.
        w->folderTree()->setPath(QStringLiteral("A:\\"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
        w->fileList()->setFocus();
        QTest::keyClick(w->fileList(), Qt::Key_Down);
        QVERIFY(!w->fileList()->selectedFileName().isEmpty());
        QCOMPARE(w->status(), QStringLiteral("A:\\") + w->fileList()->selectedFileName());
        w->refresh();
        QCOMPARE(w->status(), QStringLiteral("A:\\"));

        // A click in the tree opens the folder and shows its path.
        QTreeWidgetItem* root = w->folderTree()->topLevelItem(0);
        QTest::mouseClick(w->folderTree()->viewport(), Qt::LeftButton, {},
                          w->folderTree()->visualItemRect(root).center());
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->fileList()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
    }

    // Folder and file names that look like markup are listed, shown in the status strip and named in
    // messages as they stand.
    void markupNamesStandAsTheyAre() {
        // The names come from the plain-text check helpers. They hold markup that would change if
        // it were rendered.
        const QString folder = test::markupLink();
        const QString file = test::markupPicture() + test::markupStyles();
        fs::create_directory(m_drive / toLocalPath(folder));
        write(m_drive / toLocalPath(file), "x");
        auto w = open();
        QTreeWidgetItem* root = w->folderTree()->topLevelItem(0);
        QStringList folders;
        for (int i = 0; i < root->childCount(); ++i)
            folders << root->child(i)->text(0);
        QVERIFY2(folders.contains(folder), qPrintable(folders.join(QLatin1Char('|'))));
        QVERIFY(fileNames(*w).contains(file));

        w->resize(600, 400);
        const QRect r =
            w->fileList()->visualItemRect(w->fileList()->findItems(file, Qt::MatchExactly).first());
        QTest::mouseClick(w->fileList()->viewport(), Qt::LeftButton, {}, r.center());
        QCOMPARE(w->status(), QStringLiteral("A:\\") + file);
        // Fails if any label in the window would render its text as markup.
        test::verifyLabelsPlain(w.get());

        // "Folder A:\<name> already exists!" goes to the message box as it stands.
        MessageBox::setNextInput(folder);
        w->newFolder();
        QCOMPARE(shown().last(), QStringLiteral("New Folder Error|Folder A:\\") + folder +
                                     QStringLiteral(" already exists!"));
    }

    // Right presses on the tree and on the list open their popup menus. QTRY_VERIFY keeps the
    // event loop running until each menu is visible.
    void rightClicksOpenThePopupMenus() {
        auto w = open();
        QTest::mousePress(w->folderTree()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(w->folderMenu()->isVisible());
        w->folderMenu()->hide();
        QTest::mousePress(w->fileList()->viewport(), Qt::RightButton, {}, QPoint(5, 5));
        QTRY_VERIFY(w->fileMenu()->isVisible());
        w->fileMenu()->hide();
    }

    void refreshFollowsTheDisk() {
        auto w = open();
        w->folderTree()->setPath(QStringLiteral("A:\\DOCS\\SUB"));
        write(m_drive / "late.txt", "l");
        fs::remove_all(m_drive / "DOCS");
        w->toolbarButton(0)->click();
        QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\"));
        QCOMPARE(w->status(), QStringLiteral("A:\\"));
        QVERIFY(!w->fileList()->findItems(QStringLiteral("late.txt"), Qt::MatchExactly).isEmpty());
    }

    // The drive folder is renamed away and back while DOCS\SUB is shown. Each refresh leaves the
    // tree, list and status on A:\: empty the first time, with the root's files the second.
    void theListStaysWithTheFolderShownWhenTheDiskComesBack() {
        write(m_drive / "DOCS" / "SUB" / "inner.txt", "inner");
        auto w = open();
        QVERIFY(w->folderTree()->setPath(QStringLiteral("A:\\DOCS\\SUB")));
        select(*w, QStringLiteral("inner.txt"));
        auto showsTheRoot = [&](const QStringList& files) {
            QCOMPARE(w->folderTree()->path(), QStringLiteral("A:\\"));
            QCOMPARE(w->fileList()->path(), QStringLiteral("A:\\"));
            QCOMPARE(w->status(), QStringLiteral("A:\\"));
            QCOMPARE(fileNames(*w), files);
        };
        // The drive's folder goes away and comes back, with a Refresh each time.
        const fs::path away = m_drive.parent_path() / "away";
        fs::rename(m_drive, away);
        w->refresh();
        showsTheRoot({});
        fs::rename(away, m_drive);
        w->refresh();
        showsTheRoot({QStringLiteral(".hidden"), QStringLiteral("report.txt")});

        // No file of the root is selected: no file command finds anything to work on, SUB's least of all.
        const QStringList before = entries(m_drive);
        w->deleteFileKey(Qt::Key_Delete);
        w->copyFile();
        w->renameFile();
        w->moveFile();
        QVERIFY(shown().isEmpty());
        QCOMPARE(entries(m_drive), before);
        // A file chosen in the folder shown is the one deleted.
        select(*w, QStringLiteral("report.txt"));
        MessageBox::setNextAnswer(Answer::Yes);
        w->deleteFileKey(Qt::Key_Delete);
        QCOMPARE(shown(), QStringList({QStringLiteral("Confirm Delete|Delete file report.txt?")}));
        QVERIFY(!fs::exists(m_drive / "report.txt"));
        QCOMPARE(read(m_drive / "DOCS" / "SUB" / "inner.txt"), QByteArray("inner"));
    }

    // The list is pointed at DOCS while the tree stays on A:\. Delete, Copy and Rename then ignore
    // the selected a.txt.
    void fileCommandsWorkOnlyInTheFolderShown() {
        auto w = open();
        // Should the list ever stand for another folder than the tree, its files are not offered.
        QVERIFY(w->fileList()->setPath(QStringLiteral("A:\\DOCS")));
        select(*w, QStringLiteral("a.txt"));
        const QStringList before = entries(m_drive);
        MessageBox::setNextInput(QStringLiteral("b.txt"));
        w->deleteFileKey(Qt::Key_Delete);
        w->copyFile();
        w->renameFile();
        QVERIFY(shown().isEmpty());
        QCOMPARE(entries(m_drive), before);
        MessageBox::reset();
        // A folder that cannot be read is still the one the list stands for, empty.
        QVERIFY(!w->fileList()->setPath(QStringLiteral("A:\\GONE")));
        QCOMPARE(w->fileList()->path(), QStringLiteral("A:\\GONE"));
        QCOMPARE(w->fileList()->count(), 0);
    }

    // The delay is 300 seconds. Before each input the idle count is set to 299, and every input
    // must bring it back to 0. missed names the inputs that did not, and checked must reach 4,
    // which shows the explorer came up and each input ran.
    void inputInTheExplorerIsActivityOnTheLockScreen() {
        LockSession session(&m_t->platform);
        auto main = loadLockScreen(session, QStringLiteral("300"));
        IdleWatcher* idle = main->idleWatcher();
        QStringList missed;
        int checked = 0;
        whenModal([&](QWidget* modal) {
            auto* w = qobject_cast<FloppyExplorer*>(modal);
            if (!w) {
                modal->close();
                return;
            }
            const std::vector<std::pair<QString, std::function<void()>>> inputs = {
                {QStringLiteral("a key in the file list"),
                 [&] { QTest::keyClick(w->fileList(), Qt::Key_Down); }},
                {QStringLiteral("a key in the folder tree"),
                 [&] { QTest::keyClick(w->folderTree(), Qt::Key_Right); }},
                {QStringLiteral("a click in the folder tree"),
                 [&] { QTest::mouseClick(w->folderTree()->viewport(), Qt::LeftButton, {}, QPoint(5, 5)); }},
                // A move comes from the display to the window, as a person's hand makes it.
                {QStringLiteral("the mouse over the file list"),
                 [&] {
                     // Sent through the window handle, so the move arrives as a window-system
                     // event and not as a direct widget call.
                     QTest::mouseMove(w->windowHandle(), w->fileList()->viewport()->mapTo(w, QPoint(20, 12)));
                 }},
            };
            for (const auto& [what, act] : inputs) {
                idle->setIdleSeconds(299);
                act();
                ++checked;
                if (idle->idleSeconds() != 0)
                    missed << what;
            }
            w->close();
        });
        main->buttons()[1]->click();
        QCOMPARE(checked, 4);
        QCOMPARE(missed.join(QLatin1Char(',')), QString());
    }

    // The delay is 3 seconds. Each round advances the idle count by one tick and then sends a key.
    // If keys did not count, the count would reach 2 and end the loop early, so keys would fall
    // short of 10. Log code 18 must not appear.
    void typingInTheExplorerKeepsTheSaverAway() {
        LockSession session(&m_t->platform);
        auto main = loadLockScreen(session, QStringLiteral("3"));
        IdleWatcher* idle = main->idleWatcher();
        int keys = 0;
        whenModal([&](QWidget* modal) {
            auto* w = qobject_cast<FloppyExplorer*>(modal);
            // A second a key, for ten seconds; the count would reach the delay of 3 (and start the blank
            // screen) unless the keys count.
            for (int i = 0; w && i < 10 && idle->idleSeconds() < 2; ++i) {
                main->onIdleTick();
                QTest::keyClick(w->fileList(), i % 2 ? Qt::Key_Up : Qt::Key_Down);
                ++keys;
            }
            modal->close();
        });
        main->buttons()[1]->click();
        QCOMPARE(keys, 10);
        QVERIFY(!loggedCodes().contains(QStringLiteral("18")));
    }

    // A standalone watcher told to watch input outside home. Key presses, clicks and moves that
    // the test sends to another window reset its count to 0.
    void onlyInputAPersonMakesOutsideHomeCounts() {
        IdleWatcher idle(m_t->settings, &m_t->clock);
        idle.timer()->setInterval(3600 * 1000);
        idle.start();
        QWidget home;
        QWidget other;
        home.show();
        other.show();
        idle.watchInputOutside(&home);
        auto count = [&](auto act) {
            idle.setIdleSeconds(9);
            act();
            return int(idle.idleSeconds());
        };
        QCOMPARE(count([&] { QTest::keyClick(&other, Qt::Key_A); }), 0);
        QCOMPARE(count([&] { QTest::mouseClick(&other, Qt::LeftButton); }), 0);
        QCOMPARE(count([&] { QTest::mouseMove(other.windowHandle(), QPoint(3, 3)); }), 0);
        // The home window keeps its own rules; an event the program sends itself is nobody's activity.
        QCOMPARE(count([&] { QTest::keyClick(&home, Qt::Key_A); }), 9);
        QCOMPARE(count([&] { QTest::mouseMove(home.windowHandle(), QPoint(3, 3)); }), 9);
        QCOMPARE(count([&] {
                     QKeyEvent key(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
                     QApplication::sendEvent(&other, &key);
                 }),
                 9);
        // While the count stands still (a saver or a program runs) input is theirs.
        idle.stop();
        QCOMPARE(count([&] { QTest::keyClick(&other, Qt::Key_A); }), 9);
    }

    // resizeExplorer is given the window size in twips, with the menu bar removed and the frame
    // added back. The tree and list must take the rectangles it computes, the list must reach the
    // right edge, and the status strip must reach the bottom, each within one pixel of rounding.
    void layoutFollowsTheWindowSize() {
        auto w = open();
        w->resize(700, 500);
        const int menu = w->menuBar()->height();
        ExplorerGeometry g;
        resizeExplorer(g, pixelsToTwips(700) + kFrameWidth, pixelsToTwips(500 - menu) + kFrameHeight);
        QCOMPARE(w->folderTree()->geometry(),
                 twipsRect(g.folders.x(), g.folders.y(), g.folders.width(), g.folders.height()));
        QCOMPARE(w->fileList()->geometry(),
                 twipsRect(g.files.x(), g.files.y(), g.files.width(), g.files.height()));
        // The file list ends at the client area's right edge, the status strip at its bottom.
        QVERIFY(std::abs(w->fileList()->geometry().right() + 1 - 700) <= 1);
        QWidget* status = w->findChild<QWidget*>(QStringLiteral("picStatus"));
        QVERIFY(std::abs(status->geometry().bottom() + 1 - (500 - menu)) <= 1);
    }
};

// Runs the explorer tests under one application.
int main(int argc, char** argv) {
    QApplication app(argc, argv);
    // The widget style is fixed for all tests, so geometry checks do not depend on the desktop's
    // style.
    QApplication::setStyle(QStringLiteral("Windows"));
    // Test mode is set once here because init() and cleanup() only reset the recorded messages.
    MessageBox::setTestMode(true);
    ExplorerTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "FloppyExplorerTest.moc"
