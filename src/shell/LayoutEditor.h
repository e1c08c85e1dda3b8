#pragma once
// Layout editing on a main screen built for it: buttons are dragged with the left mouse button, a right click
// on a button opens the button editor, and a right click on the screen's surface, its title or its
// background picture ends layout editing (the list saved, then ended()).

#include "config/Services.h"

#include <QObject>
#include <QPointer>

class QPushButton;

namespace wh {

class LockScreen;

class LayoutEditor final : public QObject {
    Q_OBJECT
  public:
    // Watches the main screen and every control on it; it lives as long as the main screen.
    LayoutEditor(const Services& ctx, LockScreen& main);

    // The table index of a main-screen button (1..the count of records), 0 for any other control.
    int buttonIndex(const QObject* control) const;

    // Left button held and moved over button i by (dx, dy) twips: its top-left corner follows the pointer,
    // kept on the screen and 192 twips above its bottom edge.
    void moveButton(int index, int dxTwips, int dyTwips);
    // Right click on button i: event 14, then the button editor over the main screen.
    void editButton(int index);
    // Right click on the surface, the title or the picture: save, then ended().
    void endLayout();

  signals:
    // Layout editing is over and the list saved: the main screen goes and the admin screen comes back.
    void ended();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void watch(QObject* control);
    // After a deletion every on-screen button is made anew from the compacted table.
    void rebuildButtons();
    void applyRecords();

    const Services& m_services;
    QPointer<LockScreen> m_main;
    bool m_ended = false;
};

} // namespace wh
