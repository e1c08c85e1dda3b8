// The auto-load disk dialog and the installation offer of the main screen's load.

#include "autoload/AutoLoadDiskDialog.h"
#include "autoload/AutoLoadFile.h"
#include "autoload/AutoLoadInstaller.h"
#include "config/LoginAttempts.h"
#include "config/PasswordScrambler.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"
#include "shell/LoginPanel.h"
#include "ui/AdminPasswordPrompt.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"

#include "../../support/FullDisk.h"
#include "../../support/TempContext.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QQueue>
#include <QScrollBar>
#include <QTimer>
#include <QtTest>

using namespace wh;
using wh::test::TempContext;

namespace {

// Reads a fixture from the test data's autoload folder. If the file cannot be opened it returns an
// empty array, so a missing fixture fails a later comparison or check instead of stopping here.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(WH_TEST_DATA "/autoload/") + QLatin1String(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Turns every "\n" into "\r\n", so lists written by the tests use the same line ends as
// writeButtons and the files the program reads. For example, " 1 \n\"bob\"\n" becomes " 1
// \r\n\"bob\"\r\n".
QByteArray Crlf(const char* text) {
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// Answers the prompt dialogs (PromptDialog with its buttons showing) as a person would: types into the text
// box when it is shown, then clicks Yes/OK or No/Cancel. Records "caption|text" of each prompt answered.
class DialogDriver : public QObject {
  public:
    // One queued reply. accept chooses the OK/Yes button over Cancel/No. typed goes into the
    // prompt's text box, but only when that box is shown.
    struct Answer {
        bool accept;
        QString typed;
    };

    // The prompts are modal and run their own event loop, and this timer keeps firing inside that
    // loop. That is how the driver can answer a prompt while the code under test is still waiting
    // on it. The filter is installed on the whole application so that the progress window's Show
    // event is seen, even though that window never needs an answer.
    DialogDriver() {
        m_timer.setInterval(5);
        connect(&m_timer, &QTimer::timeout, this, &DialogDriver::poll);
        m_timer.start();
        qApp->installEventFilter(this);
    }
    // Removing the filter stops a driver that has gone out of scope from recording windows shown
    // by later steps or tests.
    ~DialogDriver() override { qApp->removeEventFilter(this); }

    // Answers are used in the order the prompts come up: each prompt takes the next queued answer.
    // A test queues one answer for the offer and a second for the password prompt.
    void accept(const QString& typed = {}) { m_answers.enqueue({true, typed}); }
    void refuse() { m_answers.enqueue({false, {}}); }

    // Holds "caption|text" for each prompt that was answered or refused, in the order the prompts
    // appeared.
    QStringList prompts;
    QStringList progress; // the texts the progress window showed when it came up

  protected:
    // This filter only records and never consumes the event, so the dialog still gets its Show. A
    // PromptDialog with both buttons hidden is taken to be the progress window. Its caption and
    // text are captured at the moment it appears, because it is gone before the test can look.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The progress window is up only while the installation runs: catch it as it is shown.
        if (event->type() == QEvent::Show) {
            auto* d = qobject_cast<PromptDialog*>(watched);
            if (d && d->okButton()->isHidden() && d->cancelButton()->isHidden())
                progress << d->windowTitle() + QLatin1Char('|') + d->textLabel()->text();
        }
        return false;
    }

  private:
    // Each tick walks all top-level widgets. m_done holds every dialog already handled, so a
    // prompt that is still visible on the next tick is not answered twice. The QPointer entries
    // become null once their dialog is deleted, so a deleted dialog's address is not taken for one
    // already done.
    void poll() {
        for (QWidget* w : QApplication::topLevelWidgets()) {
            auto* d = qobject_cast<PromptDialog*>(w);
            if (!d || !d->isVisible() || m_done.contains(d))
                continue;
            // A dialog with OK hidden is not added to m_done, so it is looked at again on later
            // ticks. This is harmless while it stays the progress window.
            if (d->okButton()->isHidden())
                continue; // the progress window: nothing to answer
            m_done.append(d);
            prompts << d->windowTitle() + QLatin1Char('|') + d->textLabel()->text();
            // A prompt with no answer queued is still recorded and then cancelled. A test that
            // expected fewer prompts then sees the extra one in prompts, instead of blocking
            // forever on a modal dialog.
            if (m_answers.isEmpty()) {
                d->cancelButton()->click(); // an unexpected prompt: refuse it and let the test see it
                continue;
            }
            const Answer a = m_answers.dequeue();
            // The typed text is set only when the text box is visible. On a Yes/No offer the
            // queued text is ignored, which is why accept() can be called without an argument
            // there.
            if (!d->inputBox()->isHidden())
                d->inputBox()->setText(a.typed);
            (a.accept ? d->okButton() : d->cancelButton())->click();
        }
    }

    // The timer, queue and done list belong to the driver, so polling stops and pending answers
    // are dropped when the driver is destroyed.
    QTimer m_timer;
    QQueue<Answer> m_answers;
    // A dialog that was handled but is still open stays in this list.
    QList<QPointer<PromptDialog>> m_done;
};

// Writes a butticon.lst with the count line followed by one six-line record per button. The
// buttons are named "B0", "B1", and so on, and all share the same numeric fields and an empty last
// field. For example, count 2 writes " 2 \r\n" and then the records for "B0" and "B1".
void writeButtons(TempContext& t, int count) {
    QByteArray b = " " + QByteArray::number(count) + " \r\n";
    for (int i = 0; i < count; ++i)
        b += "\"B" + QByteArray::number(i) + "\"\r\n 0 \r\n 0 \r\n 2200 \r\n 400 \r\n\"\"\r\n";
    t.write(QStringLiteral("butticon.lst"), b);
}

// Reads usage.log and joins each entry's code and text with a space, as in "24 Auto-Load File
// Created". When the log is missing or unreadable the list is empty, which the tests use to check
// that nothing was logged.
QStringList logCodes(const TempContext& t) {
    QStringList codes;
    if (const auto entries = readLog(t.path(QStringLiteral("usage.log"))))
        for (const LogEntry& e : *entries)
            codes << e.code + QLatin1Char(' ') + e.text;
    return codes;
}

// bytes is taken by value, so the replacement below changes the local copy and not the caller's
// fixture. The drive folder is created first because the auto-load file is written inside it.
void putOnDisk(TempContext& t, QByteArray bytes) {
    QDir().mkpath(t.ctx.conf.DriveA);
    // The fixture's picture lies on the disk itself: one elsewhere is refused.
    bytes.replace("/srv/pics/", t.ctx.conf.DriveA.toUtf8() + '/');
    // The open and write results are not checked here. A failed write shows up later when the test
    // reads the disk or expects the offer.
    QFile f(autoLoadFilePath(t.ctx));
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
}

// This computer before an installation.
void fillTarget(TempContext& t) {
    // Default settings, then the administrator password "Secret" in scrambled form, one button
    // "Mine" and one user "bob". An installation that runs replaces these, and one that is refused
    // must leave them as they are.
    writeDefaultSettings(t.store);
    t.store.save(Key::Password, *scramblePassword(QStringLiteral("Secret")));
    t.write(QStringLiteral("butticon.lst"), Crlf(" 1 \n\"Mine\"\n 0 \n 0 \n 2200 \n 400 \n\"\"\n"));
    t.write(QStringLiteral("users.lst"), Crlf(" 1 \n\"bob\"\n\"pw\"\n"));
}

// A snapshot of every store key plus the button and user lists. The defaulted operator== lets a
// test check in one comparison that a refused installation changed none of them.
struct State {
    QStringList store;
    QByteArray buttons;
    QByteArray users;
    bool operator==(const State&) const = default;
};

// Keys are read in allKeys() order, so two snapshots compare position by position. A key that
// moved between calls would show as a difference.
State Take(const TempContext& t) {
    State s;
    for (const KeyInfo& k : allKeys())
        s.store << t.store.read(k.id);
    s.buttons = t.read(QStringLiteral("butticon.lst"));
    s.users = t.read(QStringLiteral("users.lst"));
    return s;
}

} // namespace

