#include "config/DeployConfig.h"

#include "config/IniFile.h"
#include "config/LogCategories.h"

#include <QDir>

#include <crypt.h>

namespace wh {

QStringList DeployConfig::keys() {
    return {
        QStringLiteral("RootUser"),     QStringLiteral("RootPassword"),    QStringLiteral("DriveA"),
        QStringLiteral("CommandShell"), QStringLiteral("ShutdownCommand"), QStringLiteral("RestartCommand"),
        QStringLiteral("SaverFolderW"), QStringLiteral("SaverFolderS"),    QStringLiteral("ProgramUser")};
}

DeployConfig DeployConfig::load(const QString& fileName, const QString& appPath, bool sandbox) {
    DeployConfig c;
    c.Sandbox = sandbox;
    c.SaverFolderW = appPath + QStringLiteral("savers/");
    if (!fileName.isEmpty() && QFileInfo::exists(fileName)) {
        // Read whole: a command or path holding a comma is one value, not a list.
        const auto ini = IniFile::load(fileName);
        if (!ini)
            qCWarning(lcConfig).noquote() << "cannot read the deployment settings" << fileName;
        auto take = [&](const char* key, QString& target) {
            const QString t = ini ? ini->value(QStringLiteral("General"), QLatin1String(key)) : QString();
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
    }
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
        return out && out[0] != '*' && hash == QByteArray(out);
    }
    return upper == RootPassword.toUpper();
}

} // namespace wh
