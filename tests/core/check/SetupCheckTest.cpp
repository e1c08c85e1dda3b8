// The set-up check on machines built in a temporary folder: a well set-up one passes every check, and each
// fault a deployment can have is reported under its id, at its level.

#include "check/SetupCheck.h"
#include "check/CheckReport.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <ostream>

#include <sys/stat.h>
#include <unistd.h>

using namespace wh;

namespace {

// Uid, primary gid and only group of the made-up kioskprog account; accountByUid does not resolve
// it.
constexpr unsigned kProgramUid = 4242;
// A uid neither lookup resolves; faults put it on a process or a file, and the expected messages
// quote the number.
constexpr unsigned kStrangerUid = 4343;

// Answers with fixed values: display :7, no compositor until a test sets compositorOwner, and XKB
// options without grab:break_actions until a test replaces them.
class FakeDisplay : public DisplayProbe {
  public:
    std::optional<QString> compositorOwner;
    QString options = QStringLiteral("ctrl:nocaps");
    QString displayName() const override { return QStringLiteral(":7"); }
    std::optional<QString> compositor() const override { return compositorOwner; }
    QString xkbOptions() const override { return options; }
};

// A kiosk set up as the README says, inside a temporary folder: the data folder, the configuration file, the
// X server's files, /etc/default/keyboard and a /proc with a guard and its shell. The kiosk account is the
// one running the test; ProgramUser is a made-up account of its own.
struct Machine {
    // Every path of the machine lives under this folder, which is removed with the Machine.
    QTemporaryDir root;
    FakeDisplay display;
    // Handed to runSetupCheck; the constructor points each folder into root and wires both account
    // lookups.
    CheckEnvironment env;
    Account kiosk;
    // Empty means no such account: accountByName then answers nullopt, as the programUserUnknown
    // fault needs.
    std::optional<Account> programUser;

    Machine() {
        kiosk = {QStringLiteral("kiosk"),
                 static_cast<unsigned>(::getuid()),
                 static_cast<unsigned>(::getgid()),
                 {static_cast<unsigned>(::getgid())},
                 path(QStringLiteral("home/kiosk"))};
        // kioskprog has no home, and its only group is its own gid, so it reaches none of the
        // kiosk's 0700 and 0600 files until a fault adds kiosk.gid.
        programUser = Account{QStringLiteral("kioskprog"), kProgramUid, kProgramUid, {kProgramUid}, {}};
        // Ends in a slash: faults append file names straight to it.
        env.dataFolder = path(QStringLiteral("data/"));
        env.configFile = path(QStringLiteral("etc/wardenhouse/wardenhouse.conf"));
        env.rootFolder = root.path();
        env.procFolder = path(QStringLiteral("proc"));
        // The administrator is the running account, which owns every file the test writes.
        env.administratorUid = kiosk.uid;
        env.display = &display;
        // Captures this, so a fault that edits or resets programUser after construction changes
        // what the check sees; only kioskprog resolves.
        env.accountByName = [this](const QString& name) -> std::optional<Account> {
            if (programUser && name == programUser->name)
                return programUser;
            return std::nullopt;
        };
        // Only the running account's uid resolves to a name.
        env.accountByUid = [this](unsigned uid) -> std::optional<Account> {
            if (uid == kiosk.uid)
                return kiosk;
            return std::nullopt;
        };

        // Folder 0700 and files 0600; any group or other bit fails data.modes, as the
        // dataFolderOpen and dataFileOpen faults show.
        folder(QStringLiteral("data"), 0700);
        for (const char* name : {"butticon.lst", "users.lst", "usage.log"})
            write(QStringLiteral("data/") + QLatin1String(name), "", 0600);
        // The settings store under the kiosk's home, with the same modes; 0644 on the ini fails
        // data.modes.
        folder(QStringLiteral("home/kiosk/.config/Wardenhouse"), 0700);
        write(QStringLiteral("home/kiosk/.config/Wardenhouse/Wardenhouse.ini"), "[Settings]\n", 0600);
        folder(QStringLiteral("etc/wardenhouse"), 0755);
        // A hashed RootPassword, a ProgramUser that resolves and a nonzero AdminTimeout let the
        // password, program-user and timeout checks pass; written 0640.
        writeConfig(
            "[Wardenhouse]\n"
            "RootPassword=$6$wardenho$E9pNnmdN.wYDj5gIYe6YvnwdqQIgjTOYULngBcrq5kT4q6AguhefhvCaMnGtUkE8ep6Kn"
            "NsiHT.9lNj6DkkU00\n"
            "ProgramUser=kioskprog\n"
            "AdminTimeout=10\n");
        // Both ServerFlags options set to true; since this machine passes, a trailing # comment
        // after a value still counts as set.
        write(QStringLiteral("etc/X11/xorg.conf.d/10-wardenhouse.conf"),
              "Section \"ServerFlags\"\n"
              "    Option \"DontVTSwitch\" \"true\"  # no consoles\n"
              "    Option \"DontZap\" \"true\"\n"
              "EndSection\n");
        // Same options as the fake display reports, without grab:break_actions.
        write(QStringLiteral("etc/default/keyboard"), "XKBLAYOUT=\"us\"\nXKBOPTIONS=\"ctrl:nocaps\"\n");
        // Guard pid 100 under init, shell pid 101 under the guard, both with --data-dir pointing
        // here and running as this account; the guard's -500 passes guard.oom, while 0 warns and
        // 200 fails.
        process(100, 1, "/usr/bin/wardenhouse-guard", true);
        process(101, 100, "/usr/bin/wardenhouse", true);
        write(QStringLiteral("proc/100/oom_score_adj"), "-500\n");
    }

