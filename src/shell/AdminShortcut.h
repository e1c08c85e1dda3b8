#pragma once
// The unlock key: the access key of the lock screen's hidden admin button, chosen from the admin shortcut
// list ("Alt+A" … "Alt+Shift+/ (?)").

#include <QString>

class QKeyEvent;
class QPushButton;

namespace wh {

// The access-key caption of the hidden admin button for the selected admin shortcut text ("" when the
// list has no selection): "Alt+A" gives "&A", "Alt+Space" "& ", "Alt+Shift+1 (!)" "&!".
QString adminShortcutCaption(const QString& shortcutText);

// True when the key press is the access key of the button's caption and the button can take it (shown and
// enabled).
bool isAccessKeyPress(const QPushButton& button, const QKeyEvent& event);

} // namespace wh
