#include "shell/AutoLoadOffer.h"

#include "autoload/AutoLoadInstaller.h"
#include "shell/LockScreen.h"

namespace wh {

bool offerAutoLoadFile(LockScreen& screen) {
    // The button font is read whenever a button is made: the buttons made after the load take it.
    const auto applySettings = [&screen] {
        screen.paintBackground();
        screen.applyTitle();
    };
    return installAutoLoadFile(screen.services(), &screen, applySettings, &screen.session());
}

} // namespace wh
