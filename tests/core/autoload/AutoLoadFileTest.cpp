// The auto-load file: writing it byte for byte, refusing damaged files, and a round trip between two
// data folders.

#include "autoload/AutoLoadFile.h"
#include "config/AdminPassword.h"
#include "config/ItemFile.h"
#include "config/PasswordScrambler.h"
#include "config/SettingsStore.h"

#include "../../support/TempContext.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace wh;
using wh::test::TempContext;

namespace {

// Reads a fixture from the test data's autoload folder. A missing file fails the test through
// EXPECT_TRUE and gives an empty array, so any comparison that uses it fails as well.
QByteArray Fixture(const char* name) {
    QFile f(QStringLiteral(WH_TEST_DATA "/autoload/") + QLatin1String(name));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
    return f.readAll();
}

// List files and auto-load files use CR LF line ends, so test text is written with plain newlines
// and converted here. Every LF gains a CR, so the input must not already hold CR LF.
QByteArray Crlf(const char* text) {
    QByteArray b(text);
    b.replace("\n", "\r\n");
    return b;
}

// The computer a disk is made on: every key set, a few away from their defaults (a comma in a picture
// path, a title and an unquoted key; a scrambled password), two buttons and two users.
void fillSource(TempContext& t) {
    // Defaults come first so every key exists in the store; the saves below change only some of
    // them.
    writeDefaultSettings(t.store);
    auto& s = t.store;
    s.save(Key::AdminButton, QStringLiteral("5"));
    s.save(Key::BackgroundType, QStringLiteral("0"));
    s.save(Key::GradientEndB, QStringLiteral("1,5"));
    s.save(Key::PicturePath, QStringLiteral("/srv/pics/sea, blue.bmp"));
    s.save(Key::StretchPicture, QStringLiteral("1"));
    s.save(Key::ButtonFontBold, QStringLiteral("True"));
    s.save(Key::ButtonFontName, QStringLiteral("Arial"));
    s.save(Key::ButtonFontSize, QStringLiteral("12"));
    // The store keeps the scrambled form, so that is what the disk carries; the optional is
    // dereferenced because scrambling this text is expected to succeed.
    s.save(Key::Password, *scramblePassword(QStringLiteral("SECRET")));
    s.save(Key::ScreenSaverDelay, QStringLiteral("600"));
    s.save(Key::ScreenSaverPath, QStringLiteral("Blank Screen"));
    s.save(Key::EnableUsers, QStringLiteral("1"));
    s.save(Key::FEDeleteFile, QStringLiteral("0"));
    s.save(Key::TitleCaption, QStringLiteral("Lab, Room 4"));
    s.save(Key::TitleColor, QStringLiteral("255"));
    s.save(Key::TitleFontSize, QStringLiteral("13.8"));
    // Two buttons in the list file's item format: a bare count, then per button a quoted caption,
    // four bare numbers (one of them negative) and a quoted command. Commas inside quotes test
    // that quoting survives.
    t.write(QStringLiteral("butticon.lst"), Crlf(" 2 \n\"&Notepad\"\n 120 \n 120 \n 2200 \n 400 \n"
                                                 "\"notepad /home/kiosk/a.txt\"\n\"Games, Fun\"\n-5 \n 600 \n"
                                                 " 2200 \n 400 \n\"&explore\"\n"));
    // Two users, each a quoted name and a quoted password, with commas inside the quotes.
    t.write(QStringLiteral("users.lst"), Crlf(" 2 \n\"alice\"\n\"pw1\"\n\"Smith, J\"\n\"x,y\"\n"));
}

// Sets only the listed group flags on a default-built selection. For example, Only({3, 7, 8}) sets
// include[3], include[7] and include[8].
AutoLoadSelection Only(std::initializer_list<int> flags) {
    AutoLoadSelection s;
    for (int f : flags)
        s.include[f] = true;
    return s;
}

// Everything an installation could change, to compare before and after.
struct Snapshot {
    // Every key's value in allKeys order, optionally followed by the store's key count.
    QStringList store;
    // Raw bytes of the two list files, compared exactly.
    QByteArray buttons;
    QByteArray users;
    // The defaulted comparison lets EXPECT_EQ compare whole snapshots.
    bool operator==(const Snapshot&) const = default;
};

// gtest finds this overload through argument lookup and prints it when a snapshot comparison
// fails, in place of raw object bytes.
void PrintTo(const Snapshot& s, std::ostream* os) {
    *os << s.store.join(QLatin1Char('|')).toStdString() << "\n"
        << s.buttons.constData() << s.users.constData();
}

// withKeyCount: also how many keys the store holds (a put-back key that was missing comes back empty,
// which reads the same).
Snapshot Take(const TempContext& t, bool withKeyCount = true) {
    Snapshot s;
    for (const KeyInfo& k : allKeys())
        s.store << t.store.read(k.id);
    // The count shows a key that an install added even when that key reads back empty.
    if (withKeyCount)
        s.store << QString::number(t.store.size());
    s.buttons = t.read(QStringLiteral("butticon.lst"));
    s.users = t.read(QStringLiteral("users.lst"));
    return s;
}

// What the start-up step does with a file once the question is answered: check it whole, then install.
AutoLoadProblem installBytes(TempContext& t, const QByteArray& bytes) {
    // Install runs only on a file that parsed cleanly, so a refused file must leave the target
    // exactly as it was. The problem is returned so callers can check which check refused the
    // file.
    const AutoLoadParse p = parseAutoLoadFile(bytes);
    if (p.problem == AutoLoadProblem::None) {
        // EXPECT rather than ASSERT, so the problem is still returned after a failed install.
        EXPECT_TRUE(installAutoLoadContents(t.ctx, p.contents));
    }
    return p.problem;
}

// A computer with its own, different configuration.
void fillTarget(TempContext& t) {
    writeDefaultSettings(t.store);
    // RecordLog 0 differs from the source, so a file that carries RecordLog visibly changes it.
    t.store.save(Key::RecordLog, QStringLiteral("0"));
    t.write(QStringLiteral("butticon.lst"), Crlf(" 1 \n\"Mine\"\n 0 \n 0 \n 2200 \n 400 \n\"\"\n"));
    t.write(QStringLiteral("users.lst"), Crlf(" 1 \n\"bob\"\n\"pw\"\n"));
}

} // namespace

