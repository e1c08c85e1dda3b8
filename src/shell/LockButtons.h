#pragma once
// LockButtons: the lock screen's button control array. Element 0 is a hidden template; the buttons made
// at run time follow it, on-screen button i showing record i - 1 of the button list.

#include <QList>
#include <QObject>
#include <QPoint>
#include <QRect>

class QPushButton;
class QWidget;

namespace wh {

struct Services;

class LockButtons final : public QObject {
    Q_OBJECT
  public:
    // The buttons are made on the screen; watcher sees their events (the screen's activity watch).
    LockButtons(const Services& ctx, QWidget* screen, QObject* watcher);

    // Builds the buttons from the button list file (or the default admin button) for a screen of the given
    // size in twips, each with its caption as tooltip unless told otherwise.
    void create(int widthTwips, int heightTwips, bool withToolTips);
    // Where the buttons' twips count from, in pixels of the screen widget: the primary monitor's top-left
    // corner. The buttons move with it.
    void setOrigin(QPoint origin);
    QPoint origin() const { return m_origin; }
    // A button's rectangle on the screen widget, from its position and size in twips.
    QRect placed(double left, double top, double width, double height) const;
    // Removes every button made at run time (all but the template element 0).
    void removeAll();
    // Enables (or disables) buttons 1 to count.
    void setEnabled(int count, bool on);
    // How many buttons the button list file holds right now (the list in memory when it cannot be read).
    int countOnFile() const;

    QList<QPushButton*>& list() { return m_buttons; }

  signals:
    void clicked(int index);

  private:
    QPushButton* newButton();
    // Tab goes through the buttons as they stand on the screen: top to bottom, then left to right.
    void orderTabsByPosition();

    const Services& m_services;
    QWidget* m_screen;
    QObject* m_watcher;
    QList<QPushButton*> m_buttons;
    QPoint m_origin;
};

} // namespace wh