    QString path(const QString& relative) const { return root.filePath(relative); }
    // chmod sets the mode of the last folder only; parents made by mkpath keep the umask's mode.
    void folder(const QString& relative, unsigned mode) const {
        QDir().mkpath(path(relative));
        ::chmod(QFile::encodeName(path(relative)).constData(), mode);
    }
    // Creates parent folders, truncates and writes, then sets the mode even if the open failed.
    // Writing a path again replaces the file, which is how faults rewrite proc entries.
    void write(const QString& relative, const QByteArray& bytes, unsigned mode = 0644) const {
        QDir().mkpath(QFileInfo(path(relative)).absolutePath());
        QFile f(path(relative));
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(path(relative)).constData(), mode);
    }
    // Writes to env.configFile, not a path under root, so it follows a fault that moved the file.
    void writeConfig(const QByteArray& bytes, unsigned mode = 0640) const {
        QFile f(env.configFile);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            f.write(bytes);
        f.close();
        ::chmod(QFile::encodeName(env.configFile).constData(), mode);
    }
    void chmod(const QString& relative, unsigned mode) const {
        ::chmod(QFile::encodeName(path(relative)).constData(), mode);
    }
    // A process of the session: its command line, parent and account.
    void process(int pid, int parent, const char* program, bool withDataDir,
                 unsigned uid = ::getuid()) const {
        // NUL-separated as in /proc: the program, then optionally --data-dir and the data folder,
        // each followed by a NUL.
        QByteArray cmdline = QByteArray(program) + '\0';
        if (withDataDir)
            cmdline += QByteArray("--data-dir") + '\0' + QFile::encodeName(env.dataFolder) + '\0';
        // Writing a pid again replaces both files, which is how faults change the shell's parent
        // or account.
        const QString dir = QStringLiteral("proc/%1/").arg(pid);
        write(dir + QStringLiteral("cmdline"), cmdline);
        // Four equal Uid fields, as /proc lists real, effective, saved and file-system uids.
        write(dir + QStringLiteral("status"),
              QStringLiteral("Name:\twardenhouse\nPPid:\t%1\nUid:\t%2\t%2\t%2\t%2\n")
                  .arg(parent)
                  .arg(uid)
                  .toUtf8());
    }

