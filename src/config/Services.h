#pragma once
// The services every window needs, filled in once at start-up and handed to each window as a const
// reference: the settings store and its typed facade, the clock, the platform, the deployment settings, the
// data folder, the button list and the event log. Nothing here changes during the run; the state each
// service keeps is its own.

#include "config/DeployConfig.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"

#include <QString>
#include <QStringList>

namespace wh {

// The files the program keeps in its data folder.
inline QStringList dataFileNames() {
    return {QStringLiteral("butticon.lst"), QStringLiteral("users.lst"), QStringLiteral("usage.log")};
}

class ButtonModel;
class Clock;
class EventLog;
class Platform;

struct Services {
    SettingsStore* store = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    Platform* platform = nullptr;
    DeployConfig conf;

    // The program's data folder; always ends with "/".
    QString dataFolder;

    // The button list.
    ButtonModel* buttons = nullptr;
    // usage.log in the data folder.
    EventLog* log = nullptr;

    QString dataFile(const QString& name) const { return dataFolder + name; }
};

} // namespace wh