TEST(AutoLoadWriter, MatchesHandWrittenFilesByteForByte) {
    struct Case {
        const char* fixture;
        AutoLoadSelection selection;
        bool usersEmpty; // users.lst holding " 0 ": the user section carries "***None***"
    };
    // Each fixture is the exact file expected for its selection: everything, only flag 5, or flags
    // 3, 7 and 8 with an empty user list.
    const Case cases[] = {
        {"all.whd", AutoLoadSelection::all(), false},
        {"recordlog.whd", Only({5}), false},
        {"lists.whd", Only({3, 7, 8}), true},
    };
    for (const Case& c : cases) {
        TempContext t;
        fillSource(t);
        // A count of 0 replaces the two users, so the fixture can check the writer's marker for an
        // empty list.
        if (c.usersEmpty)
            t.write(QStringLiteral("users.lst"), " 0 \r\n");
        // The date line depends on the time passed in, so the test clock's time is used to make
        // the bytes reproducible.
        EXPECT_EQ(makeAutoLoadFile(t.ctx, c.selection, t.clock.time), Fixture(c.fixture)) << c.fixture;
    }
}

TEST(AutoLoadWriter, EachFlagAddsItsGroupInOrder) {
    // Pairs per flag: 3 and 7 add none to the first section.
    const int sizes[10] = {1, 9, 6, 0, 1, 1, 2, 0, 1, 6};
    TempContext t;
    fillSource(t);
    // For each flag alone, the first section must hold exactly autoLoadSettingsKeys(flag) as name
    // and value pairs, in that order, with values taken from the store.
    for (int flag = 0; flag < 10; ++flag) {
        ItemReader r(makeAutoLoadFile(t.ctx, Only({flag}), t.clock.time));
        // Skips the version line and the date and checksum line.
        r.readText();
        r.readText();
        EXPECT_EQ(r.readText(), QStringLiteral("[Registry Settings]"));
        EXPECT_EQ(r.readInteger(), sizes[flag]) << flag;
        const auto keys = autoLoadSettingsKeys(flag);
        // ASSERT, so the pair loop below never runs on a count that disagrees with the key list.
        ASSERT_EQ(int(keys.size()), sizes[flag]);
        for (const AutoLoadKey& k : keys) {
            EXPECT_EQ(r.readText(), QLatin1String(info(k.key).name));
            EXPECT_EQ(r.readText(), t.store.read(k.key));
        }
        EXPECT_EQ(r.readText(), QStringLiteral("[Title Registry Settings]"));
        // Only flag 7 fills the title section, with eight pairs; every other flag leaves that
        // section at 0.
        EXPECT_EQ(r.readInteger(), flag == 7 ? 8 : 0) << flag;
    }
}

