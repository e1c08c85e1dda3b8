#pragma once
// The small pictures of the admin windows' graphical buttons, drawn in code, and their font.

#include <QFont>
#include <QIcon>

namespace wh {

enum class Picture { Key, Log, Add, Disk, Layout, About, Settings, Exit, Lock, Ok, Browse, Special, Delete, Clear };

QIcon AdminPicture(Picture picture);

// "MS Sans Serif" at the given size, or the closest face this computer has (a narrow sans serif before a
// wide one, so captions sized for it still fit).
QFont SansSerifFont(double points);

} // namespace wh
