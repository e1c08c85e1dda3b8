#pragma once
// Fonts: the program's dialog font ("MS Sans Serif" at the given size, or the closest face this computer
// has, a narrow sans serif before a wide one, so captions sized for it still fit) and the stored fonts.

#include <QFont>
#include <QString>

namespace wh {

struct ButtonFontSpec;
class Settings;

QFont sansSerifFont(double points);

// A family name as font lists show a face installed by several foundries ("C059 [UKWN]"), without the
// foundry.
QString familyWithoutFoundry(const QString& family);

// A font of this face and styles; a size of 0 or less keeps the toolkit's default size.
QFont makeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeThru);
// The font of the lock screen's buttons.
QFont buttonFontOf(const ButtonFontSpec& font);
// The title font the settings hold, over a base font: what cannot be read is left as the base has it. The one
// reader of the title font (lock screen title and settings dialog).
QFont storedTitleFont(const Settings& settings, QFont base);

} // namespace wh
