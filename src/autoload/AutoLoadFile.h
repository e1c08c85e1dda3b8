#pragma once
// The auto-load file "A:\autoload.whd": writing it from this computer's settings store, butticon.lst and
// users.lst, and reading, checking and installing it on another computer.

#include "config/ButtonModel.h"
#include "config/Services.h"
#include "config/UserList.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace wh {

// What a disk carries: flag i is the check box chkSetting(i) of the creation dialog.
//  0 admin shortcut, 1 background, 2 button font, 3 button list, 4 password, 5 record log,
//  6 screen saver, 7 title settings, 8 user list and "EnableUsers", 9 Floppy Explorer permissions.
struct AutoLoadSelection {
    std::array<bool, 10> include{};

    static AutoLoadSelection all();
    bool any() const;
    bool operator==(const AutoLoadSelection&) const = default;
};

// One key of a "[Registry Settings]" group or of the title section, and whether its value is quoted.
struct AutoLoadKey {
    Key key;
    bool quoted;
};
// The keys a flag adds to the "[Registry Settings]" section, in file order (none for flags 3 and 7).
std::vector<AutoLoadKey> autoLoadSettingsKeys(int flag);
// The eight keys of the "[Title Registry Settings]" section, in file order.
const std::vector<AutoLoadKey>& autoLoadTitleKeys();

// DriveA + "/autoload.whd".
QString autoLoadFilePath(const Services& ctx);

// Called with each status text as the work goes on ("Checking drive...", "Writing registry settings...").
using AutoLoadStatus = std::function<void(const QString&)>;

// The whole file as the given selection makes it, at the given local time, reading the settings store,
// dataFolder + "butticon.lst" and dataFolder + "users.lst". A list that cannot be read, or holds nothing, is
// written as "***None***".
QByteArray makeAutoLoadFile(const Services& ctx, const AutoLoadSelection& selection, const QDateTime& now);

// Writes MakeAutoLoadFile of the context's clock time to DriveA + "/autoload.whd", replacing any file of
// that name (atomically: an earlier file stays whole if the write fails). Returns false when drive A: is
// not ready or the file cannot be written; nothing is changed then. `driveReady`, when given, tells the two
// apart: false when the drive is not there to write on, true when it is but the file could not be written
// on it (a full disk).
bool writeAutoLoadFile(const Services& ctx, const AutoLoadSelection& selection,
                       const AutoLoadStatus& status = {}, bool* driveReady = nullptr);

// The auto-load file read whole from drive A:. No value when there is none, when it cannot be read, or
// when it is not a plain file inside the drive (a link leading out of it is not followed).
std::optional<QByteArray> readAutoLoadBytes(const Services& ctx);

// The question asked before installing, from the file's first line: "Auto-load file of a version 2.0.0062
// detected!" or "... a version less than 2.00.0028 ...", then "Do you want to install it?" on the next line.
QString autoLoadQuestion(const QByteArray& contents);

// A file read and checked whole.
struct AutoLoadPair {
    QString key;
    QString value;
    bool operator==(const AutoLoadPair&) const = default;
};
struct AutoLoadContents {
    QString versionLine; // empty for a file without one
    QString dateCheckLine;
    std::vector<AutoLoadPair> settings;               // for section "Settings"
    std::vector<AutoLoadPair> titleSettings;          // for section "TitleSettings"
    std::optional<std::vector<ButtonRecord>> buttons; // no value: butticon.lst stays as it is
    std::optional<std::vector<UserRecord>> users;     // no value: users.lst stays as it is
};

enum class AutoLoadProblem {
    None,
    Checksum,       // the date-and-checksum line fails its check
    EndsEarly,      // the file ends before its last section is complete
    Misplaced,      // a section header or count is not where the layout puts it, or entries are left over
    BadNumber,      // a count or a button position is not a number of its range
    TooLarge,       // far larger than any auto-load file
    UnknownKey,     // a key that the sections do not list (detail names them all)
    PictureOutside, // a background picture outside the data folder and drive A:
    EmptyUserName,  // a user without a name
};

struct AutoLoadParse {
    AutoLoadProblem problem = AutoLoadProblem::None;
    QString detail; // what was wrong, for the message
    AutoLoadContents contents;
};

// Reads and checks the whole file: the version line, the date-and-checksum line, every header in its
// place, every count matched by its entries, nothing left over. Changes nothing.
AutoLoadParse parseAutoLoadFile(const QByteArray& contents);

// What a parsed file may carry on this computer: only the keys its sections list, a background picture in
// the data folder or on drive A: (or none), users with names. Sets parse.problem when the file is refused.
void checkAutoLoadContents(const Services& ctx, AutoLoadParse& parse);

// What installing a checked file would change, as plain text for the administrator to read before giving
// the password: every button's caption and command, the users, whether the administrator's password
// changes, logging switched off, the background picture.
QString autoLoadReview(const Services& ctx, const AutoLoadContents& contents);

// The message shown for a refused file ("Auto-load file checksum corrupted!" for a failed checksum).
QString autoLoadProblemMessage(const AutoLoadParse& parse);

// Installs a checked file: the pairs into sections "Settings" and "TitleSettings", then butticon.lst and
// users.lst when the file carries them. The progress callback gets "Reading registry settings...",
// "Reading title registry settings...", "Reading button list..." and "Reading user list...". When the
// settings store or a list file cannot be written, everything installed so far is put back as it was and
// false is returned. "RecordLog" is saved last: beforeRecordLog, when given, runs once everything else is in
// place, while logging is still as it was (the installation is logged then).
bool installAutoLoadContents(const Services& ctx, const AutoLoadContents& contents,
                             const AutoLoadStatus& progress = {},
                             const std::function<void()>& beforeRecordLog = {});

// The one way a file is checked and installed, at start-up and from the command line: the whole file is
// checked first (parseAutoLoadFile and checkAutoLoadContents), and only a sound one is installed
// (installAutoLoadContents).
enum class AutoLoadInstallResult {
    Installed,
    Refused,    // the file failed its checks (parse.problem says how); nothing was changed
    NotWritten, // the settings store or a list file could not be written; everything was put back
};
struct AutoLoadInstallOutcome {
    AutoLoadInstallResult result = AutoLoadInstallResult::Refused;
    AutoLoadParse parse;
};
AutoLoadInstallOutcome checkAndInstallAutoLoad(const Services& ctx, const QByteArray& bytes,
                                               const AutoLoadStatus& progress = {},
                                               const std::function<void()>& beforeRecordLog = {});

} // namespace wh
