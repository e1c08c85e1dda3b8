// The program launcher: the grabs lent for exactly as long as a program runs, and real programs started in
// their own folder and their own process group.

#include "../admin/GuiTest.h"

#include "config/DeployConfig.h"
#include "lock/ProgramLauncher.h"
#include "platform/fake/FakePlatform.h"
#include "platform/x11/X11Platform.h"

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <pwd.h>
#include <unistd.h>

using namespace wh;

namespace {
// Writes a shell script that its owner (and, with `others`, everyone) may run.
bool writeScript(const QString& fileName, const QByteArray& body, bool others = false) {
    QFile f(fileName);
    if (!f.open(QIODevice::WriteOnly) || f.write(body) != body.size())
        return false;
    f.close();
    QFileDevice::Permissions p = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (others)
        p |= QFileDevice::ReadOther | QFileDevice::ExeOther;
    return f.setPermissions(p);
}

// The parent process id /proc gives for the process (0 once it is gone).
pid_t parentOf(pid_t pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray line = stat.readAll();
    // "PID (NAME) STATE PPID ...": the name may hold blanks, so the fields are counted from its end.
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    return fields.size() > 1 ? static_cast<pid_t>(fields[1].toLongLong()) : 0;
}
} // namespace

class ProgramLauncherTest : public QObject {
    Q_OBJECT

  private slots:
    void grabsLentWhileTheProgramRuns() {
        FakePlatform platform;
        platform.locked = platform.grabbed = true;
        platform.holdPrograms = true;
        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);

        QVERIFY(launcher.start(QStringLiteral("/bin/tool -x"), QStringLiteral("/opt")));
        QVERIFY(launcher.isRunning());
        QVERIFY(!platform.grabbed);
        QCOMPARE(finished.size(), 0);
        // A second program waits for no one: it is refused while the first runs.
        QTest::ignoreMessage(QtWarningMsg, "not started while another program runs: /bin/other");
        QVERIFY(!launcher.start(QStringLiteral("/bin/other"), QString()));
        QCOMPARE(platform.programs, QStringList{QStringLiteral("/bin/tool -x")});
        QCOMPARE(platform.workingFolders, QStringList{QStringLiteral("/opt")});

