/*
 * Loads deployment settings from an INI file onto built-in defaults and checks typed root
 * credentials against them. load parses the file with IniFile and warns about every entry
 * unknownEntries reports. It then copies each known key that has a non-empty value, and the
 * sandbox flag overrides drive A: afterwards.
 */
#include "config/DeployConfig.h"

#include "config/IniFile.h"
#include "config/LogCategories.h"

#include <QDir>

#include <crypt.h>

namespace wh {

QStringList DeployConfig::keys() {
    return {QStringLiteral("RootUser"),        QStringLiteral("RootPassword"),
            QStringLiteral("DriveA"),          QStringLiteral("CommandShell"),
            QStringLiteral("ShutdownCommand"), QStringLiteral("RestartCommand"),
            QStringLiteral("SaverFolderW"),    QStringLiteral("SaverFolderS"),
            QStringLiteral("ProgramUser"),     QStringLiteral("AdminTimeout")};
}

bool DeployConfig::isDeploySection(const QString& section) {
    // An exact "General" is enough, because IniFile already folds every spelling of it to that
    // name; "Wardenhouse" may be written in any case.
    return section == QLatin1String("General") ||
           section.compare(QLatin1String("Wardenhouse"), Qt::CaseInsensitive) == 0;
}

std::vector<DeployConfig::UnknownEntry> DeployConfig::unknownEntries(const IniFile& ini) {
    std::vector<UnknownEntry> unknown;
    for (const QString& section : ini.sectionNames()) {
        if (!isDeploySection(section)) {
            unknown.push_back({section, true});
            continue;
        }
        for (const QString& key : ini.keys(section)) {
            // Key names compare case-sensitively, so "rootuser" is reported as unknown and never
            // read.
            if (!keys().contains(key))
                unknown.push_back({key, false});
        }
    }
    return unknown;
}

DeployConfig DeployConfig::load(const QString& fileName, const QString& appPath, bool sandbox) {
    DeployConfig c;
    c.Sandbox = sandbox;
    c.SaverFolderW = appPath + QStringLiteral("savers/");
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        // Read whole: a command or path holding a comma is one value, not a list.
        const auto ini = IniFile::load(fileName);
        // An unreadable file is warned about and then treated as empty, so every default stays.
        if (!ini)
            qCWarning(lcConfig).noquote() << "cannot read the deployment settings" << fileName;
        // The keys stand above any section line or under "[Wardenhouse]" (a key in both: the section's).
        // Anything else is named on stderr, so a mistyped key never falls back to its default unseen.
        const QStringList sections = ini ? ini->sectionNames() : QStringList();
        for (const UnknownEntry& entry : ini ? unknownEntries(*ini) : std::vector<UnknownEntry>()) {
            if (entry.isSection)
                qCWarning(lcConfig).noquote()
                    << fileName << "- unknown section" << QLatin1Char('[') + entry.name + QLatin1Char(']')
                    << "ignored with its keys";
            else
                qCWarning(lcConfig).noquote() << fileName << "- unknown key" << entry.name << "ignored";
        }
        // Walks the deploy sections in file order, so the last one holding the key wins. When the
        // file was unreadable, sections is empty, so ini is never dereferenced. An empty value
        // such as RootUser= keeps the default.
        auto take = [&](const char* key, QString& target) {
            QString t;
            for (const QString& section : sections) {
                if (isDeploySection(section) && ini->contains(section, QLatin1String(key)))
                    t = ini->value(section, QLatin1String(key));
            }
            if (!t.isEmpty())
                target = t;
        };
        take("RootUser", c.RootUser);
        take("RootPassword", c.RootPassword);
        take("DriveA", c.DriveA);
        take("CommandShell", c.CommandShell);
        take("ShutdownCommand", c.ShutdownCommand);
        take("RestartCommand", c.RestartCommand);
        take("SaverFolderW", c.SaverFolderW);
        take("SaverFolderS", c.SaverFolderS);
        take("ProgramUser", c.ProgramUser);
        QString timeout;
        take("AdminTimeout", timeout);
        if (!timeout.isEmpty()) {
            bool ok = false;
            // Example: "90" sets 90 minutes, while "1441", "-5" or "ten" leave 0 and warn.
            const int minutes = timeout.trimmed().toInt(&ok);
            // A day at most: beyond that the setting cannot have meant a time-out.
            if (ok && minutes >= 0 && minutes <= 24 * 60)
                c.AdminTimeout = minutes;
            else
                qCWarning(lcConfig).noquote()
                    << fileName << "- AdminTimeout" << timeout
                    << "is not a number of minutes from 0 to 1440; admin mode never times out";
        }
    }
    // In the sandbox, drive A: is always the data folder's floppy folder, whatever the file says;
    // failing to create it only warns.
    if (sandbox) {
        c.DriveA = appPath + QStringLiteral("floppy");
        if (!QDir().mkpath(c.DriveA))
            qCWarning(lcConfig).noquote() << "cannot create the drive A: folder" << c.DriveA;
    }
    return c;
}

bool DeployConfig::isRootUser(const QString& typed) const {
    return typed.toUpper() == RootUser.toUpper();
}

bool DeployConfig::isRootPassword(const QString& typed) const {
    const QString upper = typed.toUpper();
    if (RootPassword.startsWith(QLatin1Char('$'))) {
        // A crypt(3) hash of the upper-cased password.
        struct crypt_data data {};
        const QByteArray hash = RootPassword.toUtf8();
        const char* out = crypt_r(upper.toUtf8().constData(), hash.constData(), &data);
        // crypt_r recomputes the hash with the stored salt and method, so equal text means the
        // same upper-cased password. A result beginning with "*" marks a failure and is refused.
        return out && out[0] != '*' && hash == QByteArray(out);
    }
    // Plain passwords compare with both sides upper-cased, so case never matters.
    return upper == RootPassword.toUpper();
}

} // namespace wh
