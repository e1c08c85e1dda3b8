#include "settings/SettingsDialog.h"

#include "config/ItemFile.h"
#include "config/ScreenSaverList.h"
#include "config/SettingsStore.h"
#include "config/UserList.h"
#include "lock/ProgramLauncher.h"
#include "log/EventLog.h"
#include "platform/Platform.h"
#include "settings/ColorBox.h"
#include "settings/SettingsPreview.h"
#include "ui/ColorFontDialogs.h"
#include "ui/Colors.h"
#include "ui/FileDialogs.h"
#include "ui/Fonts.h"
#include "ui/Gradient.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QFontMetrics>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyle>
#include <QToolButton>

#include <algorithm>

namespace wh {

namespace {
// The window's inner area: the pages are as wide as the window, and the three buttons sit below them.
constexpr int kClientWidth = 4572;
constexpr int kClientHeight = 7320;
constexpr int kPageTop = 1560;
constexpr int kPageWidth = 4572;
constexpr int kPageHeight = 5052;
constexpr int kButtonsTop = 6840;

int g_depthOverride = 0;

// The picture of each tab button, repeated at the top left of its page (index 0 unused).
const QStyle::StandardPixmap kTabIcons[7] = {QStyle::SP_CustomBase,   QStyle::SP_FileDialogInfoView,
                                             QStyle::SP_DesktopIcon,  QStyle::SP_FileDialogDetailedView,
                                             QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon,
                                             QStyle::SP_DriveFDIcon};

template <class W> W* named(W* widget, const char* name) {
    widget->setObjectName(QLatin1String(name));
    return widget;
}

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsRect(left, top, width, height));
}

qint16 wholePoints(const QFont& f) {
    return static_cast<qint16>(std::clamp<qint64>(roundHalfEven(f.pointSizeF()), -32768, 32767));
}

// A font as the settings keep it: face, size in points and the four styles.
int Component(qint16 v) {
    return std::clamp<int>(v, 0, 255);
}
} // namespace

void SettingsDialog::setDisplayDepthOverride(int bitsPerPixel) {
    g_depthOverride = bitsPerPixel;
}

SettingsDialog::SettingsDialog(AppContext& ctx, QWidget* parent) : QDialog(parent), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Wardenhouse Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setAttribute(Qt::WA_DeleteOnClose);
    m_launcher = new ProgramLauncher(m_ctx.platform, this);
    connect(m_launcher, &ProgramLauncher::finished, this, &SettingsDialog::onSaverProgramFinished);
    setFixedSize(twipsToPixels(kClientWidth), twipsToPixels(kClientHeight));
    // The captions were laid out for an 8-point dialog font.
    QFont small = font();
    small.setPointSize(8);
    setFont(small);
    keepFocusAfterDialogs(this);

    buildTabs();

    m_okButton = named(new QPushButton(QStringLiteral("&OK"), this), "OKButton");
    m_okButton->setToolTip(QStringLiteral("Accept changes and close"));
    m_okButton->setDefault(true);
    m_okButton->setEnabled(false);
    place(m_okButton, 120, kButtonsTop, 1332, 372);
    connect(m_okButton, &QPushButton::clicked, this, &SettingsDialog::commit);

    m_applyButton = named(new QPushButton(QStringLiteral("&Apply"), this), "cmdApply");
    m_applyButton->setToolTip(QStringLiteral("Show changes in Preview Window"));
    m_applyButton->setEnabled(false);
    place(m_applyButton, 1620, kButtonsTop, 1332, 372);
    connect(m_applyButton, &QPushButton::clicked, this, &SettingsDialog::apply);

    m_cancelButton = named(new QPushButton(QStringLiteral("&Cancel"), this), "CancelButton");
    m_cancelButton->setToolTip(QStringLiteral("Reject changes and close"));
    place(m_cancelButton, 3120, kButtonsTop, 1332, 372);
    connect(m_cancelButton, &QPushButton::clicked, this, &SettingsDialog::unload);

    m_preview = new SettingsPreview(this);
    m_preview->onResize = [this] { paintPreviewOnResize(); };
}

SettingsDialog::~SettingsDialog() = default;

// ---------------------------------------------------------------------------------------------------------------
// Building the window

QWidget* SettingsDialog::newPage(int index, const QString& caption) {
    auto* page = new QWidget(this);
    page->setObjectName(QStringLiteral("pctTabs_%1").arg(index));
    place(page, 0, kPageTop, kPageWidth, kPageHeight);

    auto* icon = new QLabel(page);
    icon->setObjectName(QStringLiteral("imgTab_%1").arg(index));
    icon->setPixmap(style()->standardIcon(kTabIcons[index]).pixmap(32, 32));
    place(icon, 120, 120, 480, 480);

    auto* heading = new QLabel(caption, page);
    heading->setObjectName(QStringLiteral("lblHeading_%1").arg(index));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(28.2);
    f.setBold(true);
    place(heading, 660, 60, kPageWidth - 700, 720);
    // Where the face is wider than the one the page was drawn for, the heading shrinks until it fits.
    while (f.pointSizeF() > 12 && QFontMetrics(f).horizontalAdvance(caption) > heading->width())
        f.setPointSizeF(f.pointSizeF() - 1);
    heading->setFont(f);

    m_tabPages[index] = page;
    page->setVisible(index == 1);
    return page;
}