        platform.finishPrograms();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), true);
        QVERIFY(platform.grabbed);
        QVERIFY(!launcher.isRunning());

        // A program that cannot start: the grabs go and come back at once, finished(false) at once.
        platform.programStarts = false;
        QVERIFY(!launcher.start(QStringLiteral("/bin/missing"), QString()));
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toBool(), false);
        QVERIFY(platform.grabbed);
        QCOMPARE(platform.suspendCount, 2);
        QCOMPARE(platform.resumeCount, 2);
    }

    // A real program: the working folder is handed to the process and the program leads a process group of
    // its own, so ending that group never reaches the shell.
    void realProgramFolderAndProcessGroup() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/work folder");
        QVERIFY(QDir().mkpath(folder));
        const QString script = dir.path() + QStringLiteral("/report.sh");
        QVERIFY(writeScript(script, "#!/bin/sh\n{ pwd; ps -o pgid= $$; echo $$; echo $PPID; } > \"$1\"\n"));
        const QString out = dir.path() + QStringLiteral("/out.txt");

        X11Platform platform(DeployConfig{}, dir.path() + QLatin1Char('/'));
        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);
        const QString before = QDir::currentPath();
        QVERIFY(launcher.start(script + QLatin1Char(' ') + out, folder));
        QCOMPARE(QDir::currentPath(), before); // the shell's own folder stays as it is
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.first().first().toBool(), true);

        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        const QStringList lines = QString::fromLocal8Bit(report.readAll()).split(QLatin1Char('\n'));
        QVERIFY(lines.size() >= 4);
        QCOMPARE(lines[0], folder);
        const qint64 group = lines[1].trimmed().toLongLong();
        QCOMPARE(group, lines[2].trimmed().toLongLong()); // it leads its own group
        QVERIFY(group != static_cast<qint64>(::getpgrp()));
        QCOMPARE(lines[3].trimmed().toLongLong(), static_cast<qint64>(::getpid()));
    }

    // A bare name runs the data folder's program of that name, whatever folder it runs in.
    void bareNameFromTheDataFolder() {
        QTemporaryDir dir;
        const QString folder = dir.path() + QStringLiteral("/elsewhere");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(writeScript(dir.path() + QStringLiteral("/kiosk-report"),
                            "#!/bin/sh\necho data folder > \"$1\"\n"));
        const QString out = dir.path() + QStringLiteral("/out.txt");

        X11Platform platform(DeployConfig{}, dir.path() + QLatin1Char('/'));
        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);
        QVERIFY(launcher.start(QStringLiteral("kiosk-report ") + out, folder));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.first().first().toBool(), true);
        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(report.readAll(), QByteArray("data folder\n"));
    }

    // What comes back to the shell (a child subreaper) is reaped when it ends, no zombie stays: a daemon a
    // program left, once the program has ended, and a command started apart from the shell, with no program
    // running and still running itself when the shell first looked.
    void orphansAreReaped() {
        QTemporaryDir dir;
        const QString daemon = dir.path() + QStringLiteral("/daemon.sh");
        QVERIFY(writeScript(daemon, "#!/bin/sh\n( ( exec setsid sleep 4732 ) & echo $! > \"$1\" )\n"));
        const QString slow = dir.path() + QStringLiteral("/slow.sh");
        QVERIFY(writeScript(slow, "#!/bin/sh\necho $$ > \"$1.tmp\"\nmv \"$1.tmp\" \"$1\"\nsleep 1.5\n"));
        const QString daemonPid = dir.path() + QStringLiteral("/daemon.pid");
        const QString slowPid = dir.path() + QStringLiteral("/slow.pid");
        const auto pidIn = [](const QString& fileName) {
            QFile f(fileName);
            return f.open(QIODevice::ReadOnly) ? static_cast<pid_t>(f.readAll().trimmed().toLongLong()) : 0;
        };
        // An ended child that nobody reaps keeps its /proc entry.
        const auto gone = [](pid_t pid) { return !QFile::exists(QStringLiteral("/proc/%1").arg(pid)); };
        DeployConfig conf;
        conf.RestartCommand = slow + QLatin1Char(' ') + slowPid;
        X11Platform platform(conf, dir.path() + QLatin1Char('/'));

        platform.exitWindows(PowerAction::Restart);
        QTRY_VERIFY_WITH_TIMEOUT(pidIn(slowPid) > 0, 5000);
        const pid_t slowOne = pidIn(slowPid);
        QCOMPARE(parentOf(slowOne), ::getpid());
        QTRY_VERIFY_WITH_TIMEOUT(gone(slowOne), 6000);

        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);
        QVERIFY(launcher.start(daemon + QLatin1Char(' ') + daemonPid, dir.path()));
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        const pid_t daemonOne = pidIn(daemonPid);
        QVERIFY(daemonOne > 0);
        QTRY_VERIFY_WITH_TIMEOUT(gone(daemonOne), 3000);
    }

    void realProgramThatCannotStartIsLogged() {
        QTemporaryDir dir;
        X11Platform platform(DeployConfig{}, dir.path() + QLatin1Char('/'));
        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral("could not start .*no-such-program")));
        QVERIFY(!launcher.start(dir.path() + QStringLiteral("/no-such-program"), dir.path()));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
    }

    // A ProgramUser the system does not know: nothing starts (rather than running as the shell's own
    // account), said once at start-up and again for each program refused.
    void unknownProgramUserStartsNothing() {
        QTemporaryDir dir;
        const QString script = dir.path() + QStringLiteral("/ran.sh");
        QVERIFY(writeScript(script, "#!/bin/sh\ntouch \"$0.out\"\n"));
        DeployConfig conf;
        conf.ProgramUser = QStringLiteral("wh-no-such-account");
        QTest::ignoreMessage(QtWarningMsg,
                             "ProgramUser wh-no-such-account is not an account of this system - "
                             "no program will start");
        X11Platform platform(conf, dir.path() + QLatin1Char('/'));
        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral(
                                               "could not start .*ran.sh - ProgramUser wh-no-such-account")));
        QVERIFY(!launcher.start(script, dir.path()));
        QCOMPARE(finished.size(), 1);
        QCOMPARE(finished.first().first().toBool(), false);
        QVERIFY(!launcher.isRunning());
        QTest::qWait(200);
        QVERIFY(!QFile::exists(script + QStringLiteral(".out")));
    }

    // Run as root, a program runs as ProgramUser ("nobody" here): that account's id and home, none of the
    // shell's own variables, and what it leaves running is still ended with it.
    void programRunsAsProgramUser() {
        if (::geteuid() != 0)
            QSKIP("needs root: only root can start programs as another account without sudo");
        const passwd* nobody = ::getpwnam("nobody");
        if (!nobody)
            QSKIP("this system has no account named nobody");
        const QString home = QString::fromLocal8Bit(nobody->pw_dir);
        // A folder the program's account can enter and write in.
        QTemporaryDir dir;
        QVERIFY(QFile::setPermissions(dir.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::WriteOther | QFileDevice::ExeOther));
        const QString script = dir.path() + QStringLiteral("/who.sh");
        QVERIFY(writeScript(script,
                            "#!/bin/sh\nsleep 4731 &\necho $! > \"$1.child\"\n"
                            "{ id -un; echo \"$HOME\"; env | grep -c '^WARDENHOUSE_'; } > \"$1\"\n",
                            true));
        const QString out = dir.path() + QStringLiteral("/out.txt");

        qputenv("WARDENHOUSE_HOME", dir.path().toLocal8Bit());
        DeployConfig conf;
        conf.ProgramUser = QStringLiteral("nobody");
        X11Platform platform(conf, dir.path() + QLatin1Char('/'));
        ProgramLauncher launcher(&platform);
        QSignalSpy finished(&launcher, &ProgramLauncher::finished);
        QVERIFY(launcher.start(script + QLatin1Char(' ') + out, dir.path()));
        qunsetenv("WARDENHOUSE_HOME");
        QTRY_COMPARE_WITH_TIMEOUT(finished.size(), 1, 10000);
        QCOMPARE(finished.first().first().toBool(), true);

        // A program that is not there fails to start as it does without runuser.
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression(QStringLiteral(
                                 "could not start .*/missing - .*missing is not an executable file")));
        QVERIFY(!launcher.start(dir.path() + QStringLiteral("/missing"), dir.path()));
        QCOMPARE(finished.size(), 2);
        QCOMPARE(finished.last().first().toBool(), false);

        QFile report(out);
        QVERIFY(report.open(QIODevice::ReadOnly));
        QCOMPARE(QString::fromLocal8Bit(report.readAll()), QStringLiteral("nobody\n%1\n0\n").arg(home));
        // The background child, an account's process the shell did not start itself, is gone too.
        QFile child(out + QStringLiteral(".child"));
        QVERIFY(child.open(QIODevice::ReadOnly));
        const pid_t pid = static_cast<pid_t>(child.readAll().trimmed().toLongLong());
        QVERIFY(pid > 0);
        QVERIFY(::kill(pid, 0) != 0 && errno == ESRCH);
    }
};

WH_REGISTER_TEST(ProgramLauncherTest)
#include "ProgramLauncherTest.moc"