TEST(AutoLoadWriter, ListsThatCannotBeReadAreCarriedAsNone) {
    // No butticon.lst, no users.lst, and a key missing from the store (written as an empty value).
    TempContext t;
    // Only RecordLog is saved, so every other key is absent from the store.
    t.store.save(Key::RecordLog, QStringLiteral("1"));
    const QByteArray file = makeAutoLoadFile(t.ctx, Only({3, 6, 8}), t.clock.time);
    // The missing ScreenSaverDelay and EnableUsers come out as empty lines, but the missing
    // ScreenSaverPath comes out as an empty quoted text. Both unreadable lists are carried as
    // ***None***.
    EXPECT_TRUE(file.endsWith(Crlf("\"[Registry Settings]\"\n 3 \nScreenSaverDelay\n\nScreenSaverPath\n\"\"\n"
                                   "EnableUsers\n\n\"[Title Registry Settings]\"\n 0 \n"
                                   "\"[Button List]\"\n***None***\n\"[User List]\"\n***None***\n")))
        << file.constData();
}

TEST(AutoLoadWriter, WritesToDriveAAndReplacesAnOldFile) {
    TempContext t;
    fillSource(t);
    QStringList status;
    auto record = [&](const QString& s) { status << s; };

    // No drive folder: nothing is written.
    EXPECT_FALSE(writeAutoLoadFile(t.ctx, AutoLoadSelection::all(), record));
    EXPECT_EQ(status, QStringList{QStringLiteral("Checking drive...")});

    // A drive folder holding an older file checks that writing replaces the old contents instead
    // of failing or appending.
    ASSERT_TRUE(QDir().mkpath(t.ctx.conf.DriveA));
    QFile old(autoLoadFilePath(t.ctx));
    ASSERT_TRUE(old.open(QIODevice::WriteOnly));
    old.write("an older disk");
    old.close();
    status.clear();
    EXPECT_TRUE(writeAutoLoadFile(t.ctx, AutoLoadSelection::all(), record));
    // The status lines follow the order in which the sections are written, ending with Done!.
    EXPECT_EQ(status, (QStringList{QStringLiteral("Checking drive..."),
                                   QStringLiteral("Writing version, date and checksum..."),
                                   QStringLiteral("Writing registry settings..."),
                                   QStringLiteral("Writing title registry settings..."),
                                   QStringLiteral("Writing button list..."),
                                   QStringLiteral("Writing user list..."), QStringLiteral("Done!")}));
    QFile written(autoLoadFilePath(t.ctx));
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    // The file equals the full fixture, so none of the 13 old bytes remain.
    EXPECT_EQ(written.readAll(), Fixture("all.whd"));
}

TEST(AutoLoadWriter, ALinkOnTheDiskIsReplacedNotFollowed) {
    TempContext t;
    ASSERT_TRUE(QDir().mkpath(t.ctx.conf.DriveA));
    const QString outside = t.path(QStringLiteral("outside.txt"));
    t.write(QStringLiteral("outside.txt"), "keep me");
    // The auto-load path becomes a symbolic link to a file outside the drive.
    ASSERT_TRUE(QFile::link(outside, autoLoadFilePath(t.ctx)));
    EXPECT_TRUE(writeAutoLoadFile(t.ctx, Only({5})));
    // The outside file keeps its text and the path is now a plain file, so the writer put a new
    // file in place of the link instead of writing through it.
    EXPECT_EQ(t.read(QStringLiteral("outside.txt")), QByteArray("keep me"));
    EXPECT_FALSE(QFileInfo(autoLoadFilePath(t.ctx)).isSymLink());

    // Read side: a link leading out of the drive is not read.
    QFile::remove(autoLoadFilePath(t.ctx));
    ASSERT_TRUE(QFile::link(outside, autoLoadFilePath(t.ctx)));
    // The reader gives no bytes at all for a link whose target lies outside the drive.
    EXPECT_FALSE(readAutoLoadBytes(t.ctx).has_value());
}

TEST(AutoLoadReader, QuestionNamesTheVersionOrItsAbsence) {
    EXPECT_EQ(autoLoadQuestion(Fixture("all.whd")),
              QStringLiteral("Auto-load file of a version 2.0.0062 detected!\nDo you want to install it?"));
    // Leading zeros are dropped from the first two dotted fields but kept in the last: .12.05.0100
    // is shown as 12.5.0100.
    EXPECT_EQ(autoLoadQuestion(Crlf(".12.05.0100\n")),
              QStringLiteral("Auto-load file of a version 12.5.0100 detected!\nDo you want to install it?"));
    // A file with no version line gets the fixed wording less than 2.00.0028 instead of a number.
    EXPECT_EQ(autoLoadQuestion(Fixture("old-no-version.whd")),
              QStringLiteral(
                  "Auto-load file of a version less than 2.00.0028 detected!\nDo you want to install it?"));
}

