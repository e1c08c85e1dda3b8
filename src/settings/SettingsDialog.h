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

    std::array<QToolButton*, 7> optTabs{}; // 1..6
    std::array<QWidget*, 7> pctTabs{};     // 1..6

    QPushButton* OKButton = nullptr;
    QPushButton* cmdApply = nullptr;
    QPushButton* CancelButton = nullptr;

    // General.
    QListWidget* lstAdminButton = nullptr;
    QCheckBox* chkLog = nullptr;

    // Background.
    std::array<QRadioButton*, 3> Option1{};
    QGroupBox* fraPictureOptions = nullptr;
    QLineEdit* txtPicturePath = nullptr;
    QPushButton* BrowsePicturePath = nullptr;
    QCheckBox* chkStretchPicture = nullptr;
    QGroupBox* fraColors = nullptr;
    QLineEdit* txtStartR = nullptr;
    QLineEdit* txtStartG = nullptr;
    QLineEdit* txtStartB = nullptr;
    QLineEdit* txtEndR = nullptr;
    QLineEdit* txtEndG = nullptr;
    QLineEdit* txtEndB = nullptr;
    ColorBox* pctStartColor = nullptr;
    ColorBox* pctEndColor = nullptr;

    // Fonts and title.
    QPushButton* Command1 = nullptr;
    QLineEdit* txtMainTitle = nullptr;
    QPushButton* Command2 = nullptr;
    ColorBox* pctTitleColor = nullptr;
    QPushButton* cmdChangeForeColor = nullptr;

    // Screen saver.
    QListWidget* lstSS = nullptr;
    QPushButton* cmdConfigureScreenSaver = nullptr;
    QPushButton* cmdPreviewScreenSaver = nullptr;
    QLineEdit* txtScreenSaverDelay = nullptr;

    // Users.
    QCheckBox* chkEnableUsers = nullptr;
    QGroupBox* fraUsers = nullptr;
    QLineEdit* txtUserName = nullptr;
    QLineEdit* txtUserPassword = nullptr;
    QScrollBar* hscUsers = nullptr;
    QLabel* lblUsers = nullptr;
    QPushButton* cmdAddUser = nullptr;
    QPushButton* cmdDeleteUser = nullptr;

    // Floppy Explorer.
    std::array<QCheckBox*, 8> chkFE{};
};

} // namespace wh
