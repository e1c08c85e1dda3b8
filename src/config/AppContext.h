#pragma once
// The services every window needs, handed in at start-up and the same for the whole run: the settings
// store and its typed facade, the clock, the platform, the deployment settings, the data folder and the
// button list.

#include "config/DeployConfig.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"

#include <QString>

namespace wh {

class ButtonModel;
class Clock;
class EventLog;
class Platform;

struct AppContext {
    // Services.
    SettingsStore* store = nullptr;
    Settings* settings = nullptr;
    Clock* clock = nullptr;
    Platform* platform = nullptr;
    DeployConfig conf;

    // The program's data folder; always ends with "/".
    QString AppPath;

    // The button list.
    ButtonModel* buttons = nullptr;
    // usage.log in the data folder.
    EventLog* log = nullptr;

    QString dataFile(const QString& name) const { return AppPath + name; }
};

} // namespace wh
