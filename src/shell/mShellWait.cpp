/*
 * Runs a button's program to its end while the lock screen holds still. RunButtonProgram sets the
 * order: it disables the buttons, the window and the idle timer, sets the folder, runs the program
 * through RunProgram, then restores them.
 */
#include "shell/mShellWait.h"

#include "config/AppContext.h"
#include "config/ButtonList.h"
#include "platform/Platform.h"
#include "shell/frmMain.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wh {

QString ProgramFolder(const QString& path, const QString& appPath)
{
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    // For example, "/opt/tools/run" gives "/opt/tools/", and "run" gives appPath.
    return slash >= 0 ? path.left(slash + 1) : appPath;
}

bool RunProgram(AppContext& ctx, const QString& commandLine)
{
    if (!ctx.platform)
        return false;
    // The grab is taken back whether or not the program started.
    ctx.platform->suspendGrab();
    const bool started = ctx.platform->runProgram(commandLine, QDir::currentPath());
    ctx.platform->resumeGrab();
    return started;
}

namespace {
void EnableButtons(AppContext& ctx, frmMain& main, bool on)
{
    // Index 0 is skipped, and the bound on size keeps a count larger than the button list in
    // range.
    for (int i = 1; i <= ctx.ButtonCount && i < main.cmdButton.size(); ++i)
        main.cmdButton[i]->setEnabled(on);
}
} // namespace

void RunButtonProgram(AppContext& ctx, frmMain& main, const QString& path)
{
    QPointer<frmMain> guard(&main);
    ReadButtonCount(ctx);
    EnableButtons(ctx, main, false);
    // A folder that does not exist leaves the current folder as it is.
    QDir::setCurrent(ProgramFolder(path, ctx.AppPath));
    // Input that arrives meanwhile is dropped, and the idle count waits.
    const bool timerWasActive = main.tmrSS->isActive();
    main.tmrSS->stop();
    main.setEnabled(false);
    RunProgram(ctx, path);
    // The window may have been destroyed during the run; then nothing is restored.
    if (!guard)
        return;
    main.setEnabled(true);
    if (timerWasActive)
        main.tmrSS->start();
    ReadButtonCount(ctx);
    EnableButtons(ctx, main, true);
}

} // namespace wh
