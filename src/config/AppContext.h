#pragma once
// The state the whole program shares: the program's data folder, the button list, the cached
// button font, the layout-editing flag and friends, together with the services every window needs
// (settings store, clock, platform, deployment settings).

#include "config/DeployConfig.h"
#include "config/Settings.h"
#include "config/SettingsStore.h"

#include <QString>

namespace wh {

class ButtonModel;
class Clock;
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

    bool LayoutMode = false;

    QString dataFile(const QString& name) const { return AppPath + name; }
};

} // namespace wh
