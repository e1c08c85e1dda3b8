#pragma once
// One tabbed page of the settings dialog: its picture and heading at the top, the controls below. Each page
// fills its controls from the settings and writes them back when the dialog is accepted; the dialog decides
// when (the keys are written in the order the program has always written them).

#include <QFont>
#include <QStyle>
#include <QWidget>

namespace wh {

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

// The picture of each tab button (1..6), repeated at the top left of its page.
QStyle::StandardPixmap settingsTabIcon(int index);

// The font of the page headings: a bold serif face, 28.2 points.
QFont settingsHeadingFont();

// Places a control at a position and size given in twips.
void place(QWidget* w, int left, int top, int width, int height);

class SettingsPage : public QWidget {
    Q_OBJECT

  public:
    // `loadingFlag` is the dialog's flag, true while it fills its controls.
    SettingsPage(QWidget* dialog, int index, const QString& caption, const bool& loadingFlag);

  signals:
    // A change that only OK writes.
    void edited();
    // A change the preview shows after Apply.
    void editedForPreview();

  protected:
    bool loading() const { return m_loading; }

  private:
    const bool& m_loading;
};

} // namespace wh