// GUI tests for the disk-creating dialog, the installation offer and its password prompt, and the
// log-in panel's count of failed attempts.
class TestAutoLoadGui : public QObject {
    Q_OBJECT

  private slots:
    // Runs before every test. It clears the recorded messages and queued answers, so each test's
    // checks on MessageBox::shown() see only its own messages.
    void init() {
        MessageBox::reset();
        MessageBox::setTestMode(true);
    }

    // With two buttons in the list, every box is offered.
    void dialogListsTheTenBoxesInOrder() {
        TempContext t;
        writeButtons(t, 2);
        AutoLoadDiskDialog dlg(t.ctx);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Create Auto-Load Disk"));
        // Top to bottom: the Floppy Explorer box sits between the button list and the password.
        const int order[10] = {0, 1, 2, 3, 9, 4, 5, 6, 7, 8};
        for (int i = 1; i < 10; ++i)
            QVERIFY(dlg.settingChecks()[order[i]]->y() > dlg.settingChecks()[order[i - 1]]->y());
        QCOMPARE(dlg.settingChecks()[3]->text(), QStringLiteral("Button &List File"));
        QCOMPARE(dlg.settingChecks()[3]->toolTip(),
                 QStringLiteral("Names, positions, and actions of buttons"));
        QCOMPARE(dlg.settingChecks()[9]->text(), QStringLiteral("&Floppy Explorer Registry Settings"));
        QCOMPARE(dlg.settingChecks()[8]->toolTip(), QStringLiteral("User list and setting"));
        // Every box starts ticked and enabled, and none has its caption cut off.
        for (QCheckBox* c : dlg.settingChecks()) {
            QVERIFY(c->isChecked());
            QVERIFY(c->isEnabled());
            // Every caption is shown whole.
            QVERIFY2(c->sizeHint().width() <= c->width(), qPrintable(c->text()));
        }
        QCOMPARE(dlg.okButton()->text(), QStringLiteral("Create &Disk"));
        QVERIFY(dlg.okButton()->isDefault());
        QCOMPARE(dlg.cancelButton()->text(), QStringLiteral("&Close"));
        QCOMPARE(dlg.statusLabel()->text(), QStringLiteral("Ready"));
        QCOMPARE(dlg.selection(), AutoLoadSelection::all());
    }

