#pragma once
// The colour and font pickers of the settings dialog, each in one call behind a test seam (tests queue the
// next answer, so no widget test ever blocks on a real dialog).

#include <QString>
#include <QStringList>

class QFont;
class QWidget;

namespace wh {

// What ShowFont answers. A cancelled dialog gives the font name "Error", size 0 and every style false.
struct FontChoice {
    QString FontName;
    qint16 Size = 0; // whole points
    bool Bold = false;
    bool Italic = false;
    bool StrikeThru = false;
    bool Underline = false;
    bool cancelled() const { return FontName == QLatin1String("Error"); }
    bool operator==(const FontChoice&) const = default;
};

// Shows the colour dialog modal to the owner, starting at the given colour (0x00BBGGRR). Returns the chosen
// colour, or -1 when the dialog was cancelled. The custom colours start black at every call.
qint32 showColor(QWidget* owner, qint32 initialColor);

// Shows the font dialog modal to the owner, starting at the given font. Returns the chosen font in whole
// points (1 to 255), or the cancel marker.
FontChoice showFont(QWidget* owner, const QString& fontName, qint16 size, bool bold, bool italic,
                    bool underline, bool strikeThru);

// The font the font dialog starts from: the face the screen shows for the given name (the system's substitute
// where that face is not installed), named by its face and style as the dialog lists them, in the given size
// and styles.
QFont fontDialogStart(const QString& fontName, qint16 size, bool bold, bool italic, bool underline,
                      bool strikeThru);
// What the dialog's chosen font answers, for a dialog started at `start` from the stored name: the face's
// name without a foundry, and the stored name while the face is the one it started from.
FontChoice fontChoiceOf(const QFont& chosen, const QFont& start, const QString& storedName);

// Test seam. While answers are queued, ShowColor and ShowFont take the next one instead of opening a window
// (-1 / a FontChoice named "Error" stand for Cancel). Every call is recorded: "color|<initial>" and
// "font|<name>|<size>|<bold>|<italic>|<underline>|<strikethru>" (flags as 0/1).
void setNextColor(qint32 color);
void setNextFont(const FontChoice& choice);
QStringList& colorFontCalls();
void resetColorFontSeam();
// When set, a call without a queued answer returns its cancel marker instead of opening a window.
void setColorFontTestMode(bool on);

} // namespace wh
