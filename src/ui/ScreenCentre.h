#pragma once
// Keeps a dialog or message box centred on its screen whenever it is shown or changes size. Without a
// window manager's frame to measure, the toolkit's own placement guesses one and leaves a box up and to the
// left of the centre.

class QWidget;

namespace wh {

void keepCentredOnScreen(QWidget* window);

} // namespace wh
