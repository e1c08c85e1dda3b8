#include "config/Logging.h"

namespace wh {
Q_LOGGING_CATEGORY(lcConfig, "wh.config")
} // namespace wh
