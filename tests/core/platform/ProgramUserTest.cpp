// Programs run as the deployment's ProgramUser: the call through runuser or sudo, the account checked first,
// and the environment cut down to what a program needs.

#include "platform/ProgramUser.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>

using namespace wh;

namespace {

// A PATH holding stand-ins for runuser and sudo, so that the calls are built the same on every machine.
class ProgramUser : public ::testing::Test {
  protected:
    // The tools created here are the ones the calls must name, since PATH holds only this folder.
    QTemporaryDir bin;
    QByteArray oldPath = qgetenv("PATH");

    void SetUp() override {
        for (const char* tool : {"runuser", "sudo"}) {
            QFile f(bin.filePath(QLatin1String(tool)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("#!/bin/sh\n");
            f.close();
            // Owner read and execute make the files count as runnable when looked up on PATH; the
            // result is not checked.
            f.setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner);
        }
        qputenv("PATH", bin.path().toLocal8Bit());
    }
    void TearDown() override { qputenv("PATH", oldPath); }
};

TEST_F(ProgramUser, RunsThroughRunuserAsRootAndSudoOtherwise) {
    // The environment passed in must come back unchanged in the call.
    QProcessEnvironment env;
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":3"));
    // An argument containing a blank stays a single list element, because the arguments are never
    // joined into a shell line.
    const QStringList arguments{QStringLiteral("a b"), QStringLiteral("-x")};
    struct Case {
        bool asRoot;
        QString tool;
        QStringList arguments;
    };
    const Case cases[] = {
        {true,
         QStringLiteral("runuser"),
         {QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("--"),
          QStringLiteral("/opt/My Games/run"), QStringLiteral("a b"), QStringLiteral("-x")}},
        // -n: sudo never stops to ask a password nobody is there to type.
        {false,
         QStringLiteral("sudo"),
         {QStringLiteral("-n"), QStringLiteral("-u"), QStringLiteral("root"), QStringLiteral("--"),
          QStringLiteral("/opt/My Games/run"), QStringLiteral("a b"), QStringLiteral("-x")}},
    };
    // asRoot chooses the tool: runuser when true, sudo otherwise. In both cases "--" ends the
    // tool's own options, so "-x" reaches the program.
    for (const Case& c : cases) {
        QString reason;
        const auto call = callAsProgramUser(QStringLiteral("root"), QStringLiteral("/opt/My Games/run"),
                                            arguments, env, c.asRoot, &reason);
        // On failure, the reason filled in by the call is printed.
        ASSERT_TRUE(call.has_value()) << reason.toStdString();
        EXPECT_EQ(call->program, bin.filePath(c.tool));
        EXPECT_EQ(call->arguments, c.arguments);
        EXPECT_EQ(call->environment, env);
    }
}

TEST_F(ProgramUser, UnknownAccountOrMissingToolStartsNothing) {
    // Both tools exist here, so the refusal comes from the account check, and the reason must name
    // the account.
    for (const bool asRoot : {true, false}) {
        QString reason;
        EXPECT_FALSE(callAsProgramUser(QStringLiteral("wh-no-such-account"), QStringLiteral("/bin/true"), {},
                                       {}, asRoot, &reason));
        EXPECT_TRUE(reason.contains(QLatin1String("wh-no-such-account"))) << reason.toStdString();
    }
    // An empty name is never an account.
    EXPECT_FALSE(accountExists(QString()));
    EXPECT_TRUE(accountExists(QStringLiteral("root")));

    // Without sudo (and nowhere to find it), the program does not start as the shell's account instead.
    ASSERT_TRUE(QFile::remove(bin.filePath(QStringLiteral("sudo"))));
    // sudo may also be found outside PATH. If it is installed in any of these places, the
    // missing-tool case cannot be reached, and the test ends here passing.
    if (QFile::exists(QStringLiteral("/usr/bin/sudo")) || QFile::exists(QStringLiteral("/bin/sudo")) ||
        QFile::exists(QStringLiteral("/usr/sbin/sudo")) || QFile::exists(QStringLiteral("/sbin/sudo")))
        return;
    QString reason;
    // Without sudo the call fails with a reason rather than starting the program as the current
    // account.
    EXPECT_FALSE(
        callAsProgramUser(QStringLiteral("root"), QStringLiteral("/bin/true"), {}, {}, false, &reason));
    EXPECT_TRUE(reason.contains(QLatin1String("sudo is not installed"))) << reason.toStdString();
}

