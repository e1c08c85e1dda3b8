#pragma once
// Windows are laid out in twips for the 8-point system font; the face this computer has for it may be wider.
// fitCaptions() makes every caption of a window as large as its text needs in the font it is drawn with,
// moves what stood to its right along so nothing overlaps, and grows the frames and the window so that every
// control, its border included, lies inside them. With a font narrow enough nothing moves.

#include <QSize>
#include <QStringList>

class QWidget;

namespace wh {

// Widgets with this property set to true are left where they are and not counted (a sample the user drags).
inline constexpr char kFreeGeometryProperty[] = "whFreeGeometry";

// The room the text of a caption (label, button, check box, option button, frame title) needs, in pixels;
// an empty size for a widget that shows no caption.
QSize captionNeed(const QWidget* w);

void fitCaptions(QWidget* window);

// Every control of the window that is cut: a caption smaller than its text, or a control reaching past the
// edge of its frame or window. Names each as "objectName (class): why"; empty when everything shows whole.
QStringList clippedControls(const QWidget* window);

} // namespace wh
