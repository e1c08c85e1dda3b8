#pragma once
// What the admin windows ask of the windows other parts of the program own. The program's wiring fills
// these in at start-up; the admin windows call them and never include those windows themselves.

#include "config/AppContext.h"

#include <functional>

class QWidget;

namespace wh {

struct AdminHooks {
    // Loads and shows the settings dialog; it shows the admin screen again when it closes. Returns it.
    std::function<QWidget*(AppContext&)> showSettings;
    // Loads and shows the auto-load disk dialog; it shows the admin screen again when it closes.
    std::function<QWidget*(AppContext&)> showAutoLoad;
    // Loads and shows the main screen: a full load when it is not loaded (LayoutMode says which kind),
    // only a show when it is. Returns the main screen.
    std::function<QWidget*(AppContext&)> loadMainScreen;
    // Puts layout editing on the main screen loadMainScreen returned ("Edit Button Layout").
    std::function<void(AppContext&, QWidget*)> editLayout;
    // Unloads the main screen (end of layout editing).
    std::function<void(AppContext&)> unloadMainScreen;
    // Unloads the hidden start-up form (which removes the tray icon) and ends the program at once.
    std::function<void(AppContext&)> exitProgram;
};

AdminHooks& adminHooks();

} // namespace wh