void SettingsDialog::buildTabs() {
    struct Tab {
        const char* caption;
        const char* tooltip;
        int x, y;
    };
    static const Tab tabs[7] = {{nullptr, nullptr, 0, 0},
                                {"General", "Show general settings", 0, 0},
                                {"Background", "Show background settings", 1320, 0},
                                {"Fonts and Title", "Show font and title settings", 2640, 0},
                                {"Screen Saver", "Show screen saver settings", 0, 720},
                                {"Users", "Show users settings", 1320, 720},
                                {"Floppy Explorer", "Show Floppy Explorer settings", 2640, 720}};
    // The tab buttons form a group of their own: exactly one is down, and the option buttons on the pages are
    // not part of it.
    auto* tabGroup = new QButtonGroup(this);
    tabGroup->setExclusive(true);
    for (int i = 1; i <= 6; ++i) {
        auto* b = new QToolButton(this);
        b->setObjectName(QStringLiteral("optTabs_%1").arg(i));
        b->setText(QLatin1String(tabs[i].caption));
        b->setToolTip(QLatin1String(tabs[i].tooltip));
        b->setIcon(style()->standardIcon(kTabIcons[i]));
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        // The longest caption ("Floppy Explorer") fits the button whole at 7 points.
        QFont tabFont = b->font();
        tabFont.setPointSize(7);
        b->setFont(tabFont);
        b->setCheckable(true);
        tabGroup->addButton(b, i);
        b->setChecked(i == 1);
        place(b, tabs[i].x, tabs[i].y, 1332, 732);
        connect(b, &QToolButton::toggled, this, &SettingsDialog::showSelectedPage);
        m_tabButtons[i] = b;
    }
    buildGeneralPage(newPage(1, QStringLiteral("General")));
    buildBackgroundPage(newPage(2, QStringLiteral("Background")));
    buildFontsPage(newPage(3, QStringLiteral("Fonts and Title")));
    buildScreenSaverPage(newPage(4, QStringLiteral("Screen Saver")));
    buildUsersPage(newPage(5, QStringLiteral("Users")));
    buildFloppyExplorerPage(newPage(6, QStringLiteral("Floppy Explorer")));
}

void SettingsDialog::buildGeneralPage(QWidget* page) {
    auto* frame = named(new QGroupBox(QStringLiteral("Admin Shortcut"), page), "fraAdminShortcut");
    place(frame, 120, 900, 4332, 2940);
    m_adminShortcutList = named(new QListWidget(frame), "lstAdminButton");
    m_adminShortcutList->setToolTip(QStringLiteral("Change the unlock key combination"));
    m_adminShortcutList->addItems(adminShortcutList());
    m_adminShortcutList->setCurrentRow(-1);
    place(m_adminShortcutList, 120, 300, 4092, 2520);
    // A selection made counts, not the focus frame the list puts on its first entry when it gets the focus.
    connect(m_adminShortcutList, &QListWidget::itemSelectionChanged, this, &SettingsDialog::enableOk);

    m_recordLogCheck = named(new QCheckBox(QStringLiteral("&Record log"), page), "chkLog");
    m_recordLogCheck->setToolTip(QStringLiteral("Record an event log"));
    m_recordLogCheck->setChecked(true);
    place(m_recordLogCheck, 120, 4020, 4332, 300);
    connect(m_recordLogCheck, &QCheckBox::toggled, this, &SettingsDialog::enableOk);
}

void SettingsDialog::buildBackgroundPage(QWidget* page) {
    auto* type = named(new QGroupBox(QStringLiteral("Background Type"), page), "fraBackgroundType");
    place(type, 120, 840, 4332, 600);
    const char* captions[3] = {"&Picture", "&Gradient", "&Solid"};
    const char* tips[3] = {"Enable picture background", "Enable gradient background",
                           "Enable solid color background"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QLatin1String(captions[i]), type);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setToolTip(QLatin1String(tips[i]));
        place(o, 120 + i * 1400, 240, 1360, 300);
        m_backgroundOptions[i] = o;
    }
    m_backgroundOptions[1]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        connect(m_backgroundOptions[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                backgroundOptionClicked(i);
        });
    }

    m_pictureGroup = named(new QGroupBox(QStringLiteral("Picture Options"), page), "fraPictureOptions");
    place(m_pictureGroup, 120, 1500, 4332, 1080);
    m_pictureGroup->setEnabled(false);
    m_picturePathBox = named(new QLineEdit(m_pictureGroup), "txtPicturePath");
    m_picturePathBox->setToolTip(QStringLiteral("Picture path (locked)"));
    place(m_picturePathBox, 120, 280, 2900, 330);
    m_browsePictureButton =
        named(new QPushButton(QStringLiteral("Bro&wse..."), m_pictureGroup), "BrowsePicturePath");
    m_browsePictureButton->setToolTip(QStringLiteral("Browse for a picture"));
    place(m_browsePictureButton, 3120, 260, 1092, 372);
    connect(m_browsePictureButton, &QPushButton::clicked, this, &SettingsDialog::browsePicture);
    m_stretchPictureCheck =
        named(new QCheckBox(QStringLiteral("Stretch to &fit screen"), m_pictureGroup), "chkStretchPicture");
    m_stretchPictureCheck->setToolTip(QStringLiteral("Stretch the picture out to fit the screen"));
    place(m_stretchPictureCheck, 120, 700, 4000, 300);
    connect(m_stretchPictureCheck, &QCheckBox::toggled, this, &SettingsDialog::enableOkApply);

    m_gradientGroup =
        named(new QGroupBox(QStringLiteral("Gradient /Solid Background Colors"), page), "fraColors");
    place(m_gradientGroup, 120, 2640, 4332, 1800);
    auto* start = new QLabel(QStringLiteral("Start"), m_gradientGroup);
    place(start, 120, 240, 1900, 255);
    auto* end = new QLabel(QStringLiteral("End"), m_gradientGroup);
    place(end, 2280, 240, 1900, 255);
    auto* line = new QFrame(m_gradientGroup);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    place(line, 2136, 240, 60, 1440);

    const char* rows[3] = {"&R", "&G", "&B"};
    const char* startNames[3] = {"txtStartR", "txtStartG", "txtStartB"};
    const char* endNames[3] = {"txtEndR", "txtEndG", "txtEndB"};
    const char* startTips[3] = {"Starting red value", "Starting green value", "Starting blue value"};
    const char* endTips[3] = {"Ending red value", "Ending green value", "Ending blue value"};
    QLineEdit* boxes[2][3];
    for (int col = 0; col < 2; ++col) {
        const int x = col == 0 ? 120 : 2280;
        for (int row = 0; row < 3; ++row) {
            auto* label = new QLabel(QLatin1String(rows[row]), m_gradientGroup);
            place(label, x, 560 + row * 380, 300, 300);
            auto* box = named(new QLineEdit(m_gradientGroup), col == 0 ? startNames[row] : endNames[row]);
            box->setToolTip(QLatin1String(col == 0 ? startTips[row] : endTips[row]));
            place(box, x + 300, 540 + row * 380, 600, 330);
            label->setBuddy(box);
            box->installEventFilter(this);
            connect(box, &QLineEdit::textChanged, this, [this, box] { colorValueChanged(box); });
            boxes[col][row] = box;
        }
    }
    m_startRedBox = boxes[0][0];
    m_startGreenBox = boxes[0][1];
    m_startBlueBox = boxes[0][2];
    m_endRedBox = boxes[1][0];
    m_endGreenBox = boxes[1][1];
    m_endBlueBox = boxes[1][2];
    m_startColorBox = named(new ColorBox(m_gradientGroup), "pctStartColor");
    m_startColorBox->setToolTip(QStringLiteral("Preview of starting color"));
    place(m_startColorBox, 1080, 540, 972, 972);
    m_endColorBox = named(new ColorBox(m_gradientGroup), "pctEndColor");
    m_endColorBox->setToolTip(QStringLiteral("Preview of ending color"));
    place(m_endColorBox, 3240, 540, 972, 972);
}

