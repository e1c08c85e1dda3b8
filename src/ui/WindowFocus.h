#pragma once
// Keeps the keyboard on a window after a dialog it opened (a message box, an input box, a file dialog)
// closes. On a kiosk's X session there is no window manager to hand the focus back, so without this the
// keys would go nowhere until the window is clicked.

class QWidget;

namespace wh {

// From now on, whenever a modal dialog over this window closes and the window is still shown, it takes
// the keyboard again.
void keepFocusAfterDialogs(QWidget* window);

} // namespace wh
