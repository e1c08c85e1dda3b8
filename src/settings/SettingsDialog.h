#pragma once
// The settings dialog: six tabbed pages editing every setting of the store except the admin password, plus
// the user list. OK writes the settings in one pass; Apply repaints the preview window beside it; Cancel and
// the close box write nothing. Whichever way it closes, it asks for the admin screen back (returnToAdmin).

#include "config/AppContext.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QToolButton;

namespace wh {

class ColorBox;
class ProgramLauncher;
class SettingsPreview;

class SettingsDialog final : public QDialog {
    Q_OBJECT

  public:
    explicit SettingsDialog(AppContext& ctx, QWidget* parent = nullptr);
    ~SettingsDialog() override;

    // Fills every control from the settings store and users.lst, shows the preview and the dialog, and
    // returns at once (the dialog is not modal). OK and Apply are disabled afterwards.
    void load();

    // True from the first step of loading until the last control is filled: the handlers that write files or
    // cascade to other controls stay quiet meanwhile.
    bool CurrentlyLoading = false;

    SettingsPreview* preview() const { return m_preview; }

    // The colour depth the dialog sees; 0 (the default) asks the screen. For tests of low-colour displays.
    static void setDisplayDepthOverride(int bitsPerPixel);

  signals:
    // The dialog is closing (OK, Cancel or the close box): the admin screen is to be shown again.
    void returnToAdmin();
    // The settings were saved: the lock screen's idle count starts again.
    void idleCountReset();

  protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  public slots:
    void reject() override; // Esc and Cancel
    void accept() override; // Enter on OK

  private:
    // Building the window.
    void buildTabs();
    void buildGeneralPage(QWidget* page);
    void buildBackgroundPage(QWidget* page);
    void buildFontsPage(QWidget* page);
    void buildScreenSaverPage(QWidget* page);
    void buildUsersPage(QWidget* page);
    void buildFloppyExplorerPage(QWidget* page);
    QWidget* newPage(int index, const QString& caption);

    // Change tracking.
    void enableOk();
    void enableOkApply();

    // Tabs.
    void showSelectedPage();

    // Background, title and fonts.
    void backgroundOptionClicked(int index);
    void setBackgroundFrames(int index);
    void browsePicture();
    void colorValueChanged(QLineEdit* box);
    void fontButtonClicked(QPushButton* button);
    void changeForeColor();

    // Screen savers.
    void buildScreenSaverList();
    void screenSaverClicked();
    void previewScreenSaver();
    void configureScreenSaver();
    QString selectedScreenSaver() const;
    void runSaverProgram(const QString& commandLine, const QString& folder);
    void onSaverProgramFinished();

    // Users.
    void setUpUsers();
    void setUserScrollBar(int count);
    void showUser(int index);
    void setUserLabel();
    void applyEnableUsersRule();
    void enableUsersClicked();
    void userNameEdited(const QString& text);
    void userPasswordEdited(const QString& text);
    void addUser();
    void deleteUser();
    bool refuseUserText(const QString& text, const QString& title);

    // Floppy Explorer permissions.
    void fillFloppyExplorer();
    void floppyExplorerClicked();

    // Committing, applying and the preview.
    void commit();
    void apply();
    void paintPreviewPicture(bool clearFirst);
    void paintPreviewOnResize();
    void paintPreviewWhileLoading(const QString& storedType);
    void placePreview();
    void copySampleFontToPreview();
    void unload();
    int displayDepth() const;
    int selectedBackgroundType() const;

    AppContext& m_ctx;
    bool m_closing = false;
    bool m_programRunning = false; // a screen saver program started from here has not ended yet
    int m_userCount = 0;           // m: the users of the list shown on the Users page

    SettingsPreview* m_preview = nullptr;
    ProgramLauncher* m_launcher = nullptr; // the saver preview and configure programs

    // General.

    // Background.

    // Fonts and title.
    QPushButton* sampleButton() const { return m_sampleButton; }

    // Screen saver.

    // Users.

    // Floppy Explorer.

  private:
    // Controls (their object names are those the tests look up).
    std::array<QToolButton*, 7> m_tabButtons{}; // 1..6
    std::array<QWidget*, 7> m_tabPages{};       // 1..6
    QPushButton* m_okButton = nullptr;
    QPushButton* m_applyButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QListWidget* m_adminShortcutList = nullptr;
    QCheckBox* m_recordLogCheck = nullptr;
    std::array<QRadioButton*, 3> m_backgroundOptions{};
    QGroupBox* m_pictureGroup = nullptr;
    QLineEdit* m_picturePathBox = nullptr;
    QPushButton* m_browsePictureButton = nullptr;
    QCheckBox* m_stretchPictureCheck = nullptr;
    QGroupBox* m_gradientGroup = nullptr;
    QLineEdit* m_startRedBox = nullptr;
    QLineEdit* m_startGreenBox = nullptr;
    QLineEdit* m_startBlueBox = nullptr;
    QLineEdit* m_endRedBox = nullptr;
    QLineEdit* m_endGreenBox = nullptr;
    QLineEdit* m_endBlueBox = nullptr;
    ColorBox* m_startColorBox = nullptr;
    ColorBox* m_endColorBox = nullptr;
    QPushButton* m_sampleButton = nullptr;
    QLineEdit* m_titleBox = nullptr;
    QPushButton* m_titleFontButton = nullptr;
    ColorBox* m_titleColorBox = nullptr;
    QPushButton* m_titleColorButton = nullptr;
    QListWidget* m_saverList = nullptr;
    QPushButton* m_configureSaverButton = nullptr;
    QPushButton* m_previewSaverButton = nullptr;
    QLineEdit* m_saverDelayBox = nullptr;
    QCheckBox* m_enableUsersCheck = nullptr;
    QGroupBox* m_usersGroup = nullptr;
    QLineEdit* m_userNameBox = nullptr;
    QLineEdit* m_userPasswordBox = nullptr;
    QScrollBar* m_userScrollBar = nullptr;
    QLabel* m_userCountLabel = nullptr;
    QPushButton* m_addUserButton = nullptr;
    QPushButton* m_deleteUserButton = nullptr;
    std::array<QCheckBox*, 8> m_explorerChecks{};
};

} // namespace wh
