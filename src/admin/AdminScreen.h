#pragma once
// AdminScreen: the admin screen, the hub of admin mode. Adding a button and the About box are its own; every
// other button asks, by a signal, for a window somebody else owns (the application controller shows it and
// unloads the admin screen).

#include "config/Services.h"

#include <QWidget>

class QAbstractButton;

namespace wh {

class AdminScreen final : public QWidget {
    Q_OBJECT
  public:
    explicit AdminScreen(const Services& ctx);

    QAbstractButton* button(const char* name) const;

  signals:
    void passwordChangeRequested();
    void eventLogRequested();
    void autoLoadRequested();
    // The instructions have been read; layout editing on a new main screen follows.
    void layoutEditingRequested();
    void settingsRequested();
    // The button list is saved first in these two.
    void exitRequested();
    void lockRequested();

  private:
    void onAddClicked();
    void onLayoutClicked();
    void onAboutClicked();
    void onExitClicked();
    void onReturnClicked();

    const Services& m_services;
};

} // namespace wh
