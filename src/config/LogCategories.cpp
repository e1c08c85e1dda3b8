/*
 * Defines each logging category the header declares, each one enabled from info level up, so its
 * debug messages stay hidden unless the logging rules turn them on.
 */
#include "config/LogCategories.h"

namespace wh {

Q_LOGGING_CATEGORY(lcLock, "wh.lock", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLaunch, "wh.launch", QtInfoMsg)
Q_LOGGING_CATEGORY(lcConfig, "wh.config", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAutoLoad, "wh.autoload", QtInfoMsg)
Q_LOGGING_CATEGORY(lcExplorer, "wh.explorer", QtInfoMsg)
Q_LOGGING_CATEGORY(lcShell, "wh.shell", QtInfoMsg)
Q_LOGGING_CATEGORY(lcSettings, "wh.settings", QtInfoMsg)
Q_LOGGING_CATEGORY(lcAdmin, "wh.admin", QtInfoMsg)
Q_LOGGING_CATEGORY(lcLog, "wh.log", QtInfoMsg)

} // namespace wh