TEST(AutoLoadReader, RoundTripCarriesSettingsAndBothLists) {
    TempContext source;
    fillSource(source);
    ASSERT_TRUE(QDir().mkpath(source.ctx.conf.DriveA));
    // The source writes a full disk and reads it back with readAutoLoadBytes, as the start-up step
    // does.
    ASSERT_TRUE(writeAutoLoadFile(source.ctx, AutoLoadSelection::all()));
    const auto bytes = readAutoLoadBytes(source.ctx);
    ASSERT_TRUE(bytes.has_value());

    TempContext target;
    fillTarget(target);
    // Installing into a target with other settings and lists must make every key and both list
    // files equal to the source's.
    ASSERT_EQ(installBytes(target, *bytes), AutoLoadProblem::None);
    for (const KeyInfo& k : allKeys()) {
        // CurrentlyRunning is skipped because no disk may carry it; the unlisted setting case
        // below shows it refused.
        if (k.id != Key::CurrentlyRunning) {
            EXPECT_EQ(target.store.read(k.id), source.store.read(k.id)) << k.name;
        }
    }
    // The list files must match byte for byte, line ends included.
    EXPECT_EQ(target.read(QStringLiteral("butticon.lst")), source.read(QStringLiteral("butticon.lst")));
    EXPECT_EQ(target.read(QStringLiteral("users.lst")), source.read(QStringLiteral("users.lst")));
}

TEST(AutoLoadReader, NoneSectionsAndAnEmptyCountLeaveThingsAlone) {
    TempContext t;
    fillTarget(t);
    // recordlog.whd carries only the flag 5 group, so RecordLog turns to 1 while both list files
    // stay as they were.
    const Snapshot before = Take(t);
    ASSERT_EQ(installBytes(t, Fixture("recordlog.whd")), AutoLoadProblem::None);
    EXPECT_EQ(t.store.read(Key::RecordLog), QStringLiteral("1"));
    Snapshot after = Take(t);
    EXPECT_EQ(after.buttons, before.buttons);
    EXPECT_EQ(after.users, before.users);

    // A count of 0 in both sections, and an empty marker where the writer could not read a list.
    TempContext u;
    fillTarget(u);
    const Snapshot untouched = Take(u);
    // A hand-made file with zero pairs in both settings sections, an empty line as the button
    // marker and ***None*** for users. The whole snapshot, key count included, must not change.
    ASSERT_EQ(installBytes(u, Crlf(".02.00.0062\n3692222\n\"[Registry Settings]\"\n 0 \n"
                                   "\"[Title Registry Settings]\"\n 0 \n\"[Button List]\"\n\n"
                                   "\"[User List]\"\n***None***\n")),
              AutoLoadProblem::None);
    EXPECT_EQ(Take(u), untouched);
}

TEST(AutoLoadReader, FileWithoutVersionLineIsReadFromItsFirstLine) {
    TempContext t;
    fillTarget(t);
    // old-no-version.whd starts with its date line, so versionLine stays empty and that first line
    // becomes dateCheckLine.
    const AutoLoadParse p = parseAutoLoadFile(Fixture("old-no-version.whd"));
    ASSERT_EQ(p.problem, AutoLoadProblem::None) << p.detail.toStdString();
    EXPECT_TRUE(p.contents.versionLine.isEmpty());
    EXPECT_EQ(p.contents.dateCheckLine, QStringLiteral("3692222"));
    ASSERT_TRUE(installAutoLoadContents(t.ctx, p.contents));
    // The old file's single button replaces the target's own list.
    EXPECT_EQ(t.read(QStringLiteral("butticon.lst")), Crlf(" 1 \n\"Old\"\n 0 \n 0 \n 2200 \n 400 \n\"\"\n"));
    EXPECT_EQ(t.store.read(Key::RecordLog), QStringLiteral("0"));
}

