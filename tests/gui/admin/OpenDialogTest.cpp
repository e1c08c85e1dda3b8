// SplitPath and the open-file dialog.

#include "GuiTest.h"

#include "ui/FileDialogs.h"

#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>

using namespace wh;

class OpenDialogTest : public QObject {
    Q_OBJECT

  private slots:
    void splitPaths_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("file");
        QTest::newRow("program") << "/usr/apps/foo"
                                 << "/usr/apps/"
                                 << "foo";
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
        QTest::newRow("argument with slash") << "/bin/ed /tmp/x"
                                             << "/bin/ed /tmp/"
                                             << "x";
    }

    void splitPaths() {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QFETCH(QString, file);
        QCOMPARE(splitPath(path), std::make_pair(folder, file));
    }

    // The real dialog: title, filters, the selected filter, initial folder and file; the chosen path back.
    void realDialog_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("result"); // relative to the folder; "" = cancelled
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
        for (const char* name : {"game.exe", "tool", "readme.txt"}) {
            QFile f(dir.filePath(QString::fromLatin1(name)));
            QVERIFY(f.open(QIODevice::WriteOnly));
        }
        const QString folder = dir.path() + QLatin1Char('/');
        bool inspected = false;
        QString title, directory, selectedFilter;
        QStringList filters;
        bool detailsHidden = false;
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
        QCOMPARE(selectedFilter, QStringLiteral("Executable Programs (*.exe)"));
        QVERIFY(detailsHidden);
        QCOMPARE(chosen, result.isEmpty() ? QString() : dir.filePath(result));
    }

    void seamRecordsTheCall() {
        openDialogCalls().clear();
        setNextOpenFileName(QStringLiteral("/x/y"));
        const QString chosen =
            showOpenDialog(nullptr, QStringLiteral("f"), QStringLiteral("/d/"),
                           {{QStringLiteral("Pictures"), QStringLiteral("*.bmp;*.gif")}}, 1,
                           QStringLiteral(".bmp"), QStringLiteral("Open Picture File..."));
        QCOMPARE(chosen, QStringLiteral("/x/y"));
        QCOMPARE(openDialogCalls(), QStringList{QStringLiteral("Open Picture File...|/d/|f|Pictures")});
    }
};

WH_REGISTER_TEST(OpenDialogTest)
#include "OpenDialogTest.moc"
