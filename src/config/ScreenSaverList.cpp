/*
 * Builds the screen saver choices and turns a chosen entry back into a command. SaverFolders::from
 * settles the two folders; screenSaverEntries lists the two fixed entries plus programs from each
 * folder, tagged "[w]" or "[s]". saverFolderOf and screenSaverCommand read that tag to rebuild the
 * path. The delay helpers convert between stored seconds and the minutes shown.
 */
#include "config/ScreenSaverList.h"

#include "config/DeployConfig.h"
#include "config/SettingsStore.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace wh {

namespace {
// An empty folder stays empty, so programsIn then lists nothing instead of searching from the
// root.
QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

// Executable files of a folder (links followed), in directory order.
QFileInfoList programsIn(const QString& folder) {
    if (folder.isEmpty())
        return {};
    QDir dir(folder);
    if (!dir.exists())
        return {};
    QFileInfoList out;
    for (const QFileInfo& fi :
         dir.entryInfoList(QDir::Files | QDir::Executable | QDir::Readable, QDir::NoSort)) {
        if (fi.isFile() && fi.isExecutable())
            out.append(fi);
    }
    return out;
}
} // namespace

SaverFolders SaverFolders::from(const DeployConfig& conf, const QString& appPath) {
    SaverFolders f;
    // Only the w folder has a default, "savers/" appended to appPath; an unset s folder stays
    // empty.
    f.w = withSlash(conf.SaverFolderW.isEmpty() ? appPath + QStringLiteral("savers/") : conf.SaverFolderW);
    f.s = withSlash(conf.SaverFolderS);
    return f;
}

QStringList screenSaverEntries(const SaverFolders& folders) {
    QStringList entries{QStringLiteral("(None)"), QStringLiteral("Blank Screen")};
    // "[w]": NAME.scr files, the extension matched as the file search of the original system did, in any
    // case.
    for (const QFileInfo& fi : programsIn(folders.w)) {
        const QString name = fi.fileName();
        // The length check keeps a file named only ".scr" out; "Stars.SCR" becomes "Stars[w]".
        if (name.size() > 4 && name.endsWith(QLatin1String(".scr"), Qt::CaseInsensitive))
            entries.append(name.left(name.size() - 4) + QStringLiteral("[w]"));
    }
    // "[s]": every program there stands for NAME.scr.
    for (const QFileInfo& fi : programsIn(folders.s))
        entries.append(fi.fileName() + QStringLiteral("[s]"));
    // A sorted list box orders its items alphabetically ignoring case.
    std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
        // Names equal apart from case fall back to an exact comparison, so "ABC[s]" comes before
        // "abc[s]".
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    return entries;
}

bool isSaverProgramEntry(const QString& entry) {
    // Any other entry of three or more characters counts as a program; its tag is not checked.
    return entry.size() >= 3 && entry != QLatin1String("(None)") && entry != QLatin1String("Blank Screen");
}

QString saverFolderOf(const QString& entry, const SaverFolders& folders) {
    if (entry.size() < 3)
        return {};
    // The next-to-last character decides: "Stars[w]" takes the w folder, anything else the s
    // folder.
    return entry.at(entry.size() - 2) == QLatin1Char('w') ? folders.w : folders.s;
}

QString screenSaverCommand(const QString& entry, const SaverFolders& folders) {
    if (entry.size() < 3)
        return {};
    // Example: "Stars[w]" loses its three-character tag and gives the w folder plus "Stars.scr".
    return saverFolderOf(entry, folders) + entry.left(entry.size() - 3) + QStringLiteral(".scr");
}

QString delayMinutesText(const QString& storedSeconds) {
    const auto seconds = toInteger(storedSeconds);
    if (!seconds)
        return {};
    // Example: "90" gives "1.5"; "120" gives "2", without a decimal point.
    return QString::number(*seconds / 60.0, 'g', 15);
}

std::optional<qint16> delaySeconds(const QString& minutesText) {
    const auto minutes = toInteger(minutesText);
    if (!minutes)
        return std::nullopt;
    // Example: 546 minutes gives 32760 and is kept; 547 gives 32820, beyond 16 bits, so no value.
    const int product = *minutes * 60;
    if (product < -32768 || product > 32767)
        return std::nullopt;
    return static_cast<qint16>(product);
}

} // namespace wh
