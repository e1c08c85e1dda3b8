// The button editor.

#include "GuiTest.h"

#include "admin/ButtonEditor.h"
#include "ui/FileDialogs.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"

#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

using namespace wh;

// Exercises the button editor against a three-record list seeded fresh for each test, mostly
// opening editor number 2, which shows the record at index 1 ("&Two"). Each test finds controls by
// object name, edits them or clicks a named button, then checks the dialog's result code, the
// records held in t->buttons, the messages MessageBox recorded and whether butticon.lst was
// written. MessageBox and the open-file dialog run scripted: the reply is set with setNextAnswer,
// setNextInput or setNextOpenFileName before the click. The shown messages and dialog calls are
// read back afterwards as "Title|Text" strings. init() resets that recorded state so nothing
// carries over from an earlier test.
class ButtonEditorTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;

    // Searches all descendants, not only direct children, and returns null when no line edit has
    // that name.
    QLineEdit* box(QWidget* w, const char* name) {
        return w->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    QPushButton* button(QWidget* w, const char* name) {
        return w->findChild<QPushButton*>(QString::fromLatin1(name));
    }

    // Top 100, width 1000 and height 400 are fixed for every record; load() and
    // sampleDragsWithoutStoring() compare against exactly these values.
    static ButtonRecord Rec(const char* caption, qint16 left, const char* path) {
        return ButtonRecord{QString::fromLatin1(caption), left, 100, 1000, 400, QString::fromLatin1(path)};
    }

  private slots:
    void init() {
        t = new test::TempContext;
        MessageBox::reset();
        // Each file-dialog call adds one entry here; clearing it lets browse() compare the whole
        // list against its single call.
        openDialogCalls().clear();
        // Record index 1 is the one editor number 2 opens; the third record's path is one of the
        // special paths accepted in specialPaths().
        t->buttons.setRecords({Rec("&One", 0, "/bin/one"), Rec("&Two", 1500, "/opt/two/run --x"),
                               Rec("Three", 3000, "&explore")});
        // load() expects the sample to show this font: 14 points with bold, italic and strike-out
        // on and underline off.
        t->settings.setButtonFont(ButtonFontSpec{14, true, true, QStringLiteral("Serif"), false, true});
    }

    // Editors live on each test's stack, so they are already gone when the context is deleted.
    void cleanup() { delete t; }

    void load() {
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        // The title is "Button Info - " plus the caption with its ampersand kept, not turned into
        // a mnemonic.
        QCOMPARE(w.windowTitle(), QStringLiteral("Button Info - &Two"));
        // The twips size at least: larger when the font needs it, so that every caption shows whole.
        QVERIFY(w.width() >= twipsToPixels(8652) && w.height() >= twipsToPixels(4488));
        // Equal minimum and maximum sizes mean the window is fixed-size, even after growing to fit
        // its captions.
        QCOMPARE(w.minimumSize(), w.maximumSize());
        QCOMPARE(box(&w, "txtButtonName")->text(), QStringLiteral("&Two"));
        QCOMPARE(box(&w, "txtButtonWidth")->text(), QStringLiteral("1000"));
        QCOMPARE(box(&w, "txtButtonHeight")->text(), QStringLiteral("400"));
        QCOMPARE(box(&w, "txtButtonPath")->text(), QStringLiteral("/opt/two/run --x"));
        // The path can change only through cmdSpecial or cmdBrowsePath, which specialPath() and
        // browse() cover.
        QVERIFY(box(&w, "txtButtonPath")->isReadOnly());
        QPushButton* sample = w.sample();
        QCOMPARE(sample->objectName(), QStringLiteral("Command1"));
        QCOMPARE(sample->text(), QStringLiteral("&Two"));
        // The sample is sized from the record's twips through twipsToPixels, here 1000 by 400.
        QCOMPARE(sample->size(), QSize(twipsToPixels(1000), twipsToPixels(400)));
        QCOMPARE(sample->font().pointSize(), 14);
        QVERIFY(sample->font().bold() && sample->font().italic() && sample->font().strikeOut());
        QVERIFY(!sample->font().underline());
        // The ampersands of the note and the special-path list are shown as they stand.
        QVERIFY(
            w.findChild<QLabel*>(QStringLiteral("Label6"))
                ->text()
                .startsWith(QStringLiteral("Note: If you add \"&\" before a button name, like &Tester,")));
        QCOMPARE(w.findChild<QGroupBox*>(QStringLiteral("Frame1"))->title(),
                 QStringLiteral("Sample Button - Drag and drop to move"));
        // The OK button keeps its exact twips geometry even when the window itself is larger than
        // its twips size.
        QCOMPARE(button(&w, "OKButton")->geometry(), twipsRect(1440, 3600, 1332, 852));
        QCOMPARE(button(&w, "cmdExit")->text(), QStringLiteral("&Exit Layout"));
    }

    void nameFollowsAtOnce() {
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        // setText sends no key events, yet both the sample and the title follow, so the editor
        // reacts to textChanged and not only to typing.
        box(&w, "txtButtonName")->setText(QStringLiteral("&Games"));
        QCOMPARE(w.sample()->text(), QStringLiteral("&Games"));
        QCOMPARE(w.windowTitle(), QStringLiteral("Button Info - &Games"));
    }

    void sizeBoxesTakeDigitsOnly() {
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        w.show();
        QLineEdit* width = box(&w, "txtButtonWidth");
        width->selectAll();
        // Typing "a -2x5" over the selection leaves "25": letters, the space and the minus sign
        // are dropped, so no negative size can be typed.
        QTest::keyClicks(width, QStringLiteral("a -2x5"));
        QCOMPARE(width->text(), QStringLiteral("25"));
        QTest::keyClick(width, Qt::Key_Backspace);
        QCOMPARE(width->text(), QStringLiteral("2"));
        // Each keystroke resizes the sample at once; "2" gives 2 twips, then typing "250" after it
        // makes "2250".
        QCOMPARE(w.sample()->width(), twipsToPixels(2));
        QTest::keyClicks(width, QStringLiteral("250"));
        QCOMPARE(w.sample()->width(), twipsToPixels(2250));

        // An emptied box leaves the sample, and on OK the record, as they were.
        width->clear();
        // An empty box does not shrink the sample; it keeps the last valid width.
        QCOMPARE(w.sample()->width(), twipsToPixels(2250));
        // 99999 is above 32767, the largest signed 16-bit value, so the height is dropped.
        box(&w, "txtButtonHeight")->setText(QStringLiteral("99999")); // does not fit 16 bits
        button(&w, "OKButton")->click();
        QCOMPARE(w.result(), int(ButtonEditor::Applied));
        // The 2250 shown on the sample is not stored, because the box was empty when OK was
        // clicked.
        QCOMPARE(t->buttons.at(1).Width, 1000);
        QCOMPARE(t->buttons.at(1).Height, 400);
    }

    void okWritesTheRecordOnly() {
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        box(&w, "txtButtonName")->setText(QStringLiteral("Edited"));
        box(&w, "txtButtonWidth")->setText(QStringLiteral("2200"));
        box(&w, "txtButtonHeight")->setText(QStringLiteral("500"));
        button(&w, "OKButton")->click();
        QCOMPARE(w.result(), int(ButtonEditor::Applied));
        const ButtonRecord expected{QStringLiteral("Edited"),          1500, 100, 2200, 500,
                                    QStringLiteral("/opt/two/run --x")};
        // Only the caption, width and height change; Left 1500, Top 100 and the path stay as
        // loaded.
        QCOMPARE(t->buttons.at(1), expected);
        QCOMPARE(t->buttons.at(0), Rec("&One", 0, "/bin/one"));
        // OK changes the list held in memory only.
        QVERIFY(!QFile::exists(t->path(QStringLiteral("butticon.lst")))); // written when layout mode ends
    }

    void cancelChangesNothing() {
        const auto before = t->buttons.records();
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        box(&w, "txtButtonName")->setText(QStringLiteral("Edited"));
        button(&w, "CancelButton")->click();
        QCOMPARE(w.result(), int(ButtonEditor::Cancelled));
        // The whole record list is compared, so a change to any record would fail.
        QCOMPARE(t->buttons.records(), before);
    }

    // The first row's caption holds double quotes; the second is made of characters the row name
    // places outside the code page.
    void unstorableCaptionRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("double quote") << "A \"quoted\" name";
        QTest::newRow("outside the code page") << QStringLiteral("\u0416\u0443\u043A");
    }

    void unstorableCaptionRefused() {
        QFETCH(QString, name);
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        w.show();
        box(&w, "txtButtonName")->setText(name);
        button(&w, "OKButton")->click();
        // A refused caption keeps the dialog open and the record unchanged; the error text is
        // compared by prefix only.
        QVERIFY(w.isVisible());
        QCOMPARE(t->buttons.at(1).Caption, QStringLiteral("&Two"));
        QVERIFY(MessageBox::shown().last().startsWith(QStringLiteral("Error|A button name ca")));
    }

    void specialPath_data() {
        // answer is a QVariant so that an invalid one can stand for a cancelled input box, apart
        // from an empty string typed and confirmed.
        QTest::addColumn<QVariant>("answer");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("refused");
        // "&EXPLORE" and "&ShutDown" are accepted and stored as typed, so the check ignores case;
        // "&help" and "admin" are refused; empty and cancelled answers leave the path alone with
        // no error.
        QTest::newRow("upper case kept") << QVariant(QStringLiteral("&EXPLORE")) << "&EXPLORE" << false;
        QTest::newRow("mixed case") << QVariant(QStringLiteral("&ShutDown")) << "&ShutDown" << false;
        QTest::newRow("unknown") << QVariant(QStringLiteral("&help")) << "/opt/two/run --x" << true;
        QTest::newRow("without ampersand") << QVariant(QStringLiteral("admin")) << "/opt/two/run --x" << true;
        QTest::newRow("empty") << QVariant(QString()) << "/opt/two/run --x" << false;
        QTest::newRow("cancel") << QVariant() << "/opt/two/run --x" << false;
    }

    void specialPath() {
        QFETCH(QVariant, answer);
        QFETCH(QString, path);
        QFETCH(bool, refused);
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        // An invalid variant becomes nullopt, the cancel reply; any other becomes the typed
        // string.
        MessageBox::setNextInput(answer.isValid() ? std::optional<QString>(answer.toString()) : std::nullopt);
        button(&w, "cmdSpecial")->click();
        QCOMPARE(MessageBox::shown().first(), QStringLiteral("Special Path|Enter special path:"));
        QCOMPARE(box(&w, "txtButtonPath")->text(), path);
        // The input prompt is always the first message; a refusal adds exactly one more, the
        // error.
        QCOMPARE(MessageBox::shown().size(), refused ? 2 : 1);
        if (refused)
            QCOMPARE(MessageBox::shown().last(),
                     QStringLiteral("Error|Invalid special path.\nSee settings screen for details."));
    }

    // An empty chosen name stands for a cancelled dialog; refused names leave the box unchanged.
    void browse_data() {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<QString>("path");
        QTest::newRow("chosen") << "/usr/games/solitaire"
                                << "/usr/games/solitaire";
        QTest::newRow("cancelled") << ""
                                   << "/opt/two/run --x";
        QTest::newRow("double quote refused") << "/tmp/a\"b"
                                              << "/opt/two/run --x";
        QTest::newRow("outside the code page refused")
            << QStringLiteral("/opt/\u65E5/run") << "/opt/two/run --x";
        QTest::newRow("Western letters kept")
            << QStringLiteral("/opt/\u00DCber/run") << QStringLiteral("/opt/\u00DCber/run");
    }

    void browse() {
        QFETCH(QString, chosen);
        QFETCH(QString, path);
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        // This becomes the name the next open-file dialog returns; the dialog call is recorded as
        // "title|folder|file|filters", so "/opt/two/run --x" splits at its last slash into
        // "/opt/two/" and "run --x".
        setNextOpenFileName(chosen);
        button(&w, "cmdBrowsePath")->click();
        // Initial folder and file name come from the path as it stands.
        QCOMPARE(openDialogCalls(),
                 QStringList{
                     QStringLiteral("Select a program to run|/opt/two/|run --x|Programs;All Files (*.*)")});
        QCOMPARE(box(&w, "txtButtonPath")->text(), path);
    }

    void sampleDragsWithoutStoring() {
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        w.show();
        QPushButton* s = w.sample();
        const QPoint start = s->pos();
        // A move with the left button held moves the sample by the event's local position, (7,5)
        // here, though no press was sent first.
        QMouseEvent move(QEvent::MouseMove, QPointF(7, 5), s->mapToGlobal(QPointF(7, 5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(s, &move);
        QCOMPARE(s->pos(), start + QPoint(7, 5));
        QMouseEvent rightDrag(QEvent::MouseMove, QPointF(7, 5), s->mapToGlobal(QPointF(7, 5)), Qt::NoButton,
                              Qt::LeftButton | Qt::RightButton, Qt::NoModifier);
        QApplication::sendEvent(s, &rightDrag);
        // With the right button also held, the sample does not move.
        QCOMPARE(s->pos(), start + QPoint(7, 5)); // only with the left button alone
        button(&w, "OKButton")->click();
        // After OK the record keeps Left 1500 and Top 100: dragging moves the sample only, never
        // the stored position.
        QCOMPARE(t->buttons.at(1).Left, 1500);
        QCOMPARE(t->buttons.at(1).Top, 100);
    }

    void deleteButton_data() {
        QTest::addColumn<int>("answer");
        // The answer goes through the table as an int and is cast back with
        // MessageBox::Answer(answer).
        QTest::newRow("yes") << int(MessageBox::Answer::Yes);
        QTest::newRow("no") << int(MessageBox::Answer::No);
    }

    void deleteButton() {
        QFETCH(int, answer);
        const auto before = t->buttons.records();
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        w.show();
        MessageBox::setNextAnswer(MessageBox::Answer(answer));
        button(&w, "cmdDelete")->click();
        QCOMPARE(MessageBox::shown().first(),
                 QStringLiteral("Confirmation|Are you sure you want to delete this button?"));
        // On No the dialog stays open, all three records remain, nothing is written and the lock
        // is never touched.
        if (MessageBox::Answer(answer) != MessageBox::Answer::Yes) {
            QVERIFY(w.isVisible());
            QCOMPARE(t->buttons.records(), before);
            QCOMPARE(t->buttons.count(), 3);
            QCOMPARE(t->platform.unlockCount, 0);
            QVERIFY(!QFile::exists(t->path(QStringLiteral("butticon.lst"))));
            return;
        }
        QCOMPARE(w.result(), int(ButtonEditor::Deleted));
        QCOMPARE(MessageBox::shown().last(), QStringLiteral("Alert|Button deleted."));
        QCOMPARE(t->buttons.count(), 2);
        QCOMPARE(t->buttons.at(0), before[0]);
        QCOMPARE(t->buttons.at(1), before[2]); // the records after it move down
        // The file is written at once: a count line, then six lines per record (quoted caption,
        // left, top, width, height, quoted path), numbers padded with a space each side, all
        // ending in CRLF.
        QCOMPARE(t->read(QStringLiteral("butticon.lst")),
                 QByteArray(" 2 \r\n\"&One\"\r\n 0 \r\n 100 \r\n 1000 \r\n 400 \r\n\"/bin/one\"\r\n"
                            "\"Three\"\r\n 3000 \r\n 100 \r\n 1000 \r\n 400 \r\n\"&explore\"\r\n"));
        // The editor works in layout mode, where no lock is up: the lock is left alone.
        QCOMPARE(t->platform.unlockCount, 0);
    }

    void deleteTheOnlyButton() {
        // The list is cut down to its first record, opened as editor number 1; deleting it leaves
        // only the count line " 0 " in the file.
        t->buttons.setRecords({t->buttons.at(0)});
        ButtonEditor w(t->ctx, 1, nullptr);
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        button(&w, "cmdDelete")->click();
        QCOMPARE(t->buttons.count(), 0);
        QCOMPARE(t->read(QStringLiteral("butticon.lst")), QByteArray(" 0 \r\n"));
    }

    // A list that cannot be written keeps the button, here and on disk, and the user is told.
    void deleteKeepsTheButtonWhenTheListCannotBeWritten() {
        // A folder at the file's path makes the write fail.
        QVERIFY(QDir().mkpath(t->path(QStringLiteral("butticon.lst")))); // a folder where the file goes
        const auto before = t->buttons.records();
        ButtonEditor w(t->ctx, 2, nullptr);
        w.show();
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        button(&w, "cmdDelete")->click();
        QCOMPARE(t->buttons.records(), before);
        QVERIFY(w.isVisible());
        // Two messages: the confirmation, then the error naming the file's path.
        QCOMPARE(MessageBox::shown().size(), 2);
        QVERIFY(MessageBox::shown().last().startsWith(
            QStringLiteral("Error|The button list could not be saved: ") +
            t->path(QStringLiteral("butticon.lst"))));
    }

    void exitLayoutDropsUnconfirmedEdits() {
        ButtonEditor w(t->ctx, 2, nullptr); // the second button
        box(&w, "txtButtonName")->setText(QStringLiteral("Not kept"));
        button(&w, "cmdExit")->click();
        // Exit Layout writes the list as it stands, so the record keeps "&Two" and the unconfirmed
        // name is lost.
        QCOMPARE(w.result(), int(ButtonEditor::LayoutEnded));
        QVERIFY(t->read(QStringLiteral("butticon.lst")).contains("\"&Two\""));
        QVERIFY(!t->read(QStringLiteral("butticon.lst")).contains("Not kept"));
    }

    void specialPaths() {
        // Exactly these six names are accepted, in any case.
        for (const char* p : {"&admin", "&RESTART", "&ShutDown", "&msdos", "&Logout", "&explore"})
            QVERIFY2(isSpecialPath(QString::fromLatin1(p)), p);
        // Rejected: an unknown name, a missing ampersand, a trailing space, the empty string and a
        // lone ampersand, so only an exact match passes.
        for (const char* p : {"&reboot", "admin", "&admin ", "", "&"})
            QVERIFY2(!isSpecialPath(QString::fromLatin1(p)), p);
    }
};

WH_REGISTER_TEST(ButtonEditorTest)
#include "ButtonEditorTest.moc"
