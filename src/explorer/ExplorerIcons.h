#pragma once
// The pictures of Floppy Explorer's eight toolbar buttons, drawn in code.

#include <QIcon>

namespace wh {

// The picture of toolbar button i (the explorer's command index).
QIcon explorerToolbarIcon(int command);

} // namespace wh