TEST(AutoLoadReader, EveryTruncationIsRefusedAndChangesNothing) {
    const QByteArray whole = Fixture("all.whd");
    TempContext t;
    fillTarget(t);
    const Snapshot before = Take(t);
    // Dropping only the final line end (CR LF or its LF) still leaves every item whole; any shorter cut
    // loses something.
    ASSERT_TRUE(whole.endsWith("\"\r\n"));
    // Every prefix shorter than the whole file minus two bytes must be refused. The same target is
    // reused for all of them, so one stray install would show in the final snapshot.
    for (qsizetype n = 0; n < whole.size() - 2; ++n) {
        const AutoLoadProblem p = installBytes(t, whole.left(n));
        EXPECT_NE(p, AutoLoadProblem::None) << "cut at " << n;
    }
    EXPECT_EQ(Take(t), before);
    // Cutting only the LF, or the whole CR LF, after the closing quote of the last item still
    // parses.
    EXPECT_EQ(parseAutoLoadFile(whole.left(whole.size() - 1)).problem, AutoLoadProblem::None);
    EXPECT_EQ(parseAutoLoadFile(whole.left(whole.size() - 2)).problem, AutoLoadProblem::None);
    // A last count or marker without its line end is whole too.
    for (const char* ending : {" 0 \r\n", "***None***\r\n"}) {
        // A minimal file whose last item is the user count or the marker, with its CR LF chopped
        // off.
        const QByteArray bytes = Crlf(".02.00.0062\n3692222\n\"[Registry Settings]\"\n 0 \n"
                                      "\"[Title Registry Settings]\"\n 0 \n\"[Button List]\"\n 0 \n"
                                      "\"[User List]\"\n") +
                                 QByteArray(ending).chopped(2);
        EXPECT_EQ(parseAutoLoadFile(bytes).problem, AutoLoadProblem::None) << ending;
    }
}

TEST(AutoLoadReader, GarbageAndMisplacedSectionsAreRefused) {
    const QByteArray good = Fixture("all.whd");
    // Replaces the first occurrence of from; EXPECT_GE flags a fixture that no longer contains the
    // text to change.
    auto edit = [&](const char* from, const char* to) {
        QByteArray b = good;
        const qsizetype at = b.indexOf(from);
        EXPECT_GE(at, 0) << from;
        return b.replace(at, qsizetype(strlen(from)), to);
    };
    struct Case {
        const char* name;
        QByteArray bytes;
        AutoLoadProblem problem;
    };
    // Each case names the problem the parser must report. The problem a wrong count gives depends
    // on the item the parser meets next: a header where a pair or a button belongs, text where a
    // number belongs, or the end of the file.
    const Case cases[] = {
        {"empty file", QByteArray(), AutoLoadProblem::Checksum},
        {"checksum off by one", edit("3692323", "3692324"), AutoLoadProblem::Checksum},
        {"date line not digits", edit("3692323", "36923x3"), AutoLoadProblem::Checksum},
        {"registry count too large", edit(" 27 ", " 28 "), AutoLoadProblem::Misplaced},
        {"registry count too small", edit(" 27 ", " 26 "), AutoLoadProblem::Misplaced},
        {"registry count not a number", edit(" 27 ", "many"), AutoLoadProblem::BadNumber},
        {"negative count", edit(" 27 ", "-3 "), AutoLoadProblem::BadNumber},
        {"title count too large", edit(" 8 ", " 9 "), AutoLoadProblem::Misplaced},
        {"header renamed", edit("[Button List]", "[Buttons]"), AutoLoadProblem::Misplaced},
        {"button count too large", edit(" 2 \r\n\"&Notepad\"", " 3 \r\n\"&Notepad\""),
         AutoLoadProblem::BadNumber},
        {"button count too small", edit(" 2 \r\n\"&Notepad\"", " 1 \r\n\"&Notepad\""),
         AutoLoadProblem::Misplaced},
        {"button width not a number", edit(" 2200 ", "wide"), AutoLoadProblem::BadNumber},
        {"user count too large", edit(" 2 \r\n\"alice\"", " 3 \r\n\"alice\""), AutoLoadProblem::EndsEarly},
        {"user count too small", edit(" 2 \r\n\"alice\"", " 1 \r\n\"alice\""), AutoLoadProblem::Misplaced},
        {"trailing garbage", good + "junk\r\n", AutoLoadProblem::Misplaced},
        {"random bytes", QByteArray("\x01\x02\xff\r\n\x7f", 6), AutoLoadProblem::Checksum},
        {"far too large", good + QByteArray(17 * 1024 * 1024, '\n'), AutoLoadProblem::TooLarge},
    };
    TempContext t;
    fillTarget(t);
    const Snapshot before = Take(t);
    // Every case is also installed into the same target and must produce a non-empty message. The
    // snapshot taken after all of them must equal the one taken before.
    for (const Case& c : cases) {
        const AutoLoadParse p = parseAutoLoadFile(c.bytes);
        EXPECT_EQ(p.problem, c.problem) << c.name << ": " << p.detail.toStdString();
        EXPECT_FALSE(autoLoadProblemMessage(p).isEmpty());
        installBytes(t, c.bytes);
    }
    EXPECT_EQ(Take(t), before);
}

