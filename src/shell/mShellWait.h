#pragma once
// Starting programs from the lock screen and waiting until they end.

#include <QString>

namespace wh {

struct AppContext;
class frmMain;

// The folder a button's program runs in: the path up to and including its last "/", or AppPath when the
// path has none.
QString ProgramFolder(const QString& path, const QString& appPath);

// Starts a command line (no shell; double quotes group words) in the current folder and returns when the
// program has ended. While it runs the lock screen lets go of the keyboard and pointer so the program's
// windows get them, and takes them back afterwards. False when the program could not be started.
bool RunProgram(AppContext& ctx, const QString& commandLine);

// A program button: its folder becomes the current folder, the buttons are disabled (the lock screen
// takes no input) while the program runs, and enabled again when it has ended.
void RunButtonProgram(AppContext& ctx, frmMain& main, const QString& path);

} // namespace wh
