#pragma once
// wardenhouse.conf: deployment settings that a kiosk user must not change. Every key has a default.

#include <QString>
#include <QStringList>

#include <vector>

namespace wh {

class IniFile;

struct DeployConfig {
    QString RootUser = QStringLiteral("KELP");
    QString RootPassword = QStringLiteral("QX7B"); // plain, or a crypt(3) hash of the upper-cased password
    QString DriveA = QStringLiteral("/media/floppy");
    QString CommandShell = QStringLiteral("x-terminal-emulator");
    QString ShutdownCommand;
    QString RestartCommand;
    QString SaverFolderW; // default: dataFolder + "savers/"
    QString SaverFolderS = QStringLiteral("/usr/libexec/xscreensaver");
    QString ProgramUser;  // empty: programs run as the shell's own account
    int AdminTimeout = 0; // minutes without input before admin mode locks itself; 0: never
    bool Sandbox = false;

    // Every key of the file, as documented in the README.
    static QStringList keys();
    // The sections the keys may stand in: none ("General", as IniFile names the top of the file) or
    // "[Wardenhouse]".
    static bool isDeploySection(const QString& section);
    // What the file holds that is not read, in the file's order: sections other than the top of the file and
    // "[Wardenhouse]" (named without brackets, their keys not listed), and keys not in keys() within the
    // sections that are read.
    struct UnknownEntry {
        QString name;
        bool isSection = false;
    };
    static std::vector<UnknownEntry> unknownEntries(const IniFile& ini);
    // Reads the file (missing file: every default). appPath ends with "/". In the sandbox, drive A: is
    // appPath + "floppy/" (created when missing).
    static DeployConfig load(const QString& fileName, const QString& appPath, bool sandbox);

    // Compares a typed text with the root user name / password, both upper-cased.
    bool isRootUser(const QString& typed) const;
    bool isRootPassword(const QString& typed) const;
};

} // namespace wh
