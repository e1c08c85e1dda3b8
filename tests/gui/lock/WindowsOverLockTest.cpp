// The windows shown over the lock: each prompt, message box and Floppy Explorer window is the lock
// session's window on top while it is up, so the grabs are on it, and they go back to the cover when it
// closes.

#include "../admin/GuiTest.h"

#include "explorer/FloppyExplorer.h"
#include "lock/LockSession.h"
#include "ui/AdminPasswordPrompt.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"

#include "../../support/TempContext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QPointer>
#include <QTimer>
#include <QWidget>

using namespace wh;

namespace {

using Opener = std::function<void(test::TempContext&, QWidget* cover, LockSession&)>;

// What a window had when it came up: its class and whether the grabs were on it.
struct Seen {
    QString className;
    bool hadGrab = false;
};

// Closes each modal window as it comes up (a close by other means: no OK, no Yes), noting what it was.
class ModalCloser {
  public:
    explicit ModalCloser(FakePlatform& platform) {
        m_clock.start();
        QObject::connect(&m_poll, &QTimer::timeout, [this, &platform] {
            QWidget* w = QApplication::activeModalWidget();
            if (w && w != m_last) {
                m_last = w;
                seen.append({QString::fromLatin1(w->metaObject()->className()),
                             w->windowHandle() && platform.grabWindow == w->windowHandle()});
                w->close();
            } else if (w && m_clock.hasExpired(10000)) {
                w->close(); // a window that will not close fails the test instead of hanging it
            }
        });
        m_poll.start(5);
    }

    QList<Seen> seen;

  private:
    QTimer m_poll;
    QElapsedTimer m_clock;
    QPointer<QWidget> m_last;
};

} // namespace

Q_DECLARE_METATYPE(Opener)

class WindowsOverLockTest : public QObject {
    Q_OBJECT

  private slots:
    void initTestCase() { MessageBox::setTestMode(false); }
    void cleanupTestCase() { MessageBox::setTestMode(true); }
    void init() { MessageBox::reset(); }

    void grabFollowsTheWindowOnTop_data() {
        QTest::addColumn<Opener>("open");
        QTest::addColumn<QStringList>("windows"); // in the order they come up

        QTest::newRow("admin password prompt, then its message")
            << Opener([](test::TempContext& t, QWidget* cover, LockSession& session) {
                   QVERIFY(!askAdminPassword(t.ctx, cover, CancelledPrompt::CheckedAsFalse, &session));
               })
            << QStringList{QStringLiteral("wh::PromptDialog"), QStringLiteral("QMessageBox")};
        QTest::newRow("prompt dialog")
            << Opener([](test::TempContext&, QWidget* cover, LockSession& session) {
                   QVERIFY(!askPrompt(cover, DialogUse::ShutDown, {}, &session).accepted());
               })
            << QStringList{QStringLiteral("wh::PromptDialog")};
        QTest::newRow("message box") << Opener([](test::TempContext&, QWidget* cover, LockSession& session) {
            MessageBox::show(cover, QStringLiteral("Text"), QStringLiteral("Title"),
                             MessageBox::Icon::Information, MessageBox::Buttons::Ok, &session);
        }) << QStringList{QStringLiteral("QMessageBox")};
        QTest::newRow("input box") << Opener([](test::TempContext&, QWidget* cover, LockSession& session) {
            QVERIFY(
                !MessageBox::inputBox(cover, QStringLiteral("Name:"), QStringLiteral("Title"), {}, &session));
        }) << QStringList{QStringLiteral("QInputDialog")};
        QTest::newRow("Floppy Explorer")
            << Opener([](test::TempContext& t, QWidget* cover, LockSession& session) {
                   QVERIFY(QDir().mkpath(t.ctx.conf.DriveA));
                   showFloppyExplorer(t.ctx, cover, &session);
               })
            << QStringList{QStringLiteral("wh::FloppyExplorer")};
        // Its own message comes up before its window: "A: drive not ready."; Cancel (the closer's answer)
        // closes the explorer before its window is ever shown.
        QTest::newRow("Floppy Explorer without a disk")
            << Opener([](test::TempContext& t, QWidget* cover, LockSession& session) {
                   showFloppyExplorer(t.ctx, cover, &session);
               })
            << QStringList{QStringLiteral("QMessageBox")};
    }

    void grabFollowsTheWindowOnTop() {
        QFETCH(Opener, open);
        QFETCH(QStringList, windows);
        test::TempContext t;
        QWidget cover;
        LockSession session(&t.platform);
        cover.show();
        session.lock(&cover);
        QCOMPARE(t.platform.cover, cover.windowHandle());
        QCOMPARE(t.platform.grabWindow, nullptr); // on the cover

        ModalCloser closer(t.platform);
        open(t, &cover, session);
        QStringList came;
        for (const Seen& s : closer.seen) {
            came << s.className;
            QVERIFY2(s.hadGrab, qPrintable(s.className));
        }
        QCOMPARE(came, windows);
        QCOMPARE(t.platform.grabWindow, nullptr); // back on the cover
        QVERIFY(session.topWindow() == nullptr);
    }

    // Without a session (the admin screen's windows) nothing is put on a stack and the grabs stay where
    // they are.
    void withoutSessionTheGrabStays() {
        test::TempContext t;
        QWidget cover;
        LockSession session(&t.platform);
        cover.show();
        session.lock(&cover);
        ModalCloser closer(t.platform);
        MessageBox::show(nullptr, QStringLiteral("Text"), QStringLiteral("Title"), MessageBox::Icon::None);
        QCOMPARE(closer.seen.size(), 1);
        QVERIFY(!closer.seen.first().hadGrab);
        QCOMPARE(t.platform.grabWindow, nullptr);
    }
};

WH_REGISTER_TEST(WindowsOverLockTest)
#include "WindowsOverLockTest.moc"
