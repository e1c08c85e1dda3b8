#pragma once
// Fonts: the program's dialog font ("MS Sans Serif" at the given size, or the closest face this computer
// has, a narrow sans serif before a wide one, so captions sized for it still fit) and the stored fonts.

#include <QFont>
#include <QString>

namespace wh {

struct ButtonFontSpec;
struct TitleFontSettings;

QFont sansSerifFont(double points);

// A font of this face and styles; a size of 0 or less keeps the toolkit's default size.
QFont makeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeThru);
// The font of the lock screen's buttons.
QFont buttonFontOf(const ButtonFontSpec& font);
// Applies the title font as read to a font: what could not be read is left as the font has it.
void applyTitleFont(QFont& font, const TitleFontSettings& title);

} // namespace wh
