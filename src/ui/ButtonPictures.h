#pragma once
// The small pictures of the admin windows' graphical buttons, drawn in code.

#include "ui/Fonts.h"

#include <QIcon>

namespace wh {

enum class Picture {
    Key,
    Log,
    Add,
    Disk,
    Layout,
    About,
    Settings,
    Exit,
    Lock,
    Ok,
    Browse,
    Special,
    Delete,
    Clear
};

QIcon buttonPicture(Picture picture);

} // namespace wh
