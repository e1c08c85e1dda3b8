#pragma once
// The logging category of the data files and settings: failed saves leave a warning on stderr.

#include <QLoggingCategory>

namespace wh {
Q_DECLARE_LOGGING_CATEGORY(lcConfig)
} // namespace wh