void SettingsDialog::buildFontsPage(QWidget* page) {
    auto* sample =
        named(new QGroupBox(QStringLiteral("Sample Button - Click to Change Button Font Styles"), page),
              "fraSampleButton");
    place(sample, 120, 840, 4332, 1380);
    // Where the face is wider than the one the page was drawn for, the long caption shrinks until it fits.
    for (QFont f = sample->font();
         f.pointSizeF() > 6 && sample->minimumSizeHint().width() > sample->width();) {
        f.setPointSizeF(f.pointSizeF() - 0.5);
        sample->setFont(f);
    }
    m_sampleButton = named(new QPushButton(QStringLiteral("&Sample Button"), sample), "Command1");
    m_sampleButton->setToolTip(QStringLiteral("Click to change button fonts"));
    place(m_sampleButton, 120, 300, 4092, 972);
    connect(m_sampleButton, &QPushButton::clicked, this, [this] { fontButtonClicked(m_sampleButton); });

    auto* title = named(new QGroupBox(QStringLiteral("Main Title"), page), "fraMainTitle");
    place(title, 120, 2280, 4332, 2700);
    auto* value = new QLabel(QStringLiteral("&Value:"), title);
    place(value, 120, 320, 640, 300);
    m_titleBox = named(new QLineEdit(title), "txtMainTitle");
    m_titleBox->setToolTip(QStringLiteral("Change title text, or delete to disable"));
    place(m_titleBox, 780, 300, 3432, 330);
    value->setBuddy(m_titleBox);
    connect(m_titleBox, &QLineEdit::textChanged, this, &SettingsDialog::enableOkApply);

    m_titleFontButton = named(new QPushButton(title), "Command2");
    m_titleFontButton->setToolTip(QStringLiteral("Click to change title font style"));
    place(m_titleFontButton, 120, 720, 4092, 1212);
    connect(m_titleFontButton, &QPushButton::clicked, this, [this] { fontButtonClicked(m_titleFontButton); });

    m_titleColorBox = named(new ColorBox(title), "pctTitleColor");
    m_titleColorBox->setToolTip(QStringLiteral("Title font color preview"));
    place(m_titleColorBox, 120, 2040, 600, 492);
    m_titleColorButton =
        named(new QPushButton(QStringLiteral("Change &ForeColor"), title), "cmdChangeForeColor");
    m_titleColorButton->setToolTip(QStringLiteral("Change the title color"));
    place(m_titleColorButton, 840, 2040, 3372, 492);
    connect(m_titleColorButton, &QPushButton::clicked, this, &SettingsDialog::changeForeColor);
}

void SettingsDialog::buildScreenSaverPage(QWidget* page) {
    m_saverList = named(new QListWidget(page), "lstSS");
    m_saverList->setToolTip(QStringLiteral("Pick a screen saver, or disable by choosing (None)"));
    m_saverList->addItems({QStringLiteral("(None)"), QStringLiteral("Blank Screen")});
    m_saverList->setCurrentRow(-1);
    place(m_saverList, 120, 840, 4332, 2760);
    connect(m_saverList, &QListWidget::currentRowChanged, this, &SettingsDialog::screenSaverClicked);

    m_configureSaverButton =
        named(new QPushButton(QStringLiteral("Con&figure"), page), "cmdConfigureScreenSaver");
    m_configureSaverButton->setToolTip(QStringLiteral("Configure the current screen saver"));
    place(m_configureSaverButton, 120, 3720, 2100, 420);
    connect(m_configureSaverButton, &QPushButton::clicked, this, &SettingsDialog::configureScreenSaver);
    m_previewSaverButton = named(new QPushButton(QStringLiteral("Pre&view"), page), "cmdPreviewScreenSaver");
    m_previewSaverButton->setToolTip(QStringLiteral("Preview the current screen saver"));
    place(m_previewSaverButton, 2352, 3720, 2100, 420);
    connect(m_previewSaverButton, &QPushButton::clicked, this, &SettingsDialog::previewScreenSaver);

    auto* label = new QLabel(QStringLiteral("&Delay (in minutes):"), page);
    place(label, 120, 4380, 2000, 300);
    m_saverDelayBox = named(new QLineEdit(page), "txtScreenSaverDelay");
    m_saverDelayBox->setToolTip(QStringLiteral("Change the screen saver delay"));
    place(m_saverDelayBox, 2160, 4350, 1200, 330);
    label->setBuddy(m_saverDelayBox);
    connect(m_saverDelayBox, &QLineEdit::textChanged, this, &SettingsDialog::enableOk);
}

