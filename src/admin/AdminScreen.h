#pragma once
// AdminScreen: the admin screen, the hub of admin mode.

#include "config/AppContext.h"

#include <QWidget>

class QAbstractButton;

namespace wh {

class AdminScreen final : public QWidget {
    Q_OBJECT
  public:
    explicit AdminScreen(AppContext& ctx);

    QAbstractButton* button(const char* name) const;

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    void onChangeClicked();
    void onLogClicked();
    void onAddClicked();
    void onAutoLoadClicked();
    void onLayoutClicked();
    void onAboutClicked();
    void onSettingsClicked();
    void onExitClicked();
    void onReturnClicked();

    // Shows a window opened from here and unloads the admin screen; the window brings it back.
    void handOver(QWidget* window);

    AppContext& m_ctx;
};

// The admin screen is loaded at most once. ShowAdminScreen loads it when needed and shows it.
AdminScreen* showAdminScreen(AppContext& ctx);
AdminScreen* currentAdminScreen();
void unloadAdminScreen();

} // namespace wh