TEST(AutoLoadReader, MessagesNameTheProblem) {
    AutoLoadParse p;
    p.problem = AutoLoadProblem::Checksum;
    EXPECT_EQ(autoLoadProblemMessage(p), QStringLiteral("Auto-load file checksum corrupted!"));
    // The first 200 bytes of all.whd stop inside the file, giving EndsEarly. Its message opens
    // with the file ending early and closes by saying nothing was installed.
    p = parseAutoLoadFile(Fixture("all.whd").left(200));
    EXPECT_EQ(p.problem, AutoLoadProblem::EndsEarly);
    EXPECT_TRUE(
        autoLoadProblemMessage(p).startsWith(QStringLiteral("Auto-load file damaged: the file ends")));
    EXPECT_TRUE(autoLoadProblemMessage(p).endsWith(QStringLiteral("Nothing was installed.")));
}

TEST(AutoLoadReader, AListFileThatCannotBeWrittenPutsEverythingBack) {
    TempContext t;
    fillTarget(t);
    // users.lst cannot be replaced: a folder stands in its place.
    QFile::remove(t.path(QStringLiteral("users.lst")));
    ASSERT_TRUE(QDir().mkpath(t.path(QStringLiteral("users.lst"))));
    // The key count is left out because undoing the install may re-create absent keys as empty
    // ones.
    const Snapshot before = Take(t, false);
    const AutoLoadParse p = parseAutoLoadFile(Fixture("all.whd"));
    ASSERT_EQ(p.problem, AutoLoadProblem::None);
    QStringList progress;
    // Progress stops at the user list, the step whose file is blocked, and the snapshot shows that
    // the earlier steps were undone.
    EXPECT_FALSE(installAutoLoadContents(t.ctx, p.contents, [&](const QString& s) { progress << s; }));
    EXPECT_EQ(Take(t, false), before);
    EXPECT_EQ(progress, (QStringList{QStringLiteral("Reading registry settings..."),
                                     QStringLiteral("Reading title registry settings..."),
                                     QStringLiteral("Reading button list..."),
                                     QStringLiteral("Reading user list...")}));
}

TEST(AutoLoadReader, ASettingsStoreThatCannotBeWrittenInstallsNothing) {
    TempContext t;
    fillTarget(t);
    // The store's folder cannot be made: a plain file stands in its place.
    t.write(QStringLiteral("blocker"), "x");
    // A store whose ini file would lie under a plain file, so its folder can never be created.
    IniSettingsStore broken(t.path(QStringLiteral("blocker/Wardenhouse.ini")));
    t.ctx.store = &broken;
    const QByteArray buttons = t.read(QStringLiteral("butticon.lst"));
    const QByteArray users = t.read(QStringLiteral("users.lst"));
    QByteArray bytes = Fixture("all.whd");
    // The picture path in all.whd is moved onto the drive, so the picture check passes and the
    // failure comes from the store.
    bytes.replace("/srv/pics/", t.ctx.conf.DriveA.toUtf8() + '/');
    // The file parses cleanly, but a store that cannot be written gives NotWritten, and both list
    // files keep their bytes.
    const AutoLoadInstallOutcome outcome = checkAndInstallAutoLoad(t.ctx, bytes);
    EXPECT_EQ(outcome.result, AutoLoadInstallResult::NotWritten);
    EXPECT_EQ(t.read(QStringLiteral("butticon.lst")), buttons);
    EXPECT_EQ(t.read(QStringLiteral("users.lst")), users);
}

// A file with one registry pair (key, value) and the given user section.
static QByteArray withPair(const QString& key, const QString& value, const char* users = " 0 \n",
                           const char* title = " 0 \n") {
    // A one-pair file with fixed version and date lines: for example, withPair("RecordLog", "0")
    // gives that pair, an empty title section unless one is passed, ***None*** for buttons and, by
    // default, zero users.
    return Crlf((".02.00.0062\n3692222\n\"[Registry Settings]\"\n 1 \n" + key.toUtf8() + "\n\"" +
                 value.toUtf8() + "\"\n\"[Title Registry Settings]\"\n" + title +
                 "\"[Button List]\"\n***None***\n\"[User List]\"\n" + users)
                    .constData());
}

