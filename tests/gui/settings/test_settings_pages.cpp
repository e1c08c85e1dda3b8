// The Users, Screen Saver and Floppy Explorer pages against real files in a temporary folder.
#include "SettingsFixture.h"

#include "../../support/FullDisk.h"

#include "config/UserList.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>

using namespace wh;
using wh::test::SettingsFixture;

namespace {
// Builds users.lst bytes: a count line, then each name and password quoted on its own CRLF line.
// For example, {{"ann","x"}} gives " 1 \r\n\"ann\"\r\n\"x\"\r\n". Quotes inside a name are not
// escaped.
QByteArray UserFile(const QList<std::pair<const char*, const char*>>& users) {
    QByteArray b = " " + QByteArray::number(users.size()) + " \r\n";
    for (const auto& [name, pw] : users)
        b += "\"" + QByteArray(name) + "\"\r\n\"" + QByteArray(pw) + "\"\r\n";
    return b;
}

// Unsorted and in mixed case. The page is expected to show them sorted without regard to case:
// alice, Bob, Carol, dave, eve.
const QList<std::pair<const char*, const char*>> kFive{
    {"eve", "e"}, {"Bob", "b"}, {"dave", "d"}, {"alice", "a"}, {"Carol", "c"}};

// Writes a one-line shell script, creating its folders first. With executable false the file keeps
// no execute bits, which lets a test check that the saver list skips it.
void makeProgram(const QString& file, bool executable = true) {
    QDir().mkpath(QFileInfo(file).path());
    QFile f(file);
    f.open(QIODevice::WriteOnly);
    f.write("#!/bin/sh\n");
    f.close();
    if (executable)
        f.setPermissions(f.permissions() | QFile::ExeOwner | QFile::ExeUser);
}
} // namespace

class SettingsPagesTest : public QObject {
    Q_OBJECT

  private slots:
    // Resets the message and dialog seams before every test, so queued inputs and shown messages
    // start empty.
    void init() { wh::test::ResetSeams(); }

    // --- Users -------------------------------------------------------------------------------------------