    // Reruns every check and returns the one with this id; an unknown id is recorded as a test
    // failure and a default result returned, so the caller's expectations still run.
    CheckResult result(const QString& id) const {
        for (const CheckResult& r : runSetupCheck(env)) {
            if (r.id == id)
                return r;
        }
        ADD_FAILURE() << "no check " << id.toStdString();
        return {};
    }
};

// The whole report, printed next to a failed expectation.
std::string describe(const std::vector<CheckResult>& results) {
    return checkReportText(results).toStdString();
}

TEST(SetupCheck, aMachineSetUpAsTheReadmeSaysPassesEveryCheck) {
    Machine m;
    const std::vector<CheckResult> results = runSetupCheck(m.env);
    ASSERT_EQ(results.size(), 14U);
    for (const CheckResult& r : results) {
        EXPECT_EQ(r.level, CheckLevel::Pass) << describe(results);
        EXPECT_TRUE(r.fix.isEmpty()) << r.id.toStdString();
    }
    EXPECT_EQ(checkExitCode(results), 0);
}

// craft breaks a fresh Machine, and the check under id must then report level with named in its
// message.
struct Fault {
    const char* name;
    std::function<void(Machine&)> craft;
    const char* id;
    CheckLevel level;
    const char* named; // a text the message must hold
};

// The test's name, not its bytes, in ctest's list.
void PrintTo(const Fault& fault, std::ostream* os) {
    *os << fault.name;
}

class SetupCheckFault : public ::testing::TestWithParam<Fault> {};

// Every fault must carry fix text; only Fail faults are also checked to make the exit code 1.
TEST_P(SetupCheckFault, isReportedUnderItsIdWithAFix) {
    const Fault& fault = GetParam();
    Machine m;
    fault.craft(m);
    // result() runs the whole check again after craft has changed the machine.
    const CheckResult r = m.result(QLatin1String(fault.id));
    EXPECT_EQ(r.level, fault.level) << r.message.toStdString();
    EXPECT_TRUE(r.message.contains(QString::fromUtf8(fault.named))) << r.message.toStdString();
    EXPECT_FALSE(r.fix.isEmpty());
    if (fault.level == CheckLevel::Fail) {
        EXPECT_EQ(checkExitCode(runSetupCheck(m.env)), 1);
    }
}

// The Machine's own hashed password line, for faults that rewrite the config but keep the hash.
const QByteArray kHash =
    "RootPassword=$6$wardenho$E9pNnmdN.wYDj5gIYe6YvnwdqQIgjTOYULngBcrq5kT4q6AguhefhvCaMnGtUkE8e"
    "p6KnNsiHT.9lNj6DkkU00\n";