void SettingsDialog::buildUsersPage(QWidget* page) {
    m_enableUsersCheck = named(new QCheckBox(QStringLiteral("&Enable User Login"), page), "chkEnableUsers");
    m_enableUsersCheck->setToolTip(QStringLiteral("Enable/disable multiple user logins"));
    place(m_enableUsersCheck, 120, 840, 4332, 300);
    connect(m_enableUsersCheck, &QCheckBox::toggled, this, &SettingsDialog::enableUsersClicked);

    m_usersGroup = named(new QGroupBox(QStringLiteral("Current User List"), page), "fraUsers");
    place(m_usersGroup, 120, 1260, 4332, 2160);
    auto* nameLabel = new QLabel(QStringLiteral("User Name:"), m_usersGroup);
    place(nameLabel, 120, 320, 1500, 300);
    m_userNameBox = named(new QLineEdit(m_usersGroup), "txtUserName");
    m_userNameBox->setToolTip(QStringLiteral("Edit this box to change"));
    place(m_userNameBox, 1680, 300, 2532, 330);
    connect(m_userNameBox, &QLineEdit::textEdited, this, &SettingsDialog::userNameEdited);
    auto* pwLabel = new QLabel(QStringLiteral("User Password:"), m_usersGroup);
    place(pwLabel, 120, 740, 1500, 300);
    m_userPasswordBox = named(new QLineEdit(m_usersGroup), "txtUserPassword");
    m_userPasswordBox->setToolTip(QStringLiteral("Edit this box to change"));
    place(m_userPasswordBox, 1680, 720, 2532, 330);
    connect(m_userPasswordBox, &QLineEdit::textEdited, this, &SettingsDialog::userPasswordEdited);
    m_userScrollBar = named(new QScrollBar(Qt::Horizontal, m_usersGroup), "hscUsers");
    m_userScrollBar->setRange(0, 0);
    place(m_userScrollBar, 120, 1200, 4092, 255);
    connect(m_userScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (!CurrentlyLoading)
            showUser(v);
    });
    m_userCountLabel = named(new QLabel(QStringLiteral("User 0 of 0"), m_usersGroup), "lblUsers");
    m_userCountLabel->setAlignment(Qt::AlignCenter);
    place(m_userCountLabel, 120, 1560, 4092, 300);

    m_addUserButton = named(new QPushButton(QStringLiteral("&Add User"), page), "cmdAddUser");
    m_addUserButton->setToolTip(QStringLiteral("Add a new user"));
    place(m_addUserButton, 120, 3540, 2100, 420);
    connect(m_addUserButton, &QPushButton::clicked, this, &SettingsDialog::addUser);
    m_deleteUserButton = named(new QPushButton(QStringLiteral("&Delete User"), page), "cmdDeleteUser");
    m_deleteUserButton->setToolTip(QStringLiteral("Delete the current user"));
    place(m_deleteUserButton, 2352, 3540, 2100, 420);
    connect(m_deleteUserButton, &QPushButton::clicked, this, &SettingsDialog::deleteUser);
}

