#include "shell/ProgramLauncher.h"

#include "config/AppContext.h"
#include "config/ButtonModel.h"
#include "platform/Platform.h"
#include "shell/LockScreen.h"

#include <QDir>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

namespace wh {

QString programFolder(const QString& path, const QString& appPath) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    return slash >= 0 ? path.left(slash + 1) : appPath;
}

bool runProgram(AppContext& ctx, const QString& commandLine, LockScreen* screen) {
    if (!ctx.platform)
        return false;
    QPointer<LockScreen> guard(screen);
    bool timerWasActive = false;
    if (screen) {
        // A disabled window drops the keys and clicks that reach it; none is delivered after the run.
        timerWasActive = screen->idleTimer()->isActive();
        screen->idleTimer()->stop();
        screen->setEnabled(false);
    }
    ctx.platform->suspendGrab();
    const bool started = ctx.platform->runProgram(commandLine, QDir::currentPath());
    ctx.platform->resumeGrab();
    if (guard && !guard->isUnloading()) {
        guard->setEnabled(true);
        if (timerWasActive)
            guard->idleTimer()->start();
    }
    return started;
}

void enableButtons(AppContext& ctx, LockScreen& main, bool on) {
    // The count the file holds right now decides how many buttons change, the list in memory when the
    // file cannot be read.
    const int count = readButtonFileCount(ctx.buttons->fileName()).value_or(ctx.buttons->count());
    for (int i = 1; i <= count && i < main.buttons().size(); ++i)
        main.buttons()[i]->setEnabled(on);
}

void runButtonProgram(AppContext& ctx, LockScreen& main, const QString& path) {
    QPointer<LockScreen> guard(&main);
    enableButtons(ctx, main, false);
    // A folder that does not exist leaves the current folder as it is.
    QDir::setCurrent(programFolder(path, ctx.AppPath));
    runProgram(ctx, path, &main);
    if (!guard)
        return;
    enableButtons(ctx, main, true);
}

} // namespace wh