// The last argument makes each Fault's name its test name.
INSTANTIATE_TEST_SUITE_P(
    Faults, SetupCheckFault,
    ::testing::Values(
        Fault{"unknownKey",
              [](Machine& m) { m.writeConfig("[Wardenhouse]\n" + kHash + "ProgramUser=kioskprog\nRootPasword=x\n"
                                             "AdminTimeout=10\n"); },
              "config.keys", CheckLevel::Fail, "key RootPasword"},
        Fault{"unknownSection",
              [](Machine& m) { m.writeConfig(kHash + "ProgramUser=kioskprog\nAdminTimeout=10\n[Wardenhous]\nDriveA=/x\n"); },
              "config.keys", CheckLevel::Fail, "section [Wardenhous]"},
        Fault{"noConfigFile", [](Machine& m) { QFile::remove(m.env.configFile); }, "config.keys", CheckLevel::Warn,
              "does not exist"},
        Fault{"configInsideTheDataFolder",
              [](Machine& m) {
                  // Same content as the good config; only its place inside the data folder fails
                  // config.access.
                  QFile::copy(m.env.configFile, m.env.dataFolder + QStringLiteral("wardenhouse.conf"));
                  m.env.configFile = m.env.dataFolder + QStringLiteral("wardenhouse.conf");
              },
              "config.access", CheckLevel::Fail, "inside the data folder"},
        Fault{"configWritableByOthers", [](Machine& m) { m.chmod(QStringLiteral("etc/wardenhouse/wardenhouse.conf"), 0662); },
              "config.access", CheckLevel::Fail, "0662"},
        Fault{"configFolderWritableByOthers", [](Machine& m) { m.chmod(QStringLiteral("etc/wardenhouse"), 0777); },
              "config.access", CheckLevel::Fail, "0777"},
        Fault{"defaultPassword", [](Machine& m) { m.writeConfig("ProgramUser=kioskprog\nAdminTimeout=10\n"); },
              "password.default", CheckLevel::Fail, "default"},
        Fault{"defaultPasswordTyped",
              [](Machine& m) { m.writeConfig("RootPassword=qx7b\nProgramUser=kioskprog\nAdminTimeout=10\n"); },
              "password.default", CheckLevel::Fail, "default"},
        Fault{"plainPasswordReadableByAll",
              [](Machine& m) { m.writeConfig("RootPassword=SECRET\nProgramUser=kioskprog\nAdminTimeout=10\n", 0644); },
              "password.plain", CheckLevel::Fail, "every account"},
        Fault{"plainPasswordReadByProgramsOfTheKiosk",
              [](Machine& m) { m.writeConfig("RootPassword=SECRET\nAdminTimeout=10\n"); }, "password.plain",
              CheckLevel::Fail, "ProgramUser is not set"},
        Fault{"plainPasswordReadableByProgramUser",
              [](Machine& m) {
                  m.writeConfig("RootPassword=SECRET\nProgramUser=kioskprog\nAdminTimeout=10\n");
                  // Puts kioskprog in the kiosk's group; the message must then name it as a reader
                  // of the plain password.
                  m.programUser->groups.push_back(m.kiosk.gid);
              },
              "password.plain", CheckLevel::Fail, "ProgramUser kioskprog"},
        Fault{"plainPasswordReadOnlyByTheKiosk",
              [](Machine& m) { m.writeConfig("RootPassword=SECRET\nProgramUser=kioskprog\nAdminTimeout=10\n"); },
              "password.plain", CheckLevel::Warn, "plain text"},
        Fault{"adminModeNeverTimesOut", [](Machine& m) { m.writeConfig(kHash + "ProgramUser=kioskprog\n"); },
              "admin.timeout", CheckLevel::Warn, "AdminTimeout is 0"},
        Fault{"adminTimeoutNotMinutes",
              [](Machine& m) { m.writeConfig(kHash + "ProgramUser=kioskprog\nAdminTimeout=ten\n"); },
              "admin.timeout", CheckLevel::Warn, "\"ten\""},
        Fault{"noDataFolder", [](Machine& m) { QDir(m.path(QStringLiteral("data"))).removeRecursively(); },
              "data.owner", CheckLevel::Fail, "does not exist"},
        Fault{"sessionOfAnotherAccount",
              [](Machine& m) { m.process(101, 100, "/usr/bin/wardenhouse", true, kStrangerUid); }, "data.owner",
              CheckLevel::Fail, "the session runs as uid 4343"},
        Fault{"dataFolderOpen", [](Machine& m) { m.chmod(QStringLiteral("data"), 0755); }, "data.modes",
              CheckLevel::Fail, "0755"},
        Fault{"dataFileOpen", [](Machine& m) { m.chmod(QStringLiteral("data/usage.log"), 0640); }, "data.modes",
              CheckLevel::Fail, "usage.log is 0640"},
        Fault{"settingsStoreOpen",
              [](Machine& m) { m.chmod(QStringLiteral("home/kiosk/.config/Wardenhouse/Wardenhouse.ini"), 0644); },
              "data.modes", CheckLevel::Fail, "Wardenhouse.ini is 0644"},
        Fault{"noProgramUser", [](Machine& m) { m.writeConfig(kHash + "AdminTimeout=10\n"); },
              "programuser.isolated", CheckLevel::Warn, "not set"},
        Fault{"programUserUnknown", [](Machine& m) { m.programUser.reset(); }, "programuser.isolated",
              CheckLevel::Fail, "not an account"},
        Fault{"programUserIsTheKiosk", [](Machine& m) { m.programUser->uid = m.kiosk.uid; },
              "programuser.isolated", CheckLevel::Fail, "owns the data folder"},
        Fault{"programUserInTheFolderGroup",
              [](Machine& m) {
                  // Group membership plus 0750 on the data folder lets kioskprog list and enter
                  // it.
                  m.programUser->groups.push_back(m.kiosk.gid);
                  m.chmod(QStringLiteral("data"), 0750);
              },
              "programuser.isolated", CheckLevel::Fail, "list/enter"},
        Fault{"programUserReadsAFile",
              [](Machine& m) { m.chmod(QStringLiteral("data/users.lst"), 0604); }, "programuser.isolated",
              CheckLevel::Fail, "read users.lst"},
        Fault{"shellWithoutGuard", [](Machine& m) { m.process(101, 1, "/usr/bin/wardenhouse", true); },
              "session.guard", CheckLevel::Fail, "without wardenhouse-guard"},
        Fault{"shellWithoutDataDirWithoutGuard",
              [](Machine& m) { m.process(102, 1, "wardenhouse", false); }, "session.guard", CheckLevel::Fail,
              "pid 102"},
        Fault{"noSession", [](Machine& m) { QDir(m.path(QStringLiteral("proc"))).removeRecursively(); },
              "session.guard", CheckLevel::Warn, "no Wardenhouse session"},
        Fault{"guardFirstForTheOomKiller", [](Machine& m) { m.write(QStringLiteral("proc/100/oom_score_adj"), "200\n"); },
              "guard.oom", CheckLevel::Fail, "oom_score_adj 200"},
        Fault{"guardAsAnyProgram", [](Machine& m) { m.write(QStringLiteral("proc/100/oom_score_adj"), "0\n"); },
              "guard.oom", CheckLevel::Warn, "oom_score_adj 0"},
        Fault{"noServerFlags", [](Machine& m) { QFile::remove(m.path(QStringLiteral("etc/X11/xorg.conf.d/10-wardenhouse.conf"))); },
              "xorg.dontvtswitch", CheckLevel::Fail, "no X server configuration file sets DontVTSwitch"},
        Fault{"vtSwitchOverriddenLater",
              [](Machine& m) {
                  // The expected message quotes "off", so this underscore, lower-case spelling is
                  // read as DontVTSwitch and overrides the true in conf.d.
                  m.write(QStringLiteral("etc/X11/xorg.conf"),
                          "Section \"ServerFlags\"\n  Option \"dont_vt_switch\" \"off\"\nEndSection\n");
              },
              "xorg.dontvtswitch", CheckLevel::Fail, "to \"off\""},
        Fault{"zapInACommentOnly",
              [](Machine& m) {
                  // DontZap appears only on a # line, which does not count as setting it.
                  m.write(QStringLiteral("etc/X11/xorg.conf.d/10-wardenhouse.conf"),
                          "Section \"ServerFlags\"\n  Option \"DontVTSwitch\"\n# Option \"DontZap\" \"true\"\n"
                          "EndSection\n");
              },
              "xorg.dontzap", CheckLevel::Fail, "DontZap"},
        Fault{"breakActionsInXorgConfig",
              [](Machine& m) {
                  // Break actions in an input class under usr/share; the message must name that
                  // file.
                  m.write(QStringLiteral("usr/share/X11/xorg.conf.d/00-keyboard.conf"),
                          "Section \"InputClass\"\n  Identifier \"kbd\"\n"
                          "  Option \"XkbOptions\" \"ctrl:nocaps,grab:break_actions\"\nEndSection\n");
              },
              "xkb.break_actions", CheckLevel::Fail, "00-keyboard.conf"},
        Fault{"breakActionsInKeyboardDefaults",
              [](Machine& m) {
                  // Single quotes around the value are read as well.
                  m.write(QStringLiteral("etc/default/keyboard"), "XKBOPTIONS='grab:break_actions'\n");
              },
              "xkb.break_actions", CheckLevel::Fail, "XKBOPTIONS"},
        Fault{"breakActionsOnTheServer",
              [](Machine& m) { m.display.options = QStringLiteral("grab:break_actions,ctrl:nocaps"); },
              "xkb.break_actions", CheckLevel::Fail, "X server :7"},
        Fault{"compositorRuns",
              [](Machine& m) { m.display.compositorOwner = QStringLiteral("picom, window 0x1200003"); },
              "display.compositor", CheckLevel::Fail, "picom"},
        Fault{"noDisplay", [](Machine& m) { m.env.display = nullptr; }, "display.compositor", CheckLevel::Warn,
              "cannot be checked: no display"}),
    [](const ::testing::TestParamInfo<Fault>& info) { return std::string(info.param.name); });