void SettingsDialog::buildFloppyExplorerPage(QWidget* page) {
    auto* text = named(new QLabel(page), "lblFloppyExplorer");
    text->setText(QStringLiteral(
        "Floppy Explorer is a built-in utility similar to Windows Explorer. The only two differences are "
        "that FE "
        "only allows viewing files on the A: drive, and that its capability are very limited and can be "
        "controlled by the administrator.  To activate or deactivate features of Floppy Explorer, click the "
        "checkboxes below:"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(text, 120, 780, 4332, 1500);

    struct Box {
        const char* caption;
        const char* tooltip;
    };
    static const Box boxes[8] = {{"&Folder Options", "Enable/disable folder options"},
                                 {"&Create Folder", "Enable/disable Create Folder option"},
                                 {"&Delete Folder", "Enable/disable Delete Folder option"},
                                 {"Fi&le Options", "Enable/disable file options"},
                                 {"Co&py File", "Enable/disable Copy File option"},
                                 {"D&elete File", "Enable/disable Delete File option"},
                                 {"&Rename File", "Enable/disable Rename File option"},
                                 {"&Move File", "Enable/disable Move File option"}};
    int y = 2340;
    for (int i = 0; i < 8; ++i) {
        auto* c = new QCheckBox(QLatin1String(boxes[i].caption), page);
        c->setObjectName(QStringLiteral("chkFE_%1").arg(i));
        c->setToolTip(QLatin1String(boxes[i].tooltip));
        const bool group = i == 0 || i == 3;
        if (group && i == 3)
            y += 120;
        place(c, group ? 120 : 480, y, group ? 4332 : 3972, 300);
        y += 300;
        c->setEnabled(group); // the members wait for their group
        connect(c, &QCheckBox::toggled, this, &SettingsDialog::floppyExplorerClicked);
        m_explorerChecks[i] = c;
    }
}

// ---------------------------------------------------------------------------------------------------------------
// Loading

void SettingsDialog::load() {
    const Settings& s = *m_ctx.settings;
    CurrentlyLoading = true;

    // The colour boxes first: their change rule clamps them and colours the two colour boxes.
    const GradientTexts gradient = s.gradientTexts();
    m_startRedBox->setText(gradient.startRed);
    m_startGreenBox->setText(gradient.startGreen);
    m_startBlueBox->setText(gradient.startBlue);
    m_endRedBox->setText(gradient.endRed);
    m_endGreenBox->setText(gradient.endGreen);
    m_endBlueBox->setText(gradient.endBlue);

    if (const auto i = s.adminShortcutIndex()) {
        if (*i >= 0 && *i < m_adminShortcutList->count()) {
            m_adminShortcutList->setCurrentRow(*i);
        } else {
            m_adminShortcutList->clearSelection(); // outside the list: no entry selected
            m_adminShortcutList->setCurrentRow(-1);
        }
    }

    m_titleFontButton->setText(QStringLiteral("Main Title Font\nPreview\n\nClick to change"));

    const ButtonFontSpec bf = s.buttonFont();
    m_sampleButton->setFont(buttonFontOf(bf));
    {
        QFont f = m_titleFontButton->font();
        applyTitleFont(f, s.titleFont());
        m_titleFontButton->setFont(f);
    }

    // The preview stands beside the dialog while it is open.
    m_preview->show();
    m_preview->sampleButton()->setFont(buttonFontOf(bf));
    if (const QScreen* scr = screen()) {
        const QRect area = scr->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();

    if (const auto v = s.stretchPicture())
        m_stretchPictureCheck->setChecked(*v != 0);

    m_preview->loadPicture(s.picturePath());
    paintPreviewWhileLoading(s.backgroundTypeText());

    {
        const qint64 log = s.recordLogChoice();
        if (log == 0 || log == 1)
            m_recordLogCheck->setChecked(log == 1);
    }

    placePreview();

    {
        const qint64 type = s.backgroundChoice();
        if (type >= 0 && type <= 2) {
            m_backgroundOptions[type]->setChecked(true);
            setBackgroundFrames(static_cast<int>(type));
        }
    }

    if (displayDepth() < 16) {
        m_backgroundOptions[1]->setEnabled(false);
        if (m_backgroundOptions[1]->isChecked())
            m_backgroundOptions[2]->setChecked(true);
    }

    m_titleBox->setText(s.titleCaption());
    m_picturePathBox->setText(s.picturePath());
    if (const auto c = s.titleColor())
        m_titleColorBox->setBackColor(*c);

    buildScreenSaverList();

    // EnableUsers is a flag like every other reader takes it, so "True" (as an auto-load file may carry it)
    // shows checked and is not turned off by the next OK.
    if (const auto v = s.usersEnabled())
        m_enableUsersCheck->setChecked(*v);

    setUpUsers();
    fillFloppyExplorer();

    CurrentlyLoading = false;
    m_okButton->setEnabled(false);
    m_applyButton->setEnabled(false);
}

int SettingsDialog::displayDepth() const {
    if (g_depthOverride > 0)
        return g_depthOverride;
    const QScreen* scr = screen();
    return scr ? scr->depth() : 32;
}

// ---------------------------------------------------------------------------------------------------------------
// Change tracking and tabs

void SettingsDialog::enableOk() {
    m_okButton->setEnabled(true);
}

void SettingsDialog::enableOkApply() {
    m_okButton->setEnabled(true);
    m_applyButton->setEnabled(true);
}

void SettingsDialog::showSelectedPage() {
    for (int i = 1; i <= 6; ++i)
        m_tabPages[i]->setVisible(m_tabButtons[i]->isChecked());
}

// ---------------------------------------------------------------------------------------------------------------
// Background, title and fonts

void SettingsDialog::setBackgroundFrames(int index) {
    m_pictureGroup->setEnabled(index == 0);
    m_gradientGroup->setEnabled(index != 0);
    if (index != 0) {
        const bool ends = index == 1;
        m_endRedBox->setEnabled(ends);
        m_endGreenBox->setEnabled(ends);
        m_endBlueBox->setEnabled(ends);
    }
}

void SettingsDialog::backgroundOptionClicked(int index) {
    setBackgroundFrames(index);
    enableOkApply();
}

int SettingsDialog::selectedBackgroundType() const {
    for (int i = 0; i < 3; ++i) {
        if (m_backgroundOptions[i]->isChecked())
            return i;
    }
    return -1;
}

void SettingsDialog::browsePicture() {
    const auto [folder, file] = splitPath(m_picturePathBox->text());
    const std::vector<FileFilter> filters{
        {QStringLiteral("All Image Files (*.bmp, *.gif, *.jpg, *.jpeg, *.wmf, *.ico)"),
         QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.wmf;*.ico")},
        {QStringLiteral("Windows Bitmaps (*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("GIF Images (*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("JPEG Images (*.jpg, *.jpeg)"), QStringLiteral("*.jpg;*.jpeg")},
        {QStringLiteral("Windows Metafile Images (*.wmf)"), QStringLiteral("*.wmf")},
        {QStringLiteral("Icons (*.ico)"), QStringLiteral("*.ico")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
    };
    const QString chosen = showOpenDialog(this, file, folder, filters, 1, QStringLiteral(".bmp"),
                                          QStringLiteral("Open Picture File..."), 0);
    if (chosen.isEmpty())
        return;
    m_picturePathBox->setText(chosen);
    enableOkApply();
}

bool SettingsDialog::eventFilter(QObject* watched, QEvent* event) {
    // The colour value boxes take digits only: any other character typed is dropped. Editing keys and
    // shortcuts (Backspace, arrows, Ctrl+V) work as in any text box.
    if (event->type() == QEvent::KeyPress) {
        const bool colourBox = watched == m_startRedBox || watched == m_startGreenBox ||
                               watched == m_startBlueBox || watched == m_endRedBox ||
                               watched == m_endGreenBox || watched == m_endBlueBox;
        if (colourBox) {
            auto* ke = static_cast<QKeyEvent*>(event);
            const QString t = ke->text();
            if (!(ke->modifiers() & Qt::ControlModifier) && !t.isEmpty() && t.at(0).isPrint()) {
                const QChar c = t.at(0);
                if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                    return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}

void SettingsDialog::colorValueChanged(QLineEdit* box) {
    enableOkApply();
    const double n = leadingNumber(box->text());
    if (n < 0) {
        box->setText(QStringLiteral("0")); // runs this rule again with the new text
        return;
    }
    if (n > 255) {
        box->setText(QStringLiteral("255"));
        return;
    }
    const bool start = box == m_startRedBox || box == m_startGreenBox || box == m_startBlueBox;
    QLineEdit* r = start ? m_startRedBox : m_endRedBox;
    QLineEdit* g = start ? m_startGreenBox : m_endGreenBox;
    QLineEdit* b = start ? m_startBlueBox : m_endBlueBox;
    ColorBox* target = start ? m_startColorBox : m_endColorBox;
    if (!r || !g || !b || !target)
        return; // still being built
    const auto rv = toInteger(r->text());
    const auto gv = toInteger(g->text());
    const auto bv = toInteger(b->text());
    if (rv && gv && bv)
        target->setBackColor(storedFromColor(QColor(Component(*rv), Component(*gv), Component(*bv))));
}

void SettingsDialog::fontButtonClicked(QPushButton* button) {
    const QFont f = button->font();
    const FontChoice c =
        showFont(this, f.family(), wholePoints(f), f.bold(), f.italic(), f.underline(), f.strikeOut());
    if (c.cancelled())
        return;
    button->setFont(makeFont(c.FontName, c.Size, c.Bold, c.Italic, c.Underline, c.StrikeThru));
    enableOkApply();
}

void SettingsDialog::changeForeColor() {
    const qint32 c = showColor(this, m_titleColorBox->backColor());
    if (c == -1)
        return;
    m_titleColorBox->setBackColor(c);
    enableOkApply();
}

// ---------------------------------------------------------------------------------------------------------------
// Screen savers

void SettingsDialog::buildScreenSaverList() {
    const SaverFolders folders = SaverFolders::from(m_ctx.conf, m_ctx.AppPath);
    {
        const QSignalBlocker block(m_saverList);
        m_saverList->clear();
        m_saverList->addItems(screenSaverEntries(folders));
        m_saverList->setCurrentRow(-1);
    }
    const bool any = m_saverList->count() > 0;
    m_configureSaverButton->setEnabled(any);
    m_previewSaverButton->setEnabled(any);

    const QString stored = m_ctx.settings->screenSaverPath();
    int row = -1;
    for (int i = 0; i < m_saverList->count(); ++i) {
        if (m_saverList->item(i)->text() == stored)
            row = i;
    }
    if (row < 0) {
        const auto none =
            m_saverList->findItems(QStringLiteral("(None)"), Qt::MatchExactly | Qt::MatchCaseSensitive);
        if (!none.isEmpty())
            row = m_saverList->row(none.first());
    }
    m_saverList->setCurrentRow(row); // runs the click rule

    const QString minutes = delayMinutesText(m_ctx.settings->screenSaverDelayText());
    if (!minutes.isEmpty())
        m_saverDelayBox->setText(minutes);
}

QString SettingsDialog::selectedScreenSaver() const {
    const QListWidgetItem* item = m_saverList->currentItem();
    return item ? item->text() : QString();
}

void SettingsDialog::screenSaverClicked() {
    const bool program = isSaverProgramEntry(selectedScreenSaver());
    m_configureSaverButton->setEnabled(program);
    m_previewSaverButton->setEnabled(program);
    enableOk();
}

void SettingsDialog::previewScreenSaver() {
    const QString entry = selectedScreenSaver();
    if (!isSaverProgramEntry(entry) || !m_ctx.platform)
        return;
    const SaverFolders folders = SaverFolders::from(m_ctx.conf, m_ctx.AppPath);
    QString folder = saverFolderOf(entry, folders);
    folder.chop(1);
    runSaverProgram(screenSaverCommand(entry, folders) + QStringLiteral(" /s"), folder);
}

void SettingsDialog::configureScreenSaver() {
    const QString entry = selectedScreenSaver();
    if (!isSaverProgramEntry(entry))
        return;
    if (m_ctx.platform) {
        const SaverFolders folders = SaverFolders::from(m_ctx.conf, m_ctx.AppPath);
        QString folder = saverFolderOf(entry, folders);
        folder.chop(1);
        runSaverProgram(screenSaverCommand(entry, folders), folder);
    }
    enableOk();
}

void SettingsDialog::runSaverProgram(const QString& commandLine, const QString& folder) {
    // The dialog and its preview keep painting but take no input until the program ends: nothing may close
    // the dialog while it runs.
    m_programRunning = true;
    setEnabled(false);
    m_preview->setEnabled(false);
    m_launcher->start(commandLine, folder);
}

void SettingsDialog::onSaverProgramFinished() {
    m_preview->setEnabled(true);
    setEnabled(true);
    m_programRunning = false;
}

// ---------------------------------------------------------------------------------------------------------------
// Users

void SettingsDialog::setUserScrollBar(int count) {
    const QSignalBlocker block(m_userScrollBar);
    if (count > 0) {
        m_userScrollBar->setRange(1, count);
        m_userScrollBar->setSingleStep(1);
        m_userScrollBar->setPageStep(count / 5 + 1);
        m_userScrollBar->setValue(1);
    } else {
        m_userScrollBar->setRange(0, 0);
    }
}

void SettingsDialog::setUserLabel() {
    m_userCountLabel->setText(
        QStringLiteral("User %1 of %2").arg(m_userScrollBar->value()).arg(m_userScrollBar->maximum()));
}

void SettingsDialog::showUser(int index) {
    if (m_userCount > 0 && index >= 1 && index < static_cast<int>(m_ctx.UserTable.size())) {
        const UserRecord& u = m_ctx.UserTable[index];
        // Showing a user is not an edit: setText raises no edit, so nothing is written.
        if (m_userNameBox->text() != u.UserName)
            m_userNameBox->setText(u.UserName);
        if (m_userPasswordBox->text() != u.UserPassword)
            m_userPasswordBox->setText(u.UserPassword);
    }
    setUserLabel();
}

void SettingsDialog::setUpUsers() {
    ensureUserFile(m_ctx);
    const int n = loadUserTable(m_ctx);
    m_userCount = std::max(n, 0);
    setUserScrollBar(m_userCount);
    const bool any = m_userCount > 0;
    if (any)
        showUser(1);
    m_deleteUserButton->setEnabled(any);
    m_userNameBox->setEnabled(any);
    m_userPasswordBox->setEnabled(any);
    setUserLabel();
    applyEnableUsersRule();
}

void SettingsDialog::applyEnableUsersRule() {
    const bool on = m_enableUsersCheck->isChecked();
    m_usersGroup->setEnabled(on);
    m_addUserButton->setEnabled(on);
    if (on) {
        const bool any = m_userCount != 0;
        m_deleteUserButton->setEnabled(any);
        m_userNameBox->setEnabled(any);
        m_userPasswordBox->setEnabled(any);
    } else {
        m_deleteUserButton->setEnabled(false);
    }
}

void SettingsDialog::enableUsersClicked() {
    applyEnableUsersRule();
    enableOk();
}

bool SettingsDialog::refuseUserText(const QString& text, const QString& title) {
    // users.lst quotes every value and has no escape, and holds Windows-1252 text only.
    if (isStorableItemText(text) && toCp1252Strict(text))
        return false;
    MessageBox::show(
        this,
        QStringLiteral("A user name or password cannot contain a double quote (\") or a line break, "
                       "and only characters of the Western European (Windows-1252) character set "
                       "can be stored."),
        title, MessageBox::Icon::Critical);
    return true;
}

void SettingsDialog::userNameEdited(const QString& text) {
    if (CurrentlyLoading || m_userCount <= 0)
        return;
    const int v = m_userScrollBar->value();
    if (v < 1 || v >= static_cast<int>(m_ctx.UserTable.size()))
        return;
    if (refuseUserText(text, QStringLiteral("Edit User - Error"))) {
        m_userNameBox->setText(m_ctx.UserTable[v].UserName);
        return;
    }
    m_ctx.UserTable[v].UserName = text;
    saveUserTable(m_ctx, m_userCount);
    const int n = loadUserTable(m_ctx);
    if (n <= 0)
        return;
    // The edited user stays shown at its new sorted place.
    int found = 0;
    for (int i = 1; i <= n && i < static_cast<int>(m_ctx.UserTable.size()); ++i) {
        if (m_ctx.UserTable[i].UserName == text)
            found = i;
    }
    if (found > 0) {
        if (m_userScrollBar->value() != found)
            m_userScrollBar->setValue(found); // shows the user and sets the label
        else
            showUser(found);
    }
}

void SettingsDialog::userPasswordEdited(const QString& text) {
    if (CurrentlyLoading || m_userCount <= 0)
        return;
    const int v = m_userScrollBar->value();
    if (v < 1 || v >= static_cast<int>(m_ctx.UserTable.size()))
        return;
    if (refuseUserText(text, QStringLiteral("Edit User - Error"))) {
        m_userPasswordBox->setText(m_ctx.UserTable[v].UserPassword);
        return;
    }
    m_ctx.UserTable[v].UserPassword = text;
    saveUserTable(m_ctx, m_userCount);
}

void SettingsDialog::addUser() {
    const QString title = QStringLiteral("New User");
    const auto name = MessageBox::inputBox(this, QStringLiteral("Enter new user name:"), title);
    if (!name || name->isEmpty())
        return;
    if (refuseUserText(*name, QStringLiteral("New User - Error")))
        return;
    const auto password = MessageBox::inputBox(this, QStringLiteral("Enter new user password:"), title);
    if (!password || password->isEmpty())
        return;
    if (refuseUserText(*password, QStringLiteral("New User - Error")))
        return;
    for (int i = 1; i <= m_userCount && i < static_cast<int>(m_ctx.UserTable.size()); ++i) {
        if (m_ctx.UserTable[i].UserName.compare(*name, Qt::CaseInsensitive) == 0) {
            MessageBox::show(this, QStringLiteral("Username already taken!"),
                             QStringLiteral("New User - Error"), MessageBox::Icon::Critical);
            return;
        }
    }
    appendUser(m_ctx, *name, *password);
    const int n = loadUserTable(m_ctx);
    m_userCount = std::max(n, 0);
    setUserScrollBar(m_userCount);
    if (m_userCount > 0)
        showUser(1);
    setUserLabel();
    enableOk();
    // A user that failed to reach the file is not in the list: nothing to edit or delete then.
    const bool any = m_userCount > 0;
    m_deleteUserButton->setEnabled(any);
    m_userNameBox->setEnabled(any);
    m_userPasswordBox->setEnabled(any);
    MessageBox::show(this, QStringLiteral("User addition successful!"), QStringLiteral("New User - Success"),
                     MessageBox::Icon::Information);
}

void SettingsDialog::deleteUser() {
    if (m_userCount <= 0)
        return;
    const auto answer = MessageBox::show(this,
                                         QStringLiteral("Are you sure you want to delete the user ") +
                                             m_userNameBox->text() + QLatin1Char('?'),
                                         QStringLiteral("Delete User?"), MessageBox::Icon::Question,
                                         MessageBox::Buttons::YesNo);
    if (answer != MessageBox::Answer::Yes)
        return;
    if (m_userCount == 1) {
        m_ctx.UserTable.assign(2, UserRecord{});
        m_userCount = 0;
        setUserScrollBar(0);
        m_deleteUserButton->setEnabled(false);
        m_userNameBox->setEnabled(false);
        m_userPasswordBox->setEnabled(false);
        m_userNameBox->clear();
        m_userPasswordBox->clear();
        setUserLabel();
        saveUserTable(m_ctx, 0);
    } else {
        const int v = m_userScrollBar->value();
        if (v >= 1 && v < static_cast<int>(m_ctx.UserTable.size()))
            m_ctx.UserTable.erase(m_ctx.UserTable.begin() + v);
        m_userCount -= 1;
        saveUserTable(m_ctx, m_userCount);
        setUserScrollBar(m_userCount);
        showUser(1);
    }
    enableOk();
    MessageBox::show(this, QStringLiteral("User deletion successful!"),
                     QStringLiteral("Delete User - Success"), MessageBox::Icon::Information);
}

// ---------------------------------------------------------------------------------------------------------------
// Floppy Explorer permissions

void SettingsDialog::fillFloppyExplorer() {
    // The check boxes of the six permissions; 0 and 3 are the two group boxes.
    constexpr std::array<int, 6> boxes{1, 2, 4, 5, 6, 7};
    const ExplorerPermissionValues permitted = m_ctx.settings->explorerPermissions();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (const auto v = permitted[i])
            m_explorerChecks[boxes[i]]->setChecked(*v);
    }
    const bool folders = m_explorerChecks[1]->isChecked() || m_explorerChecks[2]->isChecked();
    m_explorerChecks[0]->setChecked(folders);
    m_explorerChecks[1]->setEnabled(folders);
    m_explorerChecks[2]->setEnabled(folders);
    bool files = false;
    for (int i = 4; i <= 7; ++i)
        files = files || m_explorerChecks[i]->isChecked();
    m_explorerChecks[3]->setChecked(files);
    for (int i = 4; i <= 7; ++i)
        m_explorerChecks[i]->setEnabled(files);
}

void SettingsDialog::floppyExplorerClicked() {
    if (CurrentlyLoading)
        return;
    // Clearing a member from here raises its own click, which comes back here with the same outcome.
    const bool folders = m_explorerChecks[0]->isChecked();
    for (int i = 1; i <= 2; ++i) {
        m_explorerChecks[i]->setEnabled(folders);
        if (!folders)
            m_explorerChecks[i]->setChecked(false);
    }
    const bool files = m_explorerChecks[3]->isChecked();
    for (int i = 4; i <= 7; ++i) {
        m_explorerChecks[i]->setEnabled(files);
        if (!files)
            m_explorerChecks[i]->setChecked(false);
    }
    enableOk();
}

// ---------------------------------------------------------------------------------------------------------------
// Committing, applying and the preview

void SettingsDialog::commit() {
    if (m_programRunning)
        return;
    Settings& s = *m_ctx.settings;

    // Recorded before the log may be deleted below, so clearing "Record log" takes this entry with it.
    eventLog(m_ctx).record(EventCode::SettingsChanged);

    const QList<QListWidgetItem*> shortcut = m_adminShortcutList->selectedItems();
    s.setAdminShortcutIndex(shortcut.isEmpty() ? -1 : m_adminShortcutList->row(shortcut.first()));

    const QFont bf = m_sampleButton->font();
    ButtonFontSpec b;
    b.Bold = bf.bold();
    b.Italic = bf.italic();
    b.Name = bf.family();
    b.Size = wholePoints(bf);
    b.StrikeThru = bf.strikeOut();
    b.Underline = bf.underline();

    const QFont tf = m_titleFontButton->font();
    s.setTitleFont(tf.bold(), tf.italic(), tf.family(), tf.pointSizeF(), tf.strikeOut(), tf.underline());
    s.setButtonFont(b);

    s.setGradientTexts({m_startRedBox->text(), m_startGreenBox->text(), m_startBlueBox->text(),
                        m_endRedBox->text(), m_endGreenBox->text(), m_endBlueBox->text()});
    s.setRecordLog(m_recordLogCheck->isChecked());

    if (!m_recordLogCheck->isChecked())
        QFile::remove(m_ctx.dataFile(QStringLiteral("usage.log")));

    if (const int type = selectedBackgroundType(); type >= 0)
        s.setBackgroundType(type);
    s.setTitleCaption(m_titleBox->text());
    s.setPicturePath(m_picturePathBox->text());
    s.setTitleColor(m_titleColorBox->backColor());
    s.setStretchPicture(m_stretchPictureCheck->isChecked());
    s.setScreenSaverPath(selectedScreenSaver());

    if (const auto seconds = delaySeconds(m_saverDelayBox->text()))
        s.setScreenSaverDelay(*seconds);

    s.setUsersEnabled(m_enableUsersCheck->isChecked());
    s.setExplorerPermissions({m_explorerChecks[1]->isChecked(), m_explorerChecks[2]->isChecked(),
                              m_explorerChecks[4]->isChecked(), m_explorerChecks[5]->isChecked(),
                              m_explorerChecks[6]->isChecked(), m_explorerChecks[7]->isChecked()});

    emit idleCountReset();
    unload();
}

void SettingsDialog::accept() {
    if (m_okButton->isEnabled())
        commit();
}

void SettingsDialog::reject() {
    unload();
}

void SettingsDialog::unload() {
    if (m_closing || m_programRunning)
        return;
    m_closing = true;
    m_preview->hide();
    emit returnToAdmin();
    close();
}

void SettingsDialog::closeEvent(QCloseEvent* event) {
    // The close box: like Cancel, nothing is written. It waits while a screen saver program runs.
    if (m_programRunning && !m_closing) {
        event->ignore();
        return;
    }
    if (!m_closing) {
        m_closing = true;
        m_preview->hide();
        emit returnToAdmin();
    }
    event->accept();
}

void SettingsDialog::paintPreviewPicture(bool clearFirst) {
    if (clearFirst)
        m_preview->clearDrawing();
    m_preview->showPicture(m_stretchPictureCheck->isChecked());
}

void SettingsDialog::apply() {
    m_applyButton->setEnabled(false);
    m_preview->show();
    m_preview->loadPicture(m_picturePathBox->text());
    const int type = selectedBackgroundType();
    if (type == 0) {
        paintPreviewPicture(true);
    } else {
        m_preview->hidePicture();
        const auto r0 = toInteger(m_startRedBox->text());
        const auto g0 = toInteger(m_startGreenBox->text());
        const auto b0 = toInteger(m_startBlueBox->text());
        if (type == 1) {
            const auto r1 = toInteger(m_endRedBox->text());
            const auto g1 = toInteger(m_endGreenBox->text());
            const auto b1 = toInteger(m_endBlueBox->text());
            if (r0 && g0 && b0 && r1 && g1 && b1)
                drawGradient(*m_preview, *r0, *r1, *g0, *g1, *b0, *b1);
        } else if (r0 && g0 && b0) {
            // Solid: the start colour as both ends fills the window with it.
            drawGradient(*m_preview, *r0, *r0, *g0, *g0, *b0, *b0);
        }
    }
    placePreview();
    copySampleFontToPreview();
}

void SettingsDialog::paintPreviewOnResize() {
    const int type = selectedBackgroundType();
    if (type == 0) {
        paintPreviewPicture(true);
        return;
    }
    if (type < 0)
        return;
    m_preview->hidePicture();
    const auto r0 = toInteger(m_startRedBox->text());
    const auto g0 = toInteger(m_startGreenBox->text());
    const auto b0 = toInteger(m_startBlueBox->text());
    if (type == 1) {
        const auto r1 = toInteger(m_endRedBox->text());
        const auto g1 = toInteger(m_endGreenBox->text());
        const auto b1 = toInteger(m_endBlueBox->text());
        if (r0 && g0 && b0 && r1 && g1 && b1)
            drawGradient(*m_preview, *r0, *r1, *g0, *g1, *b0, *b1);
    } else if (r0 && g0 && b0) {
        m_preview->setBackColor(QColor(Component(*r0), Component(*g0), Component(*b0)));
    }
}

void SettingsDialog::paintPreviewWhileLoading(const QString& storedType) {
    const auto type = toNumber(storedType);
    if (!type)
        return;
    const auto r0 = toInteger(m_startRedBox->text());
    const auto g0 = toInteger(m_startGreenBox->text());
    const auto b0 = toInteger(m_startBlueBox->text());
    if (*type == 0) {
        // What the preview drew when it appeared stays around a picture that does not cover it.
        paintPreviewPicture(false);
    } else if (*type == 1) {
        const auto r1 = toInteger(m_endRedBox->text());
        const auto g1 = toInteger(m_endGreenBox->text());
        const auto b1 = toInteger(m_endBlueBox->text());
        if (r0 && g0 && b0 && r1 && g1 && b1)
            drawGradient(*m_preview, *r0, *r1, *g0, *g1, *b0, *b1);
    } else if (*type == 2 && r0 && g0 && b0) {
        m_preview->setBackColor(QColor(Component(*r0), Component(*g0), Component(*b0)));
    }
}

void SettingsDialog::placePreview() {
    const QRect frame = frameGeometry();
    m_preview->move(frame.left() + frame.width(), frame.top());
}

void SettingsDialog::copySampleFontToPreview() {
    const QFont f = m_sampleButton->font();
    m_preview->sampleButton()->setFont(
        makeFont(f.family(), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut()));
}

} // namespace wh