TEST(AutoLoadReader, OnlyTheListedKeysSafePicturesAndNamedUsersAreInstalled) {
    TempContext t;
    fillTarget(t);
    const QString drive = t.ctx.conf.DriveA;
    ASSERT_TRUE(QDir().mkpath(drive));
    ASSERT_TRUE(QDir().mkpath(t.path(QStringLiteral("pics"))));
    // A link on the disk that leads out of it is judged by where it leads.
    ASSERT_TRUE(QFile::link(QStringLiteral("/etc/hostname"), drive + QStringLiteral("/out.bmp")));
    struct Case {
        const char* name;
        QByteArray bytes;
        AutoLoadProblem problem;
        const char* named; // in the detail
    };
    // Keys must match a listed key of their own section exactly, so case, escapes, backslashes and
    // the other section's keys are all refused. Pictures must resolve inside the drive or the data
    // folder, and every user needs a non-blank name. The message names the key, the path or the
    // user number at fault.
    const Case cases[] = {
        {"escaped key", withPair(QStringLiteral("Bad%3DKey"), QStringLiteral("1")),
         AutoLoadProblem::UnknownKey, "Bad%3DKey"},
        {"key with a backslash", withPair(QStringLiteral("Evil\\Key"), QStringLiteral("1")),
         AutoLoadProblem::UnknownKey, "Evil\\Key"},
        {"section name as key", withPair(QStringLiteral("General"), QStringLiteral("x")),
         AutoLoadProblem::UnknownKey, "General"},
        {"unlisted setting", withPair(QStringLiteral("CurrentlyRunning"), QStringLiteral("False")),
         AutoLoadProblem::UnknownKey, "CurrentlyRunning"},
        {"key of the other section", withPair(QStringLiteral("Caption"), QStringLiteral("x")),
         AutoLoadProblem::UnknownKey, "Caption"},
        {"unknown title key",
         withPair(QStringLiteral("AdminButton"), QStringLiteral("5"), " 0 \n", " 1 \nPassword\n\"x\"\n"),
         AutoLoadProblem::UnknownKey, "Password"},
        {"key in another case", withPair(QStringLiteral("recordlog"), QStringLiteral("0")),
         AutoLoadProblem::UnknownKey, "recordlog"},
        {"system file", withPair(QStringLiteral("PicturePath"), QStringLiteral("/etc/shadow")),
         AutoLoadProblem::PictureOutside, "/etc/shadow"},
        {"climbing out of the disk",
         withPair(QStringLiteral("PicturePath"), drive + QStringLiteral("/../../x.bmp")),
         AutoLoadProblem::PictureOutside, "x.bmp"},
        {"link out of the disk", withPair(QStringLiteral("PicturePath"), drive + QStringLiteral("/out.bmp")),
         AutoLoadProblem::PictureOutside, "out.bmp"},
        {"relative path", withPair(QStringLiteral("PicturePath"), QStringLiteral("pics/a.bmp")),
         AutoLoadProblem::PictureOutside, "pics/a.bmp"},
        {"user without a name",
         withPair(QStringLiteral("AdminButton"), QStringLiteral("5"), " 1 \n\"\"\n\"\"\n"),
         AutoLoadProblem::EmptyUserName, "user 1"},
        {"user named by spaces",
         withPair(QStringLiteral("AdminButton"), QStringLiteral("5"), " 2 \n\"ann\"\n\"a\"\n\"  \"\n\"b\"\n"),
         AutoLoadProblem::EmptyUserName, "user 2"},
        {"picture on the disk", withPair(QStringLiteral("PicturePath"), drive + QStringLiteral("/sea.bmp")),
         AutoLoadProblem::None, ""},
        {"picture in the data folder",
         withPair(QStringLiteral("PicturePath"), t.path(QStringLiteral("pics/a.bmp"))), AutoLoadProblem::None,
         ""},
        {"no picture", withPair(QStringLiteral("PicturePath"), QString()), AutoLoadProblem::None, ""},
    };
    // The cases share one target, so each refused case is compared with a snapshot taken just
    // before it; the accepted cases come last and do install.
    for (const Case& c : cases) {
        const Snapshot before = Take(t);
        const AutoLoadInstallOutcome out = checkAndInstallAutoLoad(t.ctx, c.bytes);
        EXPECT_EQ(out.parse.problem, c.problem) << c.name;
        if (c.problem == AutoLoadProblem::None) {
            EXPECT_EQ(out.result, AutoLoadInstallResult::Installed) << c.name;
            continue;
        }
        EXPECT_EQ(out.result, AutoLoadInstallResult::Refused) << c.name;
        EXPECT_TRUE(autoLoadProblemMessage(out.parse).contains(QString::fromUtf8(c.named)))
            << c.name << ": " << autoLoadProblemMessage(out.parse).toStdString();
        EXPECT_EQ(Take(t), before) << c.name;
    }
}