// Giving a file to another uid needs root; the message lists each foreign file with its uid.
TEST(SetupCheck, filesOfAnotherAccountInTheDataFolderFail) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to give a file away";
    Machine m;
    // A gid of -1 leaves the file's group unchanged.
    ASSERT_EQ(::chown(QFile::encodeName(m.path(QStringLiteral("data/users.lst"))).constData(), kStrangerUid,
                      static_cast<gid_t>(-1)),
              0);
    const CheckResult r = m.result(QStringLiteral("data.owner"));
    EXPECT_EQ(r.level, CheckLevel::Fail);
    EXPECT_TRUE(r.message.contains(QStringLiteral("users.lst (uid 4343)"))) << r.message.toStdString();
}

// Without a display only display.compositor drops to Warn; the file-based checks still fail and
// all fourteen results come back.
TEST(SetupCheck, withoutADisplayEveryFileCheckStillRuns) {
    Machine m;
    m.env.display = nullptr;
    m.chmod(QStringLiteral("data"), 0755);
    m.write(QStringLiteral("etc/default/keyboard"), "XKBOPTIONS=\"grab:break_actions\"\n");
    const std::vector<CheckResult> results = runSetupCheck(m.env);
    ASSERT_EQ(results.size(), 14U);
    EXPECT_EQ(m.result(QStringLiteral("data.modes")).level, CheckLevel::Fail);
    EXPECT_EQ(m.result(QStringLiteral("xkb.break_actions")).level, CheckLevel::Fail);
    EXPECT_EQ(m.result(QStringLiteral("display.compositor")).level, CheckLevel::Warn);
}

TEST(SetupCheck, aShellOfAnotherDataFolderIsNotThisSession) {
    Machine m;
    // Another kiosk's shell, unguarded, on the same machine; this folder's session stays guarded.
    m.write(QStringLiteral("proc/300/cmdline"), QByteArray("wardenhouse\0--data-dir\0/srv/other\0", 34));
    // Root-owned and under init, yet not reported, since its --data-dir names another folder.
    m.write(QStringLiteral("proc/300/status"), "PPid:\t1\nUid:\t0\t0\t0\t0\n");
    // The check itself, and an export run by a fleet tool, are no sessions either.
    m.write(QStringLiteral("proc/301/cmdline"), QByteArray("wardenhouse\0--check\0", 20));
    m.write(QStringLiteral("proc/301/status"), "PPid:\t1\nUid:\t0\t0\t0\t0\n");
    const CheckResult r = m.result(QStringLiteral("session.guard"));
    EXPECT_EQ(r.level, CheckLevel::Pass) << r.message.toStdString();
    // The message names the guarded shell it found.
    EXPECT_TRUE(r.message.contains(QStringLiteral("pid 101"))) << r.message.toStdString();
}

} // namespace