    // With one button in the list, box 3 is enabled and can be toggled like the others.
    void createDiskIsEnabledWhileAnyBoxIsTicked() {
        TempContext t;
        writeButtons(t, 1);
        AutoLoadDiskDialog dlg(t.ctx);
        dlg.show();
        // The click lands 6 pixels in from the left, halfway down each box, and so toggles every
        // ticked box off. Ticking box 9 alone afterwards is enough to enable the button again.
        for (QCheckBox* c : dlg.settingChecks())
            QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(6, c->height() / 2));
        QVERIFY(!dlg.selection().any());
        QVERIFY(!dlg.okButton()->isEnabled());
        QTest::mouseClick(dlg.settingChecks()[9], Qt::LeftButton, {},
                          QPoint(6, dlg.settingChecks()[9]->height() / 2));
        QVERIFY(dlg.okButton()->isEnabled());
    }

    // Four ways the button list can hold no button: no file, an empty file, a count of 0, and a
    // first line that is not a number.
    void noButtonsMeansNoButtonList_data() {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("exists");
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("empty") << QByteArray() << true;
        QTest::newRow("count 0") << QByteArray(" 0 \r\n") << true;
        QTest::newRow("not a number") << QByteArray("many\r\n") << true;
    }

    // In each case box 3 is unticked and greyed out. The Create button still works because the
    // other boxes stay ticked. The file then records the button list as "***None***" right before
    // the user list.
    void noButtonsMeansNoButtonList() {
        QFETCH(QByteArray, file);
        QFETCH(bool, exists);
        TempContext t;
        if (exists)
            t.write(QStringLiteral("butticon.lst"), file);
        AutoLoadDiskDialog dlg(t.ctx);
        QVERIFY(!dlg.settingChecks()[3]->isChecked());
        QVERIFY(!dlg.settingChecks()[3]->isEnabled());
        QVERIFY(dlg.okButton()->isEnabled());
        // The file written carries no button list.
        QDir().mkpath(t.ctx.conf.DriveA);
        // This answers the message shown once the file is written, so click() returns.
        MessageBox::setNextAnswer(MessageBox::Answer::Ok);
        dlg.okButton()->click();
        QFile disk(autoLoadFilePath(t.ctx));
        QVERIFY(disk.open(QIODevice::ReadOnly));
        QVERIFY(disk.readAll().contains("\"[Button List]\"\r\n***None***\r\n\"[User List]\""));
    }

    void createDiskWritesTheFileAndLogs_data() {
        QTest::addColumn<QString>("recordLog");
        QTest::addColumn<bool>("logged");
        QTest::newRow("recording") << QStringLiteral("1") << true;
        QTest::newRow("not recording") << QStringLiteral("0") << false;
    }

    // The dialog is made on the heap and watched through a QPointer because the test checks that
    // it deletes itself after Close. QTRY_VERIFY keeps the event loop running until the deferred
    // deletion happens.
    void createDiskWritesTheFileAndLogs() {
        QFETCH(QString, recordLog);
        QFETCH(bool, logged);
        TempContext t;
        writeDefaultSettings(t.store);
        t.store.save(Key::RecordLog, recordLog);
        writeButtons(t, 3);
        QDir().mkpath(t.ctx.conf.DriveA);
        // An older file is already on the disk, so the comparison below proves it was replaced.
        putOnDisk(t, "an older disk");
        auto* dlg = new AutoLoadDiskDialog(t.ctx);
        QPointer<AutoLoadDiskDialog> guard(dlg);
        QSignalSpy finished(dlg, &QDialog::finished);
        dlg->show();
        // Only box 2 is unticked. The file must match makeAutoLoadFile for the same selection and
        // the test clock's time, so the comparison does not depend on the real time.
        dlg->settingChecks()[2]->setChecked(false);
        QTest::mouseClick(dlg->okButton(), Qt::LeftButton);
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().startsWith(
            QStringLiteral("Done!|Auto-load disk completed!\n\nTo install")));
        QVERIFY(MessageBox::shown().first().endsWith(QStringLiteral("restart the computer.")));
        QCOMPARE(dlg->statusLabel()->text(), QStringLiteral("Ready"));

        QFile disk(autoLoadFilePath(t.ctx));
        QVERIFY(disk.open(QIODevice::ReadOnly));
        AutoLoadSelection expected = AutoLoadSelection::all();
        expected.include[2] = false;
        QCOMPARE(disk.readAll(), makeAutoLoadFile(t.ctx, expected, t.clock.time));
        // The creation is logged with code 24 only when RecordLog is "1". The "0" row expects no
        // such entry.
        QCOMPARE(logCodes(t).contains(QStringLiteral("24 Auto-Load File Created")), logged);

        // Closing ends the dialog (the admin screen comes back), and it goes away.
        QTest::mouseClick(dlg->cancelButton(), Qt::LeftButton);
        QCOMPARE(finished.count(), 1);
        QTRY_VERIFY(guard.isNull());
    }

    // No drive folder is created, so each attempt to write fails.
    void driveNotReadyOffersRetry() {
        TempContext t;
        writeDefaultSettings(t.store);
        AutoLoadDiskDialog dlg(t.ctx);
        // No drive folder: each attempt fails; Retry tries again, Cancel gives up.
        MessageBox::setNextAnswer(MessageBox::Answer::Retry);
        MessageBox::setNextAnswer(MessageBox::Answer::Cancel);
        dlg.okButton()->click();
        QCOMPARE(MessageBox::shown(), (QStringList{QStringLiteral("Error|Drive not ready."),
                                                   QStringLiteral("Error|Drive not ready.")}));
        QCOMPARE(dlg.statusLabel()->text(), QStringLiteral("Ready"));
        QVERIFY(!QFile::exists(autoLoadFilePath(t.ctx)));
        QVERIFY(logCodes(t).isEmpty());
    }

    // A disk that is there but full: the file it held stays whole, the user is told it was not written, and
    // neither "Done!" nor the event follows.
    void aFullDiskKeepsItsFileAndSaysSo() {
        // FullDisk provides a small file system that can be filled. Where it cannot be mounted the
        // test is skipped rather than failed.
        wh::test::FullDisk disk;
        if (!disk.mounted())
            QSKIP("cannot mount a small file system here");
        TempContext t;
        writeDefaultSettings(t.store);
        writeButtons(t, 3);
        t.ctx.conf.DriveA = disk.folder().chopped(1);
        putOnDisk(t, "an older disk");
        // The disk is filled only after the older file is written, so that file holds its bytes
        // while there is no room left for a new one.
        QVERIFY(disk.fill());
        AutoLoadDiskDialog dlg(t.ctx);
        // No answer is queued. The error message is the only message expected, and "Done!" must
        // not follow.
        dlg.okButton()->click();
        QCOMPARE(MessageBox::shown(),
                 QStringList{QStringLiteral("Error|The auto-load file could not be saved: ") +
                             autoLoadFilePath(t.ctx) +
                             QStringLiteral(" cannot be written.\nIt keeps what it held before.")});
        QCOMPARE(disk.read(QFileInfo(autoLoadFilePath(t.ctx)).fileName()), QByteArray("an older disk"));
        QCOMPARE(dlg.statusLabel()->text(), QStringLiteral("Ready"));
        QVERIFY(logCodes(t).isEmpty());
    }

    // With no auto-load file on the disk, the installation returns false without a prompt or
    // message.
    void noFileMeansNoOffer() {
        TempContext t;
        fillTarget(t);
        DialogDriver driver;
        QVERIFY(!installAutoLoadFile(t.ctx, nullptr));
        QVERIFY(driver.prompts.isEmpty());
        QVERIFY(MessageBox::shown().isEmpty());
    }

    // The offer is refused. Every key and both lists stay as they were, and the offer names the
    // version read from the fixture.
    void answeringNoChangesNothing() {
        TempContext t;
        fillTarget(t);
        putOnDisk(t, Fixture("all.whd"));
        const State before = Take(t);
        {
            DialogDriver driver;
            driver.refuse();
            QVERIFY(!installAutoLoadFile(t.ctx, nullptr));
            QCOMPARE(driver.prompts, QStringList{QStringLiteral(
                                         "Install Auto-Load|Auto-load file of a version 2.0.0062 detected!\n"
                                         "Do you want to install it?")});
            QVERIFY(Take(t) == before);
        }

        // The offer comes again at the next load.
        DialogDriver again;
        again.refuse();
        QVERIFY(!installAutoLoadFile(t.ctx, nullptr));
        QCOMPARE(again.prompts.size(), 1);
    }

    // What the log shows for each way the password step can fail: a wrong password is logged as
    // "********", an empty one as empty text, and a cancelled prompt as "False".
    void aWrongOrCancelledPasswordInstallsNothing_data() {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("logged");
        QTest::newRow("wrong") << true << QStringLiteral("guess") << QStringLiteral("********");
        QTest::newRow("empty") << true << QString() << QString();
        QTest::newRow("cancelled") << false << QString() << QStringLiteral("False");
    }

    // The first answer accepts the offer, and the second types into or refuses the password
    // prompt.
    void aWrongOrCancelledPasswordInstallsNothing() {
        QFETCH(bool, enter);
        QFETCH(QString, typed);
        QFETCH(QString, logged);
        TempContext t;
        fillTarget(t);
        putOnDisk(t, Fixture("all.whd"));
        const State before = Take(t);
        DialogDriver driver;
        driver.accept();
        if (enter)
            driver.accept(typed);
        else
            driver.refuse();
        // applied counts calls of the callback given to installAutoLoadFile. It must stay 0 when
        // the password fails.
        int applied = 0;
        QVERIFY(!installAutoLoadFile(t.ctx, nullptr, [&] { ++applied; }));
        QCOMPARE(driver.prompts.size(), 2);
        QCOMPARE(driver.prompts[1], QStringLiteral("Enter Password|Enter administrator's password:"));
        QCOMPARE(MessageBox::shown(), QStringList{QStringLiteral("Invalid Password|Invalid password.")});
        QVERIFY(Take(t) == before);
        QCOMPARE(applied, 0);
        // No progress window came up, so reading the file starts only after a password is
        // accepted.
        QVERIFY(driver.progress.isEmpty());
        // The typed text is never logged; a cancelled prompt is logged as "False", as at the admin log-in.
        QCOMPARE(logCodes(t), QStringList{QStringLiteral("07 Failed Admin Login - ") + logged});
    }

    // Two passwords that the prompt accepts. The first row shows that the definable password is
    // matched without regard to case.
    void installsWithTheAdministratorsPassword_data() {
        QTest::addColumn<QString>("password");
        QTest::newRow("definable, other case") << QStringLiteral("sECRET");
        QTest::newRow("root") << QStringLiteral("qx7b");
    }

    void installsWithTheAdministratorsPassword() {
        QFETCH(QString, password);
        TempContext t;
        fillTarget(t);
        // RecordLog is "0" before the installation, so the "1" read back below comes from the
        // fixture.
        t.store.save(Key::RecordLog, QStringLiteral("0"));
        putOnDisk(t, Fixture("all.whd"));
        DialogDriver driver;
        driver.accept();
        driver.accept(password);
        int applied = 0;
        // The callback runs once, and by then the font name from the file is already in the store.
        // This shows the callback comes after everything is written.
        QVERIFY(installAutoLoadFile(t.ctx, nullptr, [&] {
            ++applied;
            // Applied after everything is installed.
            QCOMPARE(t.store.read(Key::ButtonFontName), QStringLiteral("Arial"));
        }));
        QCOMPARE(applied, 1);
        // The progress window came up exactly once, with this caption and text.
        QCOMPARE(driver.progress,
                 QStringList{QStringLiteral("Install Auto-Load|Reading date and checksum...")});
        QCOMPARE(MessageBox::shown(),
                 QStringList{
                     QStringLiteral("Install Auto-Load - Success|Auto-load file installation successful!")});
        QCOMPARE(t.store.read(Key::TitleCaption), QStringLiteral("Lab, Room 4"));
        QCOMPARE(t.store.read(Key::RecordLog), QStringLiteral("1"));
        // The button list and the user list are both replaced by the fixture's contents.
        QVERIFY(t.read(QStringLiteral("butticon.lst")).startsWith(" 2 \r\n\"&Notepad\"\r\n"));
        QVERIFY(t.read(QStringLiteral("users.lst")).endsWith("\"Smith, J\"\r\n\"x,y\"\r\n"));
        // The file carried "RecordLog" 1: the installation is logged.
        QCOMPARE(logCodes(t), QStringList{QStringLiteral("23 Auto-Load File Installed")});
        // The file stays on the disk.
        QVERIFY(QFile::exists(autoLoadFilePath(t.ctx)));
    }

    // A file that switches logging off cannot hide its own installation.
    void installingRecordLogOffIsStillLogged() {
        // This fixture has no version, so the offer names an older version. The password is
        // accepted in upper case. After the installation RecordLog reads "0", yet entry 23 is in
        // the log.
        TempContext t;
        fillTarget(t);
        putOnDisk(t, Fixture("old-no-version.whd"));
        DialogDriver driver;
        driver.accept();
        driver.accept(QStringLiteral("QX7B"));
        QVERIFY(installAutoLoadFile(t.ctx, nullptr));
        QVERIFY(driver.prompts[0].startsWith(
            QStringLiteral("Install Auto-Load|Auto-load file of a version less than 2.00.0028 detected!")));
        QCOMPARE(t.store.read(Key::RecordLog), QStringLiteral("0"));
        QCOMPARE(logCodes(t), QStringList{QStringLiteral("23 Auto-Load File Installed")});
        QVERIFY(t.read(QStringLiteral("butticon.lst")).startsWith(" 1 \r\n\"Old\"\r\n"));
        // users.lst still holds exactly what fillTarget wrote.
        QVERIFY(t.read(QStringLiteral("users.lst")) == Crlf(" 1 \n\"bob\"\n\"pw\"\n"));
    }

    // Two damaged copies of the good fixture. One has a number in the file raised by one, so the
    // contents no longer agree with their checksum. The other loses its last 40 bytes.
    void aDamagedFileIsRefused_data() {
        const QByteArray good = Fixture("all.whd");
        QByteArray badSum = good;
        badSum.replace("3692323", "3692324");
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("checksum") << badSum
                                  << QStringLiteral(
                                         "Install Auto-Load - Error|Auto-load file checksum corrupted!");
        // Only the start of the damage message is compared, because the detail that follows
        // depends on where reading stopped.
        QTest::newRow("cut short") << good.left(good.size() - 40)
                                   << QStringLiteral("Install Auto-Load - Error|Auto-load file damaged: ");
    }

    // Both the offer and the password are accepted, so the refusal comes from reading the file.
    // Exactly one message is shown, nothing changes, the callback does not run, and nothing is
    // logged.
    void aDamagedFileIsRefused() {
        QFETCH(QByteArray, file);
        QFETCH(QString, message);
        TempContext t;
        fillTarget(t);
        putOnDisk(t, file);
        const State before = Take(t);
        DialogDriver driver;
        driver.accept();
        driver.accept(QStringLiteral("QX7B"));
        int applied = 0;
        QVERIFY(!installAutoLoadFile(t.ctx, nullptr, [&] { ++applied; }));
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY2(MessageBox::shown().first().startsWith(message), qPrintable(MessageBox::shown().first()));
        QVERIFY(Take(t) == before);
        QCOMPARE(applied, 0);
        QVERIFY(logCodes(t).isEmpty());
        // The progress window has gone.
        for (QWidget* w : QApplication::topLevelWidgets())
            QVERIFY(!qobject_cast<PromptDialog*>(w) || !w->isVisible());
    }

    // After repeated failures the password prompt counts the wait down and takes no answer until the
    // (test) clock has moved past it; it shows the review as plain text that scrolls.
    void passwordPromptCountsDownAndShowsTheReview() {
        // Four failures are recorded first. With these, the prompt begins with a wait of 2
        // seconds.
        TempContext t;
        fillTarget(t);
        for (int i = 0; i < 4; ++i)
            LoginAttempts(t.ctx).recordFailure();
        // The review opens with markup and runs to 41 lines. It must come back from the text box
        // exactly as given, which shows it is taken as plain text, and it must need a scroll bar.
        QString review = QStringLiteral("<b>bold?</b>");
        for (int i = 0; i < 40; ++i)
            review += QStringLiteral("\n  Button %1  runs  /bin/sh").arg(i);
        bool checked = false;
        // A zero-delay timer fires once the modal prompt's own event loop is running, so
        // activeModalWidget() is the prompt. Keys typed while the prompt waits do not reach the
        // read-only box, and Return does not close the dialog.
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<PromptDialog*>(QApplication::activeModalWidget());
            QVERIFY(d);
            QCOMPARE(d->textLabel()->text(), QStringLiteral("Too many failures: wait 2 s."));
            QVERIFY(!d->okButton()->isEnabled());
            QVERIFY(d->inputBox()->isReadOnly());
            QTest::keyClicks(d->inputBox(), QStringLiteral("Secret"));
            QTest::keyClick(d->inputBox(), Qt::Key_Return);
            QCOMPARE(d->inputBox()->text(), QString());
            QVERIFY(d->isVisible());
            auto* box = d->findChild<QPlainTextEdit*>(QStringLiteral("txtReview"));
            QVERIFY(box);
            QCOMPARE(box->toPlainText(), review);
            QVERIFY(box->verticalScrollBar()->maximum() > 0);
            // Each second added to the test clock moves the count on: 2 s, then 1 s, then OK
            // enabled and the normal text back.
            t.clock.time = t.clock.time.addSecs(1);
            QTRY_COMPARE(d->textLabel()->text(), QStringLiteral("Too many failures: wait 1 s."));
            t.clock.time = t.clock.time.addSecs(1);
            QTRY_VERIFY(d->okButton()->isEnabled());
            QCOMPARE(d->textLabel()->text(), QStringLiteral("Enter administrator's password:"));
            QVERIFY(!d->inputBox()->isReadOnly());
            QTest::keyClicks(d->inputBox(), QStringLiteral("Secret"));
            checked = true;
            d->okButton()->click();
        });
        // A correct password yields a value, and the failure count drops to 0.
        QVERIFY(askAdminPassword(t.ctx, nullptr, CancelledPrompt::Refused, nullptr, review).has_value());
        QVERIFY(checked);
        // A success starts the count again.
        QCOMPARE(LoginAttempts(t.ctx).failures(), 0);
    }

    // Closing the prompt while it waits is no attempt: nothing is checked, logged or counted.
    void aPromptClosedWhileWaitingIsNoAttempt() {
        // Three failures are recorded first, enough that the prompt opens in a wait. It is
        // cancelled during that wait.
        TempContext t;
        fillTarget(t);
        for (int i = 0; i < 3; ++i)
            LoginAttempts(t.ctx).recordFailure();
        // The lambda checks the cast, because no other modal is expected and a failed cast here
        // should not crash the test.
        QTimer::singleShot(0, [] {
            if (auto* d = qobject_cast<PromptDialog*>(QApplication::activeModalWidget()))
                d->cancelButton()->click();
        });
        // Even with CheckedAsFalse the prompt yields no value. The count stays at 3, and no
        // message or log entry is added.
        QVERIFY(!askAdminPassword(t.ctx, nullptr, CancelledPrompt::CheckedAsFalse).has_value());
        QCOMPARE(LoginAttempts(t.ctx).failures(), 3);
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(logCodes(t).isEmpty());
    }

    // The log-in panel counts failures too: the third costs the next attempt a second, shown on its
    // Log In button, and the failure is counted before it is told.
    void logInPanelWaitsAfterThreeFailures() {
        // "bob" with a wrong password, three times. Each failure is counted, shown in a message
        // and logged. The third leaves the Log In button reading "Wait 1 s", disabled, with the
        // password box read-only.
        TempContext t;
        fillTarget(t);
        QWidget screen;
        LoginPanel panel(t.ctx, nullptr, &screen);
        screen.show();
        panel.showPanel();
        panel.userNameBox()->setText(QStringLiteral("bob"));
        panel.passwordBox()->setText(QStringLiteral("nope"));
        for (int i = 0; i < 3; ++i)
            panel.logIn();
        QCOMPARE(LoginAttempts(t.ctx).failures(), 3);
        QCOMPARE(MessageBox::shown().size(), 3);
        QCOMPARE(logCodes(t).size(), 3);
        QCOMPARE(panel.logInButton()->text(), QStringLiteral("Wait 1 s"));
        QVERIFY(!panel.logInButton()->isEnabled());
        QVERIFY(panel.passwordBox()->isReadOnly());
        // An attempt while waiting is not made.
        panel.passwordBox()->setText(QStringLiteral("pw"));
        panel.logIn();
        QVERIFY(!panel.isHidden());
        QCOMPARE(logCodes(t).size(), 3);
        // Once one second passes on the test clock the button comes back, and the same password
        // then logs in and clears the count.
        t.clock.time = t.clock.time.addSecs(1);
        QTRY_VERIFY(panel.logInButton()->isEnabled());
        QCOMPARE(panel.logInButton()->text(), QStringLiteral("&Log In"));
        QVERIFY(!panel.passwordBox()->isReadOnly());
        panel.logIn();
        QVERIFY(panel.isHidden());
        QCOMPARE(LoginAttempts(t.ctx).failures(), 0);
    }
};

// QTEST_MAIN builds the application and runs every private slot in order, with init() before each.
QTEST_MAIN(TestAutoLoadGui)
#include "AutoLoadDiskDialogTest.moc"