TEST(AutoLoadReader, ReviewSaysWhatTheFileWouldChange) {
    TempContext t;
    fillTarget(t);
    // A known stored password lets the review tell a changed password from the same one.
    t.store.save(Key::Password, *scramblePassword(QStringLiteral("Secret")));
    AutoLoadContents c;
    // An empty Password differs from the stored one and so reads as CHANGED; RecordLog 0 reads as
    // logging switched off.
    c.settings = {{QStringLiteral("Password"), QString()},
                  {QStringLiteral("RecordLog"), QStringLiteral("0")},
                  {QStringLiteral("PicturePath"), QStringLiteral("/media/floppy/<b>x</b>.bmp")}};
    c.buttons = std::vector<ButtonRecord>{
        {QStringLiteral("&Shell"), 0, 0, 2200, 400, QStringLiteral("/bin/sh -c 'rm -rf ~'")}};
    c.users = std::vector<UserRecord>{{QStringLiteral("mallory"), QStringLiteral("pw")}};
    const QString review = autoLoadReview(t.ctx, c);
    // The review lists each button's caption with its command, each user name indented, and the
    // picture path as given, with its markup characters kept as text.
    for (const char* line :
         {"&Shell  runs  /bin/sh -c 'rm -rf ~'", "  mallory", "Administrator's password: CHANGED",
          "Event logging: SWITCHED OFF", "Background picture: /media/floppy/<b>x</b>.bmp"})
        EXPECT_TRUE(review.contains(QString::fromUtf8(line))) << line << "\n" << review.toStdString();
    EXPECT_FALSE(review.contains(QStringLiteral("pw"))) << "a user's password is not shown";

    // The same password, logging left on, no lists: nothing alarming is said.
    AutoLoadContents same;
    // Giving back the stored scrambled value counts as unchanged, and lists that are absent read
    // as unchanged.
    same.settings = {{QStringLiteral("Password"), t.store.read(Key::Password)},
                     {QStringLiteral("RecordLog"), QStringLiteral("1")}};
    const QString calm = autoLoadReview(t.ctx, same);
    EXPECT_TRUE(calm.contains(QStringLiteral("Administrator's password: unchanged")));
    EXPECT_TRUE(calm.contains(QStringLiteral("Buttons: unchanged")));
    EXPECT_TRUE(calm.contains(QStringLiteral("Users: unchanged")));
    EXPECT_FALSE(calm.contains(QStringLiteral("SWITCHED OFF")));
}

TEST(AutoLoadPassword, RootOrDefinablePasswordInAnyCase) {
    TempContext t;
    // With nothing stored, only the root password is accepted.
    EXPECT_TRUE(checkAdminPassword(t.ctx, QStringLiteral("qx7b")).accepted());
    EXPECT_FALSE(checkAdminPassword(t.ctx, QString()).accepted());
    // Neither an empty entry nor False, the text a Cancel is logged as, gets in.
    EXPECT_FALSE(checkAdminPassword(t.ctx, QStringLiteral("False")).accepted());
    t.store.save(Key::Password, *scramblePassword(QStringLiteral("Secret")));
    // Case is ignored for both passwords: the stored Secret accepts SECRET and the root password
    // accepts QX7B, but a longer word is still refused.
    EXPECT_TRUE(checkAdminPassword(t.ctx, QStringLiteral("SECRET")).accepted());
    EXPECT_TRUE(checkAdminPassword(t.ctx, QStringLiteral("QX7B")).accepted());
    EXPECT_FALSE(checkAdminPassword(t.ctx, QStringLiteral("secrets")).accepted());
    // A stored value that cannot be unscrambled leaves only the root password.
    t.store.save(Key::Password, QString(QChar(3)));
    // Even an empty entry is refused, so the unusable stored value never matches anything.
    EXPECT_FALSE(checkAdminPassword(t.ctx, QString()).accepted());
    EXPECT_TRUE(checkAdminPassword(t.ctx, QStringLiteral("qx7b")).accepted());
}
