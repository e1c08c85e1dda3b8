// SplitPath and the open-file dialog.

#include "GuiTest.h"

#include "ui/FileDialogs.h"

#include <QAbstractItemView>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace wh;

// Checks splitPath on its own, the real open-file dialog driven through whenModal, and the
// preset-answer path of showOpenDialog that records each call.
class OpenDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void splitPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        // splitPath cuts after the last slash, the folder keeping it: /usr/apps/foo gives
        // /usr/apps/ and foo.
        QTest::newRow("program") << "/usr/apps/foo"
                                 << "/usr/apps/"
                                 << "foo";
        // With no slash at all the whole text is the folder and the file is empty.
        QTest::newRow("special path") << "&admin"
                                      << "&admin"
                                      << "";
        QTest::newRow("empty") << ""
                               << ""
                               << "";
        QTest::newRow("root") << "/xterm"
                              << "/"
                              << "xterm";
        QTest::newRow("folder only") << "/opt/games/"
                                     << "/opt/games/"
                                     << "";
        // The cut is at the last slash even inside an argument, so /bin/ed /tmp/x gives /bin/ed
        // /tmp/ and x.
        QTest::newRow("argument with slash") << "/bin/ed /tmp/x"
                                             << "/bin/ed /tmp/"
                                             << "x";
    }

    void splitPaths() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        // Both parts are compared together as one pair.
        QCOMPARE(splitPath(path), std::make_pair(folder, file));
    }

    // The real dialog: title, filters, the selected filter, initial folder and file; the chosen path back.
    void realDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // relative to the folder; "" = cancelled
        // An existing name comes back as typed; a name with no such file, such as game, gets the
        // default extension, giving game.exe.
        QTest::newRow("existing file without extension") << "tool"
                                                         << "tool";
        QTest::newRow("default extension completes a name") << "game"
                                                            << "game.exe";
        QTest::newRow("cancelled") << ""
                                   << "";
    }

    void realDialog() {
        QFETCH(QString, typed);
        QFETCH(QString, result);
        QTemporaryDir dir;
        // Empty files are enough, as only their names are listed and selected.
        for (const char* name : {"game.exe", "tool", "readme.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        // Passed with a trailing slash; the dialog reports its folder without it, as dir.path()
        // does.
        const QString folder = dir.path() + QLatin1Char('/');
        bool inspected = false;
        QString title, directory, selectedFilter;
        QStringList filters;
        bool detailsHidden = false;
        // Runs once the dialog is modal inside showOpenDialog, records its settings, then cancels
        // or takes the typed name; qobject_cast passes over any other modal widget.
        test::whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg)
                return;
            inspected = true;
            title = dlg->windowTitle();
            directory = dlg->directory().absolutePath();
            filters = dlg->nameFilters();
            selectedFilter = dlg->selectedNameFilter();
            detailsHidden = dlg->testOption(QFileDialog::HideNameFilterDetails);
            if (typed.isEmpty()) {
                dlg->reject();
                return;
            }
            dlg->selectFile(typed);
            QMetaObject::invokeMethod(dlg, "accept");
        });
        // Filter index 1 picks the first filter; ".exe" is the default extension.
        const QString chosen =
            showOpenDialog(nullptr, QStringLiteral("game.exe"), folder,
                           {{QStringLiteral("Executable Programs (*.exe)"), QStringLiteral("*.exe")},
                            {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}},
                           1, QStringLiteral(".exe"), QStringLiteral("Select a program to run"));
        QVERIFY(inspected);
        QCOMPARE(title, QStringLiteral("Select a program to run"));
        QCOMPARE(directory, dir.path());
        // Filter 1 selected: only .exe files are listed; "All Files (*.*)" means every file. The
        // descriptions are shown as given, the masks behind them hidden.
        QCOMPARE(filters, QStringList({QStringLiteral("Executable Programs (*.exe) (*.exe)"),
                                       QStringLiteral("All Files (*.*) (*)")}));
        // With the details hidden, the selected filter reads as the description alone, without the
        // appended mask.
        QCOMPARE(selectedFilter, QStringLiteral("Executable Programs (*.exe)"));
        QVERIFY(detailsHidden);
        // A cancel returns a null QString, a choice the absolute path in the folder.
        QCOMPARE(chosen, result.isEmpty() ? QString() : dir.filePath(result));
    }

    // A programs filter lists the folders and the files that can run, whatever their names; "All Files"
    // lists every file again.
    void programsFilter() {
        QTemporaryDir dir;
        for (const char* name : {"tool", "run.sh", "readme.txt", "notes"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
            // Only tool and run.sh get the owner execute bit; readme.txt and notes stay plain.
            if (QByteArray(name) == "tool" || QByteArray(name) == "run.sh")
                QVERIFY(f.setPermissions(f.permissions() | QFileDevice::ExeOwner));
        }
        // A subfolder, expected under both filters.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("games")));
        QStringList programsListed, allListed, filters;
        test::whenModal([&](QWidget* w) {
            auto* dlg = qobject_cast<QFileDialog*>(w);
            if (!dlg)
                return;
            filters = dlg->nameFilters();
            auto* view = dlg->findChild<QAbstractItemView*>(QStringLiteral("listView"));
            if (!view) {
                dlg->reject();
                return;
            }
            auto listed = [view] {
                QStringList names;
                const QModelIndex root = view->rootIndex();
                // Rows under the view's root index are the entries of the shown folder; sorting
                // makes the compare independent of display order.
                for (int r = 0; r < view->model()->rowCount(root); ++r)
                    names.append(view->model()->index(r, 0, root).data().toString());
                names.sort();
                return names;
            };
            // The folder is read in the background: each listing is awaited, and the dialog closed whatever
            // it shows.
            auto await = [&listed](const QStringList& wanted) {
                // Polls every 20 ms with events processed, for at most 10 seconds.
                QDeadlineTimer deadline(10000);
                while (listed() != wanted && !deadline.hasExpired())
                    QTest::qWait(20);
                return listed();
            };
            programsListed =
                await({QStringLiteral("games"), QStringLiteral("run.sh"), QStringLiteral("tool")});
            // Selected by its full name, mask included, as nameFilters() reports it.
            dlg->selectNameFilter(QStringLiteral("All Files (*.*) (*)"));
            allListed = await({QStringLiteral("games"), QStringLiteral("notes"), QStringLiteral("readme.txt"),
                               QStringLiteral("run.sh"), QStringLiteral("tool")});
            dlg->reject();
        });
        // With the third field set, the Programs filter's mask * lists folders and runnable files
        // only.
        showOpenDialog(nullptr, QString(), dir.path() + QLatin1Char('/'),
                       {{QStringLiteral("Programs"), QStringLiteral("*"), true},
                        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")}},
                       1, QString(), QStringLiteral("Select a program to run"));
        // Each description gets its mask appended in parentheses, and *.* becomes *, so All Files
        // also matches names without a dot.
        QCOMPARE(filters,
                 QStringList({QStringLiteral("Programs (*)"), QStringLiteral("All Files (*.*) (*)")}));
        QCOMPARE(programsListed,
                 QStringList({QStringLiteral("games"), QStringLiteral("run.sh"), QStringLiteral("tool")}));
        QCOMPARE(allListed,
                 QStringList({QStringLiteral("games"), QStringLiteral("notes"), QStringLiteral("readme.txt"),
                              QStringLiteral("run.sh"), QStringLiteral("tool")}));
    }

    // setNextOpenFileName makes showOpenDialog return the preset path without a dialog, and
    // openDialogCalls keeps one entry per call.
    void seamRecordsTheCall() {
        openDialogCalls().clear();
        setNextOpenFileName(QStringLiteral("/x/y"));
        const QString chosen =
            showOpenDialog(nullptr, QStringLiteral("f"), QStringLiteral("/d/"),
                           {{QStringLiteral("Pictures"), QStringLiteral("*.bmp;*.gif")}}, 1,
                           QStringLiteral(".bmp"), QStringLiteral("Open Picture File..."));
        QCOMPARE(chosen, QStringLiteral("/x/y"));
        // The entry joins title, initial folder, initial file and filter description with '|'.
        QCOMPARE(openDialogCalls(), QStringList{QStringLiteral("Open Picture File...|/d/|f|Pictures")});
    }
};

// Adds the class to the registry that RunRegisteredTests walks.
WH_REGISTER_TEST(OpenDialogTest)
#include "OpenDialogTest.moc"
