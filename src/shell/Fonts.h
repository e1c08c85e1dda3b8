#pragma once
// The font of the program's dialogs: "MS Sans Serif" at the given size, or the closest face this computer
// has (a narrow sans serif before a wide one, so captions sized for it still fit).

#include <QFont>

namespace wh {

QFont SansSerifFont(double points);

} // namespace wh
