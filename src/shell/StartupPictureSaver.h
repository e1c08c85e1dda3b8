#pragma once
// Keeps the start-up picture (see startup/StartupPicture.h) in step with the lock screen: a moment after a
// locked screen is built, the picture is written anew unless the one there is this screen's to the byte. The
// clock is left out, and nothing a user typed is ever in it.

#include <QString>

namespace wh {

class LockScreen;

namespace startuppicture {

// How long after the load the picture is taken: the screen has been drawn, and no log-in has begun.
constexpr int kDelayMs = 1500;

// Takes the picture kDelayMs after now, unless the screen has been unloaded or is no longer as it was
// built by then.
void saveLater(LockScreen& screen);
// Writes the picture of the screen to `file` now unless the one there is the same to the byte. False when
// nothing was written (the same already, or the screen shows what must not be kept, or the write failed: a
// warning says so).
bool save(LockScreen& screen, const QString& file);

} // namespace startuppicture

} // namespace wh