    void usersLoadSortedAndScroll() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.t.write(QStringLiteral("users.lst"), UserFile(kFive));
        f.open();
        auto* bar = f.w<QScrollBar>("hscUsers");
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 1 of 5"));
        QCOMPARE(f.w<QLineEdit>("txtUserName")->text(), QStringLiteral("alice"));
        QCOMPARE(f.w<QLineEdit>("txtUserPassword")->text(), QStringLiteral("a"));
        QVERIFY(f.w<QLineEdit>("txtUserName")->isEnabled());
        QVERIFY(f.w<QPushButton>("cmdDeleteUser")->isEnabled());
        QCOMPARE(bar->minimum(), 1);
        QCOMPARE(bar->maximum(), 5);
        QCOMPARE(bar->pageStep(), 2);
        const QByteArray before = f.t.read(QStringLiteral("users.lst"));
        // Position 3 in sorted order is Carol. Moving the bar only shows a user, so the file must
        // stay byte for byte the same.
        bar->setValue(3);
        QCOMPARE(f.w<QLineEdit>("txtUserName")->text(), QStringLiteral("Carol"));
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 3 of 5"));
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), before); // showing is not an edit
    }

    void twelveUsersGiveALargeChangeOfThree() {
        SettingsFixture f;
        QList<std::pair<const char*, const char*>> users;
        static const char* names[12] = {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l"};
        for (const char* n : names)
            users.append(std::pair<const char*, const char*>(n, "p"));
        f.t.write(QStringLiteral("users.lst"), UserFile(users));
        f.open();
        // Twelve users give a large change of 3, where five gave 2.
        QCOMPARE(f.w<QScrollBar>("hscUsers")->pageStep(), 3);
    }

    void editsAreWrittenAtOnceAndRenamesFollowTheUser() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.t.write(QStringLiteral("users.lst"), UserFile(kFive));
        f.open();
        auto* name = f.w<QLineEdit>("txtUserName");
        auto* pw = f.w<QLineEdit>("txtUserPassword");
        // alice (user 1) becomes zed: the name is settled when the edit is finished; it sorts last, and the
        // scroll bar follows her.
        const QByteArray before = f.t.read(QStringLiteral("users.lst"));
        name->selectAll();
        QTest::keyClicks(name, QStringLiteral("zed"));
        // Typing alone writes nothing, and the label still shows the user's old position.
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), before);
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 1 of 5"));
        // Return settles the rename. "zed" sorts after eve, so the same user is now shown as user
        // 5 of 5.
        QTest::keyClick(name, Qt::Key_Return);
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 5 of 5"));
        QCOMPARE(name->text(), QStringLiteral("zed"));
        QCOMPARE(pw->text(), QStringLiteral("a"));
        // The password box already holds "a", so typing "9" makes "a9". It is written at once,
        // which is why Cancel below cannot undo it.
        QTest::keyClicks(pw, QStringLiteral("9"));
        // Edits of the user list do not count as setting changes, so OK stays disabled.
        QVERIFY(!f.okEnabled());
        f.w<QPushButton>("CancelButton")->click();

        // Cancel leaves the file as edited.
        std::vector<UserRecord> users;
        // loadUserTable returns the count read. Bob is now first, because alice was renamed to
        // zed.
        QCOMPARE(loadUserTable(f.t.ctx, users), 5);
        QCOMPARE(users[4].UserName, QStringLiteral("zed"));
        QCOMPARE(users[4].UserPassword, QStringLiteral("a9"));
        QCOMPARE(users[0].UserName, QStringLiteral("Bob"));
    }

    // Each row types a new name over Zed's, ends the edit one of three ways, and gives the
    // expected file bytes and whether the name is refused.
    void renameNeverMeetsAnotherUser_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("finish"); // how the edit ends: Return, another user shown, Cancel
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<bool>("refused");
        // A refused rename leaves the file in its written order (Zed before alice), not in sorted
        // order.
        const QByteArray unchanged = UserFile({{"Zed", "z"}, {"alice", "a"}}); // as written
        // An accepted rename rewrites the file in sorted order, with each user keeping its own
        // password.
        const QByteArray renamed = UserFile({{"alice", "a"}, {"alicex", "z"}});
        // On its way to "alicex" the name passes through "alice"; the two users keep their own passwords.
        QTest::newRow("through another's name") << "alicex"
                                                << "return" << renamed << false;
        QTest::newRow("settled by showing another user") << "alicex"
                                                         << "scroll" << renamed << false;
        QTest::newRow("settled by Cancel") << "alicex"
                                           << "cancel" << renamed << false;
        QTest::newRow("another's name") << "alice"
                                        << "return" << unchanged << true;
        QTest::newRow("another's name, other case") << "ALICE"
                                                    << "scroll" << unchanged << true;
        QTest::newRow("another's name at Cancel") << "Alice"
                                                  << "cancel" << unchanged << true;
        // Changing only the letter case of a user's own name is accepted; the file is rewritten
        // sorted as alice, ZED.
        QTest::newRow("its own name in another case")
            << "ZED"
            << "return" << UserFile({{"alice", "a"}, {"ZED", "z"}}) << false;
    }

    void renameNeverMeetsAnotherUser() {
        QFETCH(QString, typed);
        QFETCH(QString, finish);
        QFETCH(QByteArray, file);
        QFETCH(bool, refused);
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.t.write(QStringLiteral("users.lst"), UserFile({{"Zed", "z"}, {"alice", "a"}}));
        f.open();
        auto* name = f.w<QLineEdit>("txtUserName");
        auto* bar = f.w<QScrollBar>("hscUsers");
        // In sorted order alice is 1 and Zed is 2.
        bar->setValue(2); // Zed
        QCOMPARE(name->text(), QStringLiteral("Zed"));
        name->selectAll();
        QTest::keyClicks(name, typed);
        // While typing "alicex" the box holds "alice" for a moment. The bar must not jump to the
        // other alice, so the settled name still belongs to Zed.
        QCOMPARE(bar->value(), 2); // still Zed being renamed, whatever the box passed through
        if (finish == QLatin1String("return"))
            QTest::keyClick(name, Qt::Key_Return);
        else if (finish == QLatin1String("scroll"))
            bar->setValue(1);
        else
            f.w<QPushButton>("CancelButton")->click();

        QCOMPARE(f.t.read(QStringLiteral("users.lst")), file);
        // The error appears exactly once when refused and never otherwise, whichever way the edit
        // ended.
        QCOMPARE(MessageBox::shown().filter(QStringLiteral("Username already taken!")).size(),
                 refused ? 1 : 0);
        if (refused)
            QCOMPARE(MessageBox::shown().last(), QStringLiteral("Edit User - Error|Username already taken!"));
        if (finish == QLatin1String("return")) {
            // The renamed user, or Zed after a refusal, stays shown with its own password.
            QCOMPARE(name->text(), refused ? QStringLiteral("Zed") : typed);
            QCOMPARE(f.w<QLineEdit>("txtUserPassword")->text(), QStringLiteral("z"));
        } else if (finish == QLatin1String("scroll")) {
            // Scrolling settles the edit and then shows alice with her own password.
            QCOMPARE(bar->value(), 1);
            QCOMPARE(name->text(), QStringLiteral("alice"));
            QCOMPARE(f.w<QLineEdit>("txtUserPassword")->text(), QStringLiteral("a"));
        }
        if (finish != QLatin1String("cancel"))
            QVERIFY(!f.okEnabled()); // the user list is no setting of OK's
    }

    void quotesAndLineBreaksAreRefused() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.t.write(QStringLiteral("users.lst"), UserFile({{"ann", "x"}}));
        f.open();
        const QByteArray before = f.t.read(QStringLiteral("users.lst"));
        // A typed double quote is rejected at once: the box keeps "ann", one message names the
        // character, and nothing is written.
        QTest::keyClicks(f.w<QLineEdit>("txtUserName"), QStringLiteral("\""));
        QCOMPARE(f.w<QLineEdit>("txtUserName")->text(), QStringLiteral("ann"));
        QCOMPARE(MessageBox::shown().size(), 1);
        QVERIFY(MessageBox::shown().first().contains(QStringLiteral("double quote")));
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), before);

        // Refused at the prompt that got it: a bad name is refused before the password is asked.
        MessageBox::shown().clear();
        // setNextInput queues answers for the input prompts in the order they are asked.
        MessageBox::setNextInput(QStringLiteral("two\nlines"));
        f.w<QPushButton>("cmdAddUser")->click();
        // Two entries: the name prompt and its error. No password prompt is reached.
        QCOMPARE(MessageBox::shown().size(), 2);
        QVERIFY(MessageBox::shown().at(1).startsWith(QStringLiteral("New User - Error|")));
        MessageBox::setNextInput(QStringLiteral("bob"));
        MessageBox::setNextInput(QStringLiteral("pass\"word"));
        f.w<QPushButton>("cmdAddUser")->click();
        // Five in all: the two earlier ones, then the name prompt, the password prompt and the
        // error.
        QCOMPARE(MessageBox::shown().size(), 5);
        QVERIFY(MessageBox::shown().at(4).startsWith(QStringLiteral("New User - Error|")));
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), before);
        // Refused adds leave OK disabled.
        QVERIFY(!f.okEnabled());
    }

    void addUser() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.open(); // no users.lst: the dialog creates it empty
        // The dialog writes an empty list with count 0 when no file exists.
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), QByteArray(" 0 \r\n"));
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 0 of 0"));
        QVERIFY(!f.w<QLineEdit>("txtUserName")->isEnabled());
        QVERIFY(!f.w<QPushButton>("cmdDeleteUser")->isEnabled());
        QVERIFY(f.w<QPushButton>("cmdAddUser")->isEnabled());

        // An empty answer or Cancel ends silently.
        MessageBox::setNextInput(QString());
        f.w<QPushButton>("cmdAddUser")->click();
        MessageBox::setNextInput(QStringLiteral("mike"));
        MessageBox::setNextInput(std::nullopt);
        f.w<QPushButton>("cmdAddUser")->click();
        // Every message shown so far is a prompt; no error and no success message appear.
        for (const QString& m : MessageBox::shown())
            QVERIFY2(m.startsWith(QStringLiteral("New User|Enter new user ")), qPrintable(m)); // prompts only
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), QByteArray(" 0 \r\n"));

        MessageBox::setNextInput(QStringLiteral("mike"));
        MessageBox::setNextInput(QStringLiteral("m1"));
        f.w<QPushButton>("cmdAddUser")->click();
        QCOMPARE(MessageBox::shown().last(), QStringLiteral("New User - Success|User addition successful!"));
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 1 of 1"));
        QVERIFY(f.w<QLineEdit>("txtUserName")->isEnabled());
        QVERIFY(f.w<QPushButton>("cmdDeleteUser")->isEnabled());
        // A successful add does enable OK, unlike a rename or a password edit.
        QVERIFY(f.okEnabled());

        // A name that sorts first is shown at once as user 1.
        MessageBox::setNextInput(QStringLiteral("Abe"));
        MessageBox::setNextInput(QStringLiteral("a1"));
        f.w<QPushButton>("cmdAddUser")->click();
        QCOMPARE(f.w<QLineEdit>("txtUserName")->text(), QStringLiteral("Abe"));
        // The page follows the new user to its sorted place, here position 1.
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 1 of 2"));

        // The same name in another letter case is refused; nothing is written.
        const QByteArray before = f.t.read(QStringLiteral("users.lst"));
        MessageBox::setNextInput(QStringLiteral("MIKE"));
        MessageBox::setNextInput(QStringLiteral("x"));
        f.w<QPushButton>("cmdAddUser")->click();
        QCOMPARE(MessageBox::shown().last(), QStringLiteral("New User - Error|Username already taken!"));
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), before);
        // On disk the users keep the order they were added in (mike, then Abe), even though the
        // page shows them sorted.
        QCOMPARE(before, QByteArray(" 2 \r\n\"mike\"\r\n\"m1\"\r\n\"Abe\"\r\n\"a1\"\r\n"));
    }

    void deleteUser() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.t.write(QStringLiteral("users.lst"), UserFile(kFive));
        f.open();
        f.w<QScrollBar>("hscUsers")->setValue(3); // Carol
        // Answering No deletes nothing: the count stays 5 and OK stays disabled.
        MessageBox::setNextAnswer(MessageBox::Answer::No);
        f.w<QPushButton>("cmdDeleteUser")->click();
        QCOMPARE(MessageBox::shown().last(),
                 QStringLiteral("Delete User?|Are you sure you want to delete the user Carol?"));
        QVERIFY(!f.okEnabled());
        QCOMPARE(readUserCount(f.t.ctx), 5);

        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        f.w<QPushButton>("cmdDeleteUser")->click();
        QCOMPARE(MessageBox::shown().last(),
                 QStringLiteral("Delete User - Success|User deletion successful!"));
        // After a delete the page shows user 1 of the remaining four.
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 1 of 4"));
        QCOMPARE(f.w<QLineEdit>("txtUserName")->text(), QStringLiteral("alice"));
        QVERIFY(f.okEnabled());
        // A delete rewrites the file in sorted order, not in the order kFive was written.
        QCOMPARE(
            f.t.read(QStringLiteral("users.lst")),
            QByteArray(
                " 4 "
                "\r\n\"alice\"\r\n\"a\"\r\n\"Bob\"\r\n\"b\"\r\n\"dave\"\r\n\"d\"\r\n\"eve\"\r\n\"e\"\r\n"));
    }

    // On a full disk no edit of the user list is lost or claimed: users.lst keeps what it held, the page
    // shows what the file holds, and the user is told instead of "successful".
    void userEditsOnAFullDiskKeepTheList_data() {
        QTest::addColumn<QString>("edit");
        QTest::newRow("rename") << QStringLiteral("rename");
        QTest::newRow("password") << QStringLiteral("password");
        QTest::newRow("add") << QStringLiteral("add");
        QTest::newRow("delete") << QStringLiteral("delete");
        QTest::newRow("delete the only user") << QStringLiteral("delete only");
    }

    void userEditsOnAFullDiskKeepTheList() {
        QFETCH(QString, edit);
        wh::test::FullDisk disk;
        // The test is skipped where a small file system cannot be mounted.
        if (!disk.mounted())
            QSKIP("cannot mount a small file system here");
        SettingsFixture f;
        // The data folder moves onto the small disk before open(), so the dialog reads and writes
        // users.lst there.
        f.t.ctx.dataFolder = disk.folder();
        f.set(Key::EnableUsers, QStringLiteral("1"));
        const QByteArray before =
            edit == QStringLiteral("delete only") ? UserFile({{"solo", "s"}}) : UserFile(kFive);
        disk.write(QStringLiteral("users.lst"), before);
        f.open();
        // Filled only after open(), so loading succeeds and only the edit's own write meets the
        // full disk.
        QVERIFY(disk.fill());
        auto* name = f.w<QLineEdit>("txtUserName");
        auto* pw = f.w<QLineEdit>("txtUserPassword");
        const QString shownName = name->text();
        const QString label = f.w<QLabel>("lblUsers")->text();

        if (edit == QStringLiteral("rename")) {
            name->selectAll();
            QTest::keyClicks(name, QStringLiteral("zed"));
            QTest::keyClick(name, Qt::Key_Return);
        } else if (edit == QStringLiteral("password")) {
            QTest::keyClicks(pw, QStringLiteral("9"));
        } else if (edit == QStringLiteral("add")) {
            MessageBox::setNextInput(QStringLiteral("mike"));
            MessageBox::setNextInput(QStringLiteral("m1"));
            f.w<QPushButton>("cmdAddUser")->click();
        } else {
            MessageBox::setNextAnswer(MessageBox::Answer::Yes);
            f.w<QPushButton>("cmdDeleteUser")->click();
        }

        // The bytes on disk are unchanged for every kind of edit.
        QCOMPARE(disk.read(QStringLiteral("users.lst")), before);
        QCOMPARE(MessageBox::shown().last(),
                 QStringLiteral("Error|The user list could not be saved: ") +
                     disk.path(QStringLiteral("users.lst")) +
                     QStringLiteral(" cannot be written.\nIt keeps what it held before."));
        for (const QString& m : MessageBox::shown())
            QVERIFY2(!m.contains(QStringLiteral("successful")), qPrintable(m));
        QCOMPARE(name->text(), shownName);
        // The password shown is that of the first sorted user: "s" for the only user, otherwise
        // alice's "a".
        QCOMPARE(pw->text(),
                 edit == QStringLiteral("delete only") ? QStringLiteral("s") : QStringLiteral("a"));
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), label);
        // OK stays disabled even for add and delete, which enable it when they succeed.
        QVERIFY(!f.okEnabled());
    }

    void deletingTheOnlyUserEmptiesThePage() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.t.write(QStringLiteral("users.lst"), UserFile({{"solo", "s"}}));
        f.open();
        MessageBox::setNextAnswer(MessageBox::Answer::Yes);
        f.w<QPushButton>("cmdDeleteUser")->click();
        QCOMPARE(f.w<QLabel>("lblUsers")->text(), QStringLiteral("User 0 of 0"));
        QVERIFY(f.w<QLineEdit>("txtUserName")->text().isEmpty());
        QVERIFY(!f.w<QLineEdit>("txtUserName")->isEnabled());
        QVERIFY(!f.w<QLineEdit>("txtUserPassword")->isEnabled());
        QVERIFY(!f.w<QPushButton>("cmdDeleteUser")->isEnabled());
        // The file is rewritten with count 0 and no users.
        QCOMPARE(f.t.read(QStringLiteral("users.lst")), QByteArray(" 0 \r\n"));
    }

    void enableUserLoginRules() {
        SettingsFixture f;
        f.set(Key::EnableUsers, QStringLiteral("1"));
        f.open();
        auto* enable = f.w<QCheckBox>("chkEnableUsers");
        // Clearing the box disables the whole users group and counts as a setting change, so OK
        // becomes enabled.
        enable->click(); // clear
        QVERIFY(!f.w<QGroupBox>("fraUsers")->isEnabled());
        QVERIFY(!f.w<QPushButton>("cmdAddUser")->isEnabled());
        QVERIFY(!f.w<QPushButton>("cmdDeleteUser")->isEnabled());
        QVERIFY(f.okEnabled());
        // Checked again with no users, only Add is usable; the name box and Delete stay disabled.
        enable->click(); // checked again, empty list
        QVERIFY(f.w<QGroupBox>("fraUsers")->isEnabled());
        QVERIFY(f.w<QPushButton>("cmdAddUser")->isEnabled());
        QVERIFY(!f.w<QPushButton>("cmdDeleteUser")->isEnabled());
        QVERIFY(!f.w<QLineEdit>("txtUserName")->isEnabled());
        f.w<QPushButton>("OKButton")->click();
        // OK stores the checked box as "1".
        QCOMPARE(f.store.value(Key::EnableUsers), QStringLiteral("1"));
    }

    // --- Screen savers -----------------------------------------------------------------------------------

    void saverListFromBothFolders() {
        SettingsFixture f;
        const QString w = f.t.ctx.conf.SaverFolderW;
        // SaverFolderW is used with a name appended directly, while SaverFolderS needs a slash
        // added.
        const QString s = f.t.ctx.conf.SaverFolderS + QLatin1Char('/');
        makeProgram(w + QStringLiteral("Flying.scr"));
        makeProgram(w + QStringLiteral("My Saver.scr"));
        makeProgram(w + QStringLiteral("notes.txt"));
        // Only executable files ending in .scr are listed from the W folder, so notes.txt and the
        // non-executable plain.scr are missing from the list below.
        makeProgram(w + QStringLiteral("plain.scr"), false);
        makeProgram(s + QStringLiteral("attraction"));
        // S-folder programs have no extension and are listed with an [s] suffix; W-folder ones
        // lose ".scr" and get [w].
        makeProgram(s + QStringLiteral("Flying"));
        f.set(Key::ScreenSaverPath, QStringLiteral("Flying[s]"));
        f.open();
        auto* list = f.w<QListWidget>("lstSS");
        QStringList items;
        for (int i = 0; i < list->count(); ++i)
            items.append(list->item(i)->text());
        // "(None)" comes first; the rest, including Blank Screen, are sorted without regard to
        // case.
        QCOMPARE(items, wh::test::Texts({"(None)", "attraction[s]", "Blank Screen", "Flying[s]", "Flying[w]",
                                         "My Saver[w]"}));
        QCOMPARE(list->currentItem()->text(), QStringLiteral("Flying[s]"));
        QVERIFY(f.w<QPushButton>("cmdPreviewScreenSaver")->isEnabled());
        QVERIFY(f.w<QPushButton>("cmdConfigureScreenSaver")->isEnabled());

        f.w<QPushButton>("cmdPreviewScreenSaver")->click();
        // Preview runs the S saver as "Flying.scr /s" under the S folder, even though the file on
        // disk is named Flying, and uses that folder as the working folder.
        QCOMPARE(f.t.platform.programs.last(), s + QStringLiteral("Flying.scr /s"));
        QCOMPARE(f.t.platform.workingFolders.last(), f.t.ctx.conf.SaverFolderS);
        // The dialog is disabled while the program runs. QTRY waits for it to be enabled again.
        QTRY_VERIFY(f.dlg->isEnabled());
        // Preview does not enable OK.
        QVERIFY(!f.okEnabled());
        list->setCurrentRow(items.indexOf(QStringLiteral("My Saver[w]")));
        f.w<QPushButton>("cmdConfigureScreenSaver")->click();
        QCOMPARE(f.t.platform.programs.last(), w + QStringLiteral("My Saver.scr")); // no quotes, no argument
        // Configure does enable OK, though possibly only after the program has ended, hence QTRY.
        QTRY_VERIFY(f.okEnabled());

        list->setCurrentRow(items.indexOf(QStringLiteral("Blank Screen")));
        // Blank Screen has no program, so both buttons are disabled.
        QVERIFY(!f.w<QPushButton>("cmdPreviewScreenSaver")->isEnabled());
        QVERIFY(!f.w<QPushButton>("cmdConfigureScreenSaver")->isEnabled());
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::ScreenSaverPath), QStringLiteral("Blank Screen"));
    }

    void dialogWaitsForTheSaverProgram() {
        // While a screen saver program started from the page runs, neither Cancel, Esc, OK nor the close box
        // closes the dialog under the handler that waits for it.
        SettingsFixture f;
        makeProgram(f.t.ctx.conf.SaverFolderW + QStringLiteral("Flying.scr"));
        f.set(Key::ScreenSaverPath, QStringLiteral("Flying[w]"));
        f.open();
        // With OK enabled, an OK press that was not blocked would save and close the dialog.
        f.w<QLineEdit>("txtMainTitle")->setText(QStringLiteral("Changed")); // OK is enabled
        f.store.saves.clear();
        bool inputOff = false;
        // Runs while the saver program counts as running. Every way of closing is tried from
        // inside it.
        f.t.platform.onRunProgram = [&](const QString&) {
            inputOff = !f.dlg->isEnabled() && !f.dlg->preview()->isEnabled();
            f.w<QPushButton>("CancelButton")->click();
            f.w<QPushButton>("OKButton")->click();
            QTest::keyClick(f.dlg.data(), Qt::Key_Escape);
            QTest::keyClick(f.dlg.data(), Qt::Key_Return);
            QVERIFY(!f.dlg->close());
            // Flushes pending deferred deletes, so a deleteLater queued by any close attempt would
            // show as a null dlg below.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        };
        for (const char* button : {"cmdConfigureScreenSaver", "cmdPreviewScreenSaver"}) {
            inputOff = false;
            f.w<QPushButton>(button)->click();
            QVERIFY(inputOff);
            // The QPointer is still set, so the dialog was not deleted.
            QVERIFY(f.dlg);
            QVERIFY(f.dlg->isVisible());
            QTRY_VERIFY(f.dlg->isEnabled());
            QVERIFY(f.dlg->preview()->isEnabled());
            // No close path got through: returnToAdmin was not emitted and nothing was saved.
            QCOMPARE(f.returned->count(), 0);
            QVERIFY(f.store.saves.isEmpty());
        }
        // One program ran for Configure and one for Preview.
        QCOMPARE(f.t.platform.programs.size(), 2);
        f.w<QPushButton>("CancelButton")->click();
        // Once no program runs, Cancel closes as usual and returnToAdmin is emitted once.
        QCOMPARE(f.returned->count(), 1);
    }

    void missingSaverOrFoldersSelectNone() {
        SettingsFixture f;
        f.set(Key::ScreenSaverPath, QStringLiteral("Gone[w]"));
        f.open();
        auto* list = f.w<QListWidget>("lstSS");
        // With neither saver folder present, only "(None)" and Blank Screen are listed, and the
        // missing entry selects "(None)".
        QCOMPARE(list->count(), 2);
        QCOMPARE(list->currentItem()->text(), QStringLiteral("(None)"));
        QVERIFY(!f.w<QPushButton>("cmdPreviewScreenSaver")->isEnabled());
        // A change to the delay enables OK, so that OK saves the page; the path is stored as
        // "(None)".
        f.w<QLineEdit>("txtScreenSaverDelay")->setText(QStringLiteral("1"));
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::ScreenSaverPath), QStringLiteral("(None)"));
        QVERIFY(f.t.platform.programs.isEmpty());
    }

    // --- Floppy Explorer ---------------------------------------------------------------------------------

    void floppyExplorerGroupsOnLoading() {
        SettingsFixture f;
        f.set(Key::FECreateFolder, QStringLiteral("0"));
        f.set(Key::FEDeleteFolder, QStringLiteral("1"));
        for (Key k : {Key::FECopyFile, Key::FEDeleteFile, Key::FERenameFile, Key::FEMoveFile})
            f.set(k, QStringLiteral("0"));
        f.open();
        auto fe = [&](int i) { return f.w<QCheckBox>(qPrintable(QStringLiteral("chkFE_%1").arg(i))); };
        // A group is checked on loading when any of its members is on. The folder group is checked
        // because delete is 1, and its members show their own values.
        QVERIFY(fe(0)->isChecked());
        QVERIFY(fe(1)->isEnabled() && !fe(1)->isChecked());
        QVERIFY(fe(2)->isEnabled() && fe(2)->isChecked());
        // Every file member is 0, so the file group is clear and its members are disabled and
        // clear.
        QVERIFY(!fe(3)->isChecked());
        for (int i = 4; i <= 7; ++i)
            QVERIFY(!fe(i)->isEnabled() && !fe(i)->isChecked());
        // Loading alone does not enable OK.
        QVERIFY(!f.okEnabled());
    }

    void floppyExplorerClickRulesAndStoredMembers() {
        SettingsFixture f;
        f.open();
        auto fe = [&](int i) { return f.w<QCheckBox>(qPrintable(QStringLiteral("chkFE_%1").arg(i))); };
        // Clearing a group clears and disables its members, which is a setting change, so OK
        // becomes enabled.
        fe(0)->click(); // clear the folder group
        QVERIFY(!fe(1)->isChecked() && !fe(1)->isEnabled());
        QVERIFY(!fe(2)->isChecked() && !fe(2)->isEnabled());
        QVERIFY(f.okEnabled());
        // Checking the group again enables the members but does not restore their earlier checks.
        fe(0)->click(); // checked again: members enabled but still clear
        QVERIFY(!fe(1)->isChecked() && fe(1)->isEnabled());
        QVERIFY(!fe(2)->isChecked() && fe(2)->isEnabled());
        // fe(6) is stored as FERenameFile, as the checks below show.
        fe(6)->click(); // one file member off
        f.w<QPushButton>("OKButton")->click();
        QCOMPARE(f.store.value(Key::FECreateFolder), QStringLiteral("0"));
        QCOMPARE(f.store.value(Key::FEDeleteFolder), QStringLiteral("0"));
        QCOMPARE(f.store.value(Key::FECopyFile), QStringLiteral("1"));
        QCOMPARE(f.store.value(Key::FERenameFile), QStringLiteral("0"));
        for (const QString& s : f.store.saves)
            QVERIFY2(!s.contains(QStringLiteral("Options")), qPrintable(s)); // the groups are not stored

        // Opened again, the folder group shows clear.
        f.store.saves.clear();
        // The folder group is derived from its members again: both are 0, so it loads clear. The
        // file group loads checked because copy is still 1.
        f.open();
        QVERIFY(!fe(0)->isChecked());
        QVERIFY(!fe(1)->isEnabled());
        QVERIFY(fe(3)->isChecked());
    }
};

// main.cpp calls this factory and takes ownership of the object.
QObject* MakeSettingsPagesTest() {
    return new SettingsPagesTest;
}

#include "test_settings_pages.moc"
