#pragma once
// LockScreen: the lock screen. A borderless window over the whole screen with the title, the "Unlock" label,
// the clock, the background and the buttons the administrator placed (or the user log-in panel).

#include "ui/PaintSurface.h"

#include <QDateTime>
#include <QList>
#include <QString>

class QKeyEvent;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTimer;

namespace wh {

struct AppContext;

// The access-key caption of the hidden admin button for the selected admin shortcut text ("" when the
// list has no selection): "Alt+A" gives "&A", "Alt+Space" "& ", "Alt+Shift+1 (!)" "&!".
QString AdminShortcutCaption(const QString& shortcutText);

class LockScreen final : public PaintSurface {
    Q_OBJECT
  public:
    explicit LockScreen(AppContext& ctx, QWidget* parent = nullptr);
    ~LockScreen() override;

    // The load: builds the screen in its fixed order. Run once per instance.
    void load();
    // Unload: stops the timer and closes the window for good (it deletes itself later).
    void unload();
    bool isUnloading() const { return m_unloading; }

    // Builds the buttons from the button list file (or the default admin button), each with its caption as
    // tooltip unless told otherwise (the build after a user log-in gives none).
    void CreateButtons(bool withToolTips = true);
    // Applies "BackgroundType": picture stretched or centred, gradient, or solid colour.
    void PaintBackground();
    // Runs the special action a path names ("&Admin", "&ShutDown", …), or nothing.
    void RunSpecialPath(const QString& path);
    // The clock label: "h:mm AM" with the date as tooltip.
    void UpdateClock();
    // One tick of the idle timer: counts the idle second, starts the screen saver at the delay, refreshes
    // the clock at each full minute.
    void tmrSS_Timer();
    // Runs the saver "ScreenSaverPath" names (events 18 and 19 around it) and starts the idle count anew.
    void RunScreenSaver(const QString& saver);
    // The user log-in panel's buttons.
    void cmdLogIn_Click();
    void cmdShutDown_Click();
    // Shows the log-in panel, its user name box ready for typing.
    void ShowLogInPanel();
    // Fills ButtonFont from the settings store.
    void LoadButtonFont();
    // The title label from "TitleSettings", centred near the top.
    void ApplyTitle();

    // The window's size in twips.
    double widthTwips() const { return scaleWidth(); }
    double heightTwips() const { return scaleHeight(); }

    AppContext& context() { return m_ctx; }

    QLabel* lblTitle = nullptr;
    QLabel* lblUnlock = nullptr;
    QLabel* lblTimeDate = nullptr;
    QLabel* lblBuildNumber = nullptr;
    QLabel* pctBackground = nullptr;
    QPushButton* cmdAdmin = nullptr;
    QListWidget* lstAdminButton = nullptr;
    // The button control array; element 0 is the hidden template.
    QList<QPushButton*> cmdButton;
    QWidget* pctLogIn = nullptr;
    QLabel* lblLogIn = nullptr;
    QLabel* lblUsername = nullptr;
    QLineEdit* txtUsername = nullptr;
    QLabel* lblPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdLogIn = nullptr;
    QPushButton* cmdShutDown = nullptr;
    QTimer* tmrSS = nullptr;

  signals:
    void unloaded();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void cmdButton_Click(int index);
    // True for the key combination of cmdAdmin's access key.
    bool IsAdminShortcut(const QKeyEvent& event) const;
    void lblUnlock_Click();
    void BuildLogInPanel();
    // The log-in panel's pictures come from the icon theme, whose search is slow: they are looked up when
    // the panel is first shown, not while the lock screen is being put up.
    void LoadPanelIcons();
    // Removes every button made at run time (all but the template element 0).
    void RemoveButtons();
    void RunExplorer();
    void RunMsDos();
    void LogOut();
    // Mouse moves and key presses on the lock screen count as activity.
    void WatchActivity(QWidget* w);
    void HideCursor();
    void ShowCursor();
    // The background picture at its own size or stretched, as "StretchPicture" says.
    void PlacePicture(bool stretch);
    void LoadPicture();
    void RunAdminLogIn();
    QPushButton* NewButton();

    AppContext& m_ctx;
    QPixmap m_picture;
    bool m_stretchPicture = true;
    bool m_loaded = false;
    bool m_unloading = false;
    bool m_panelIcons = false;
    int m_cursorHidden = 0;
    QDateTime m_clockMinute; // the minute the clock shows
};

// Offers to install an auto-load file from drive A: over the lock screen; a new installation's background,
// button font and title are applied to it at once.
bool InstallAutoLoadFile(LockScreen& mainScreen);

} // namespace wh
