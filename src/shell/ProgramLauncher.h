#pragma once
// Starting programs from the lock screen and waiting until they end.

#include <QString>

namespace wh {

struct AppContext;
class LockScreen;

// The folder a button's program runs in: the path up to and including its last "/", or AppPath when the
// path has none.
QString programFolder(const QString& path, const QString& appPath);

// Starts a command line (no shell; double quotes group words) in the current folder and returns when the
// program has ended; a program that cannot be started returns at once. While it runs the lock screen
// (when given) takes no input (what arrives is dropped, not kept for later) and its idle timer waits, and
// the keyboard and pointer are let go so the program's windows get them; both come back afterwards.
// False when the program could not be started.
bool runProgram(AppContext& ctx, const QString& commandLine, LockScreen* screen = nullptr);

// A program button: its folder becomes the current folder, the buttons the list file counts are disabled
// while the program runs and enabled again when it has ended.
void runButtonProgram(AppContext& ctx, LockScreen& main, const QString& path);

// Disables (or enables) main-screen buttons 1 to the count the button list file holds now.
void enableButtons(AppContext& ctx, LockScreen& main, bool on);

} // namespace wh
