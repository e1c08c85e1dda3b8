#include "shell/FloppyExplorerRun.h"

#include "explorer/FloppyExplorer.h"
#include "log/EventLog.h"
#include "shell/LockButtons.h"
#include "shell/LockScreen.h"

#include <QPointer>

namespace wh {

void runFloppyExplorer(LockScreen& screen) {
    const QPointer<LockScreen> guard(&screen);
    eventLog(screen.context()).record(EventCode::FloppyExplorerOpened);
    LockButtons& buttons = screen.lockButtons();
    // The count is taken now: the same buttons come back, whatever the file holds by then.
    const int count = buttons.countOnFile();
    buttons.setEnabled(count, false);
    showFloppyExplorer(screen.context(), &screen, &screen.session());
    if (!guard)
        return;
    buttons.setEnabled(count, true);
}

} // namespace wh
