#include "config/LogCategories.h"

namespace wh {

Q_LOGGING_CATEGORY(lcLock, "wh.lock")
Q_LOGGING_CATEGORY(lcLaunch, "wh.launch")
Q_LOGGING_CATEGORY(lcConfig, "wh.config")
Q_LOGGING_CATEGORY(lcAutoLoad, "wh.autoload")
Q_LOGGING_CATEGORY(lcExplorer, "wh.explorer")
Q_LOGGING_CATEGORY(lcShell, "wh.shell")
Q_LOGGING_CATEGORY(lcSettings, "wh.settings")
Q_LOGGING_CATEGORY(lcAdmin, "wh.admin")
Q_LOGGING_CATEGORY(lcLog, "wh.log")

} // namespace wh
