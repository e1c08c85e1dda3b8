#pragma once
// Enter on a focused command button presses that button, as Space does: on the lock screen, the log-in
// panel and in every question the shell asks. Enter in a text box is left to the window, which presses its
// default button.

class QAbstractButton;

namespace wh {

void enterPressesWhenFocused(QAbstractButton* button);

} // namespace wh
