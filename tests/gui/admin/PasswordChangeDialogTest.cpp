// The definable password change.

#include "GuiTest.h"

#include "admin/PasswordChangeDialog.h"
#include "config/PasswordScrambler.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"

#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>

using namespace wh;

// Each slot gets a fresh temp context with logging on; dialogs are built on its ctx, and its store
// and usage log are read back to see what a change did.
class PasswordChangeDialogTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;

    // Finds a line edit by object name.
    QLineEdit* box(QWidget* w, const char* name) {
        return w->findChild<QLineEdit*>(QString::fromLatin1(name));
    }

  private slots:
    void init() {
        t = new test::TempContext;
        MessageBox::reset();
        // Turns usage logging on; loggingOff switches it off again.
        t->store.save(Key::RecordLog, QStringLiteral("1"));
    }

    void cleanup() {
        // Destroys deleteLater'd widgets before the context they use is deleted.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
    }

    void controls() {
        PasswordChangeDialog w(t->ctx);
        QCOMPARE(w.windowTitle(), QStringLiteral("Change Password"));
        // The twips size at least: wider when the font needs it, so that the boxes keep their right border.
        QVERIFY(w.width() >= twipsToPixels(3252) && w.height() >= twipsToPixels(1992));
        // Minimum equal to maximum: the window cannot be resized.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        const struct {
            const char* box;
            const char* tip;
            int top;
            const char* label;
            const char* caption;
        } rows[] = {
            {"txtOldPass", "Enter old definable password or root password", 120, "Label1",
             "Enter &old password:"},
            {"txtNewPass", "Enter new definable password", 480, "Label2", "Enter &new password:"},
            {"txtNewVerify", "Re-enter new definable password", 840, "Label3", "&Verify new password:"},
        };
        // Rows 360 twips apart (120, 480, 840), each box 1212 by 288 twips and at left 2040 or
        // further right.
        for (const auto& r : rows) {
            QLineEdit* b = box(&w, r.box);
            QCOMPARE(b->echoMode(), QLineEdit::Password);
            QCOMPARE(b->toolTip(), QString::fromLatin1(r.tip));
            // In its row, right of its caption, never left of its twips place, and whole inside the window.
            const QRect g = twipsRect(2040, r.top, 1212, 288);
            QCOMPARE(b->y(), g.y());
            QCOMPARE(b->size(), g.size());
            QVERIFY(b->x() >= g.x());
            QVERIFY(b->geometry().right() < w.width() - 1);
            QVERIFY(b->text().isEmpty());
            auto* l = w.findChild<QLabel*>(QString::fromLatin1(r.label));
            QCOMPARE(l->text(), QString::fromLatin1(r.caption));
            // The caption is the box's buddy, so its access key, such as Alt+O, moves focus into
            // the box.
            QCOMPARE(l->buddy(), b);
        }
        auto* ok = w.findChild<QPushButton*>(QStringLiteral("OKButton"));
        QCOMPARE(ok->text(), QStringLiteral("O&K"));
        QVERIFY(ok->isDefault());
        // OK and Cancel share top 1320 and size 1332 by 612 twips, OK at left 240 and Cancel at
        // 1680.
        QCOMPARE(ok->geometry(), twipsRect(240, 1320, 1332, 612));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("CancelButton"))->geometry(),
                 twipsRect(1680, 1320, 1332, 612));
    }

    void change_data() {
        QTest::addColumn<QString>("stored"); // the definable password in plain text; "-" for none stored
        QTest::addColumn<QString>("oldText");
        QTest::addColumn<QString>("newText");
        QTest::addColumn<QString>("verify");
        QTest::addColumn<QString>("message");  // what the box says
        QTest::addColumn<QString>("selected"); // box whose text is selected afterwards ("" none)
        QTest::addColumn<int>("event");        // 10, 11 or 0 for none

        const QString ok = QStringLiteral("Success|Password set.  Be sure to write down the new password.");
        const QString badOld = QStringLiteral("Error|Old password not valid.");
        const QString mismatch = QStringLiteral("Error|New passwords do not match.");
        // Old and verify are compared without regard to case: sECRET matches Secret, newpw matches
        // NewPw; the new password is stored in the case typed in the new box.
        QTest::newRow("definable, any case") << "Secret"
                                             << "sECRET"
                                             << "NewPw"
                                             << "newpw" << ok << "" << 10;
        QTest::newRow("root, lower case") << "Secret"
                                          << "qx7b"
                                          << "NewPw"
                                          << "NEWPW" << ok << "" << 11;
        // With no password stored, an empty old text is accepted.
        QTest::newRow("none stored, empty old") << "-"
                                                << ""
                                                << "First"
                                                << "first" << ok << "" << 10;
        // When the old text matches both, the root event 11 is expected.
        QTest::newRow("old equals definable and root") << "QX7B"
                                                       << "Qx7b"
                                                       << "Other"
                                                       << "other" << ok << "" << 11;
        // An empty new password is accepted.
        QTest::newRow("empty new password") << "Secret"
                                            << "secret"
                                            << ""
                                            << "" << ok << "" << 10;
        // Old text wrong and the new pair differing: only the old-password error is shown, and the
        // old box is selected.
        QTest::newRow("both wrong: old first") << "Secret"
                                               << "wrong"
                                               << "a"
                                               << "b" << badOld << "txtOldPass" << 0;
        QTest::newRow("verify differs") << "Secret"
                                        << "secret"
                                        << "abc"
                                        << "abd" << mismatch << "txtNewPass" << 0;
        // An empty old text is refused once a password is stored.
        QTest::newRow("empty old against stored") << "Secret"
                                                  << ""
                                                  << "a"
                                                  << "a" << badOld << "txtOldPass" << 0;
    }

    void change() {
        QFETCH(QString, stored);
        QFETCH(QString, oldText);
        QFETCH(QString, newText);
        QFETCH(QString, verify);
        QFETCH(QString, message);
        QFETCH(QString, selected);
        QFETCH(int, event);
        if (stored != QLatin1String("-"))
            t->store.save(Key::Password, *scramblePassword(stored));
        // Kept to show that a refused change leaves the stored value untouched.
        const QString before = t->store.read(Key::Password);

        // On the heap and guarded: a successful change may close and delete the dialog, which the
        // QPointer then reads as null.
        QPointer<PasswordChangeDialog> w = new PasswordChangeDialog(t->ctx);
        w->show();
        box(w, "txtOldPass")->setText(oldText);
        box(w, "txtNewPass")->setText(newText);
        box(w, "txtNewVerify")->setText(verify);
        QTest::keyClick(box(w, "txtNewVerify"), Qt::Key_Return); // Enter presses OK

        QCOMPARE(MessageBox::shown(), QStringList{message});
        const QByteArray log = t->read(QStringLiteral("usage.log"));
        // Refused rows: store and log unchanged, the dialog still up, and the whole text of the
        // box named by selected selected for retyping.
        if (event == 0) {
            QCOMPARE(t->store.read(Key::Password), before);
            QVERIFY(log.isEmpty());
            QVERIFY(w && w->isVisible());
            QLineEdit* sel = box(w, selected.toLatin1().constData());
            QCOMPARE(sel->selectedText(), sel->text());
            // Deleted by hand, since a refused dialog stays open.
            delete w;
            return;
        }
        // Stored scrambled, its case kept.
        QCOMPARE(unscramblePassword(t->store.read(Key::Password)), std::optional<QString>(newText));
        // Exactly one change entry per successful change.
        QCOMPARE(log.count("Admin Password Change"), 1);
        QVERIFY(log.contains(event == 10 ? "\"Admin Password Change - Admin\""
                                         : "\"Admin Password Change - Root\""));
        // Either gone or hidden after a successful change.
        QVERIFY(!w || !w->isVisible());
    }

    // A password the scrambler cannot shift is refused whole: nothing stored, nothing logged.
    void unstorableNewPassword() {
        PasswordChangeDialog w(t->ctx);
        w.show();
        box(&w, "txtOldPass")->setText(QStringLiteral("QX7B"));
        const QString pw = QStringLiteral("caf") + QChar(0x00FF); // code 255, above 255 - K
        box(&w, "txtNewPass")->setText(pw);
        box(&w, "txtNewVerify")->setText(pw);
        w.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().startsWith(
            QStringLiteral("Error|The new password holds a character")));
        // init stores no password, so an empty value shows nothing was stored.
        QVERIFY(t->store.read(Key::Password).isEmpty());
        QVERIFY(t->read(QStringLiteral("usage.log")).isEmpty());
        QVERIFY(w.isVisible());
        // The whole new password is selected for retyping.
        QCOMPARE(box(&w, "txtNewPass")->selectedText(), pw);
    }

    // A store that cannot be written: no "Password set", nothing logged, the dialog stays.
    void aPasswordThatCannotBeStoredIsReported() {
        // Makes every write to the store fail.
        t->store.setWritesFail(true);
        PasswordChangeDialog w(t->ctx);
        w.show();
        box(&w, "txtOldPass")->setText(QStringLiteral("QX7B"));
        box(&w, "txtNewPass")->setText(QStringLiteral("Kiosk9"));
        box(&w, "txtNewVerify")->setText(QStringLiteral("Kiosk9"));
        w.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        QCOMPARE(MessageBox::shown(), QStringList{QStringLiteral(
                                          "Error|The password could not be saved: Wardenhouse.ini cannot be "
                                          "written.\nIt keeps what it held before.")});
        QVERIFY(t->store.read(Key::Password).isEmpty());
        QVERIFY(t->read(QStringLiteral("usage.log")).isEmpty());
        QVERIFY(w.isVisible());
    }

    void loggingOff() {
        t->store.save(Key::RecordLog, QStringLiteral("0"));
        PasswordChangeDialog w(t->ctx);
        w.show();
        // Only the old box is filled: an empty new pair is accepted, as in change_data, so a
        // password gets stored.
        box(&w, "txtOldPass")->setText(QStringLiteral("QX7B"));
        w.findChild<QPushButton*>(QStringLiteral("OKButton"))->click();
        QVERIFY(t->store.contains(QStringLiteral("Settings"), QStringLiteral("Password")));
        // With RecordLog at 0 no usage log file is created at all.
        QVERIFY(!QFile::exists(t->path(QStringLiteral("usage.log"))));
    }
};

// Adds the class to the registry that RunRegisteredTests walks.
WH_REGISTER_TEST(PasswordChangeDialogTest)
#include "PasswordChangeDialogTest.moc"