TEST_F(ProgramUser, EnvironmentKeepsTheDisplayAndLanguageOnly) {
    QProcessEnvironment shell;
    const QStringList kept{QStringLiteral("DISPLAY"),  QStringLiteral("PATH"),   QStringLiteral("LANG"),
                           QStringLiteral("LANGUAGE"), QStringLiteral("LC_ALL"), QStringLiteral("LC_TIME"),
                           QStringLiteral("TZ")};
    const QStringList dropped{QStringLiteral("HOME"),
                              QStringLiteral("WARDENHOUSE_HOME"),
                              QStringLiteral("WARDENHOUSE_GUARD_FD"),
                              QStringLiteral("WARDENHOUSE_RESTARTED_AFTER"),
                              QStringLiteral("XDG_CONFIG_HOME"),
                              QStringLiteral("XDG_RUNTIME_DIR"),
                              QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                              QStringLiteral("LD_PRELOAD"),
                              QStringLiteral("USER")};
    // Each value is its name in lower case, so the DISPLAY check below proves the value came from
    // the shell.
    for (const QString& name : kept + dropped)
        shell.insert(name, name.toLower());
    // XAUTHORITY is carried over only when passXAuthority is true.
    shell.insert(QStringLiteral("XAUTHORITY"), QStringLiteral("/home/kiosk/.Xauthority"));

    for (const bool passXAuthority : {false, true}) {
        const QProcessEnvironment env = programUserEnvironment(shell, passXAuthority);
        QStringList expected = kept;
        if (passXAuthority)
            expected << QStringLiteral("XAUTHORITY");
        // Both lists are sorted, so only the set of names is compared, not the order keys come
        // back in.
        QStringList names = env.keys();
        names.sort();
        expected.sort();
        EXPECT_EQ(names, expected) << "passXAuthority " << passXAuthority;
        EXPECT_EQ(env.value(QStringLiteral("DISPLAY")), QStringLiteral("display"));
    }
    // A shell started without PATH still gives its programs the usual one.
    QProcessEnvironment bare;
    bare.insert(QStringLiteral("DISPLAY"), QStringLiteral(":1"));
    // A missing PATH is replaced by this fixed list.
    EXPECT_EQ(programUserEnvironment(bare, false).value(QStringLiteral("PATH")),
              QStringLiteral("/usr/local/bin:/usr/bin:/bin"));
}

// The set-up check weighs file modes against an account: its uid, its primary group and every other group.
TEST(Accounts, areFoundByNameAndUidWithTheirGroups) {
    const auto root = accountByName(QStringLiteral("root"));
    ASSERT_TRUE(root.has_value());
    EXPECT_EQ(root->uid, 0U);
    // An account's group list must include its primary group.
    EXPECT_NE(std::find(root->groups.begin(), root->groups.end(), root->gid), root->groups.end());
    const auto byUid = accountByUid(0);
    ASSERT_TRUE(byUid.has_value());
    EXPECT_EQ(byUid->name, QStringLiteral("root"));
    // Lookup by uid must give the same groups as lookup by name.
    EXPECT_EQ(byUid->groups, root->groups);
    EXPECT_FALSE(accountByName(QStringLiteral("no-such-account-here")).has_value());
    // An empty name finds no account.
    EXPECT_FALSE(accountByName(QString()).has_value());
}

} // namespace
