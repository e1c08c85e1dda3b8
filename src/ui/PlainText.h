#pragma once
// Every text the program shows may come from where a visitor or a floppy reaches it: a file or folder name,
// the title, a button caption, a line of an auto-load file. It is shown as it stands, never read as markup:
// a name like "<a href=...>" stays those characters, opens nothing and sizes nothing. Every label the
// program makes comes from here.

#include <QString>

class QLabel;
class QWidget;

namespace wh {

// A new label that shows its text as plain text and opens no link.
QLabel* plainLabel(const QString& text, QWidget* parent);
QLabel* plainLabel(QWidget* parent);

// Makes a label (one a Qt dialog made, say) show plain text and open no link.
void showAsPlainText(QLabel* label);
// The same for every label inside root (root included when it is one).
void showLabelsAsPlainText(QWidget* root);

// A tooltip that shows text as it stands: tooltips read a text that looks like markup as markup, so such a
// text is escaped; any other text is returned unchanged.
QString plainToolTip(const QString& text);

} // namespace wh
