#pragma once
// The screen saver page's logic without widgets: the list of savers found in the two saver folders, the
// command line of an entry, and the delay shown in minutes but stored in seconds.

#include <QString>
#include <QStringList>

#include <optional>

namespace wh {

struct DeployConfig;

// The two saver folders, each ending with "/": "[w]" holds executable NAME.scr files, "[s]" the system's
// screen saver programs (each executable NAME there counts as NAME.scr).
struct SaverFolders {
    QString w;
    QString s;
    static SaverFolders from(const DeployConfig& conf, const QString& appPath);
};

// "(None)", "Blank Screen" and one entry per saver program ("Flying[s]", "Marquee[w]"), sorted ignoring case.
// A missing folder adds nothing.
QStringList screenSaverEntries(const SaverFolders& folders);

// True for an entry that names a saver program: neither "(None)" nor "Blank Screen", and long enough to hold
// its three-character tag.
bool isSaverProgramEntry(const QString& entry);
// The folder of a saver entry: the "[w]" folder when the second-to-last character is "w", else the "[s]" one.
QString saverFolderOf(const QString& entry, const SaverFolders& folders);
// The saver's command line without arguments: its folder, the entry without its tag, and ".scr". The name
// goes in as it stands, blanks and all.
QString screenSaverCommand(const QString& entry, const SaverFolders& folders);

// The delay box's text for a stored delay in seconds: minutes with their fraction when there is one
// (300 → "5", 90 → "1.5"). Empty when the stored text is not a whole number of seconds.
QString delayMinutesText(const QString& storedSeconds);
// The stored delay for the box's text: whole minutes (nearest, 16-bit) times 60 in 16-bit arithmetic. No
// value when the text is not a number or the product leaves the 16-bit range (more than 546 minutes).
std::optional<qint16> delaySeconds(const QString& minutesText);

} // namespace wh
