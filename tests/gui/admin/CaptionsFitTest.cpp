// Every caption and box of the windows shown whole with the fonts this computer has (the tests run with
// DejaVu Sans, wider than the 8-point system font the twips were laid out for).

#include "GuiTest.h"

#include "admin/AdminScreen.h"
#include "admin/ButtonEditor.h"
#include "admin/PasswordChangeDialog.h"
#include "autoload/AutoLoadFile.h"
#include "ui/CaptionFit.h"
#include "ui/PromptDialog.h"

#include "../../support/TempContext.h"

#include <QLabel>
#include <QPushButton>

#include <functional>
#include <memory>

using namespace wh;

// Checks that windows show every caption and control whole: clippedControls() lists the controls
// that are cut off, and fitCaptions() enlarges a window until none are. findsClippedControls()
// first proves the check on a hand-built window with a label too narrow for its text and a button
// reaching past the edge. windowsShowEveryCaptionWhole() then builds each real window from a
// factory in its data table, shows it and fails with the list of clipped controls. This
// declaration lets a std::function factory be stored in a QTest data column.
Q_DECLARE_METATYPE(std::function<QWidget*(wh::test::TempContext&)>)

class CaptionsFitTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;

    // Showing the window and waiting until it is exposed lets layouts and font metrics settle
    // before measuring; the failure message gives the window's object name, then one clipped
    // control per indented line.
    static void verifyWhole(QWidget* w) {
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        const QStringList clipped = clippedControls(w);
        if (!clipped.isEmpty())
            QFAIL(
                qPrintable(w->objectName() + QStringLiteral(":\n  ") + clipped.join(QStringLiteral("\n  "))));
    }

  private slots:
    void init() {
        t = new test::TempContext;
        t->buttons.setRecords(
            {ButtonRecord{QStringLiteral("&One"), 0, 0, 1000, 400, QStringLiteral("/bin/one")}});
    }
    void cleanup() {
        // Runs pending deleteLater deletions before the context is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
    }

    // The check itself: a caption narrower than its text and a box past the window's edge are found.
    void findsClippedControls() {
        QWidget w;
        w.setObjectName(QStringLiteral("w"));
        w.setFixedSize(100, 60);
        auto* label = new QLabel(QStringLiteral("A caption far too long for its room"), &w);
        label->setObjectName(QStringLiteral("label"));
        // 20x20 is far too small for the label's caption.
        label->setGeometry(0, 0, 20, 20);
        auto* button = new QPushButton(QStringLiteral("&Fine"), &w);
        button->setObjectName(QStringLiteral("button"));
        button->setGeometry(30, 30, 70, 25);
        const QStringList clipped = clippedControls(&w);
        // Exactly two entries, the label's first.
        QCOMPARE(clipped.size(), 2);
        QVERIFY(clipped[0].startsWith(QStringLiteral("label (QLabel): 20x20, its caption needs")));
        QVERIFY(clipped[1].startsWith(QStringLiteral("button (QPushButton): reaches past the edge")));

        fitCaptions(&w);
        QVERIFY2(clippedControls(&w).isEmpty(), qPrintable(clippedControls(&w).join(QLatin1Char('\n'))));
        // After fitting, no control is clipped and the window remains fixed-size, only larger.
        QCOMPARE(w.minimumSize(), w.maximumSize()); // a fixed window stays fixed, only larger
    }

    void windowsShowEveryCaptionWhole_data() {
        QTest::addColumn<std::function<QWidget*(test::TempContext&)>>("make");
        // The two auto-load rows differ only in the file text passed to autoLoadQuestion, as their
        // names say.
        QTest::newRow("auto-load question, old file") << std::function<QWidget*(test::TempContext&)>(
            [](test::TempContext&) -> QWidget* {
                auto* d = new PromptDialog(nullptr);
                configurePromptDialog(*d, DialogUse::InstallAutoLoad, autoLoadQuestion("\"20010101\"\r\n"));
                return d;
            });
        QTest::newRow("auto-load question, versioned file")
            << std::function<QWidget*(test::TempContext&)>([](test::TempContext&) -> QWidget* {
                   auto* d = new PromptDialog(nullptr);
                   configurePromptDialog(*d, DialogUse::InstallAutoLoad,
                                         autoLoadQuestion("\".02.00.0062\"\r\n"));
                   return d;
               });
        QTest::newRow("password prompt")
            << std::function<QWidget*(test::TempContext&)>([](test::TempContext&) -> QWidget* {
                   auto* d = new PromptDialog(nullptr);
                   configurePromptDialog(*d, DialogUse::AdminPassword, {});
                   return d;
               });
        QTest::newRow("MS-DOS prompt")
            << std::function<QWidget*(test::TempContext&)>([](test::TempContext&) -> QWidget* {
                   auto* d = new PromptDialog(nullptr);
                   configurePromptDialog(*d, DialogUse::MsDos, {});
                   return d;
               });
        QTest::newRow("button editor") << std::function<QWidget*(test::TempContext&)>(
            [](test::TempContext& c) -> QWidget* { return new ButtonEditor(c.ctx, 1, nullptr); });
        QTest::newRow("password change") << std::function<QWidget*(test::TempContext&)>(
            [](test::TempContext& c) -> QWidget* { return new PasswordChangeDialog(c.ctx); });
        QTest::newRow("admin screen") << std::function<QWidget*(test::TempContext&)>(
            [](test::TempContext& c) -> QWidget* { return new AdminScreen(c.ctx); });
    }

    void windowsShowEveryCaptionWhole() {
        QFETCH(std::function<QWidget*(test::TempContext&)>, make);
        std::unique_ptr<QWidget> w(make(*t));
        // Without this, closing the window could delete it while the unique_ptr still owns it,
        // freeing it twice.
        w->setAttribute(Qt::WA_DeleteOnClose, false);
        verifyWhole(w.get());
    }
};

WH_REGISTER_TEST(CaptionsFitTest)
#include "CaptionsFitTest.moc"
