#pragma once
// One logging category per subsystem, declared here once. Warnings go to stderr, which the journal keeps;
// no line ever carries a password or any other typed secret.

#include <QLoggingCategory>

namespace wh {

Q_DECLARE_LOGGING_CATEGORY(lcLock)     // "wh.lock": the cover and the keyboard and pointer grabs
Q_DECLARE_LOGGING_CATEGORY(lcLaunch)   // "wh.launch": programs and screen savers started
Q_DECLARE_LOGGING_CATEGORY(lcConfig)   // "wh.config": settings, item files, deployment settings
Q_DECLARE_LOGGING_CATEGORY(lcAutoLoad) // "wh.autoload": the auto-load file and its installation
Q_DECLARE_LOGGING_CATEGORY(lcExplorer) // "wh.explorer": Floppy Explorer
Q_DECLARE_LOGGING_CATEGORY(lcShell)    // "wh.shell": the lock screen and the application controller
Q_DECLARE_LOGGING_CATEGORY(lcSettings) // "wh.settings": the settings dialog
Q_DECLARE_LOGGING_CATEGORY(lcAdmin)    // "wh.admin": the admin screen
Q_DECLARE_LOGGING_CATEGORY(lcLog)      // "wh.log": the event log

} // namespace wh
