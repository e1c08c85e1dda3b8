#pragma once
// The settings dialog: six tabbed pages editing every setting of the store except the admin password, plus
// the user list. OK writes the settings in one pass; Apply repaints the preview window beside it; Cancel and
// the close box write nothing. Whichever way it closes, it asks for the admin screen back (returnToAdmin).

#include "config/Services.h"

#include <QDialog>

#include <array>

class QPushButton;
class QToolButton;

namespace wh {

class BackgroundPage;
class ExplorerPage;
class FontsPage;
class GeneralPage;
class ScreenSaverPage;
class SettingsPreview;
class UsersPage;

class SettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit SettingsDialog(const Services& ctx, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Fills every control from the settings store and users.lst, shows the preview and the dialog, and
    // returns at once (the dialog is not modal). OK and Apply are disabled afterwards.
    void load();

    // True from the first step of loading until the last control is filled: the handlers that write files or
    // cascade to other controls stay quiet meanwhile.
    bool CurrentlyLoading = false;

    SettingsPreview* preview() const { return m_preview; }

  signals:
    // The dialog is closing (OK, Cancel or the close box): the admin screen is to be shown again.
    void returnToAdmin();
    // The settings were saved: the lock screen's idle count starts again.
    void idleCountReset();

  protected:
    void closeEvent(QCloseEvent* event) override;

  public slots:
    void reject() override; // Esc and Cancel
    void accept() override; // Enter on OK

  private:
    void buildTabs();
    void showSelectedPage();
    void enableOk();
    void enableOkApply();
    void onSaverProgramStarting();
    void onSaverProgramFinished();

    void commit();
    void apply();
    void unload();
    void placePreview();
    void copySampleFontToPreview();
    int displayDepth() const;

    const Services& m_services;
    bool m_closing = false;
    bool m_programRunning = false; // a screen saver program started from here has not ended yet

    std::array<QToolButton*, 7> m_tabButtons{}; // 1..6
    std::array<QWidget*, 7> m_tabPages{};       // 1..6
    GeneralPage* m_general = nullptr;
    BackgroundPage* m_background = nullptr;
    FontsPage* m_fonts = nullptr;
    ScreenSaverPage* m_screenSaver = nullptr;
    UsersPage* m_users = nullptr;
    ExplorerPage* m_explorer = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    SettingsPreview* m_preview = nullptr;
};

} // namespace wh
