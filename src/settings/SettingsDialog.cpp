#include "settings/SettingsDialog.h"

#include "config/LogCategories.h"
#include "log/EventLog.h"
#include "platform/Platform.h"
#include "settings/BackgroundPage.h"
#include "settings/ExplorerPage.h"
#include "settings/FontsPage.h"
#include "settings/GeneralPage.h"
#include "settings/ScreenSaverPage.h"
#include "settings/SettingsPreview.h"
#include "settings/UsersPage.h"
#include "ui/Fonts.h"
#include "ui/SaveFailure.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QToolButton>

namespace wh {

namespace {
// The window's inner area: the pages are as wide as the window, and the three buttons sit below them.
constexpr int kClientWidth = 4572;
constexpr int kClientHeight = 7320;
constexpr int kButtonsTop = 6840;
} // namespace

SettingsDialog::SettingsDialog(const Services& ctx, QWidget* parent) : QDialog(parent), m_services(ctx) {
    setObjectName(QStringLiteral("frmSettings"));
    setWindowTitle(QStringLiteral("Wardenhouse Settings"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    setAttribute(Qt::WA_DeleteOnClose);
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
    m_preview->chosenBackground = [this] { return m_background->chosen(); };
}

SettingsDialog::~SettingsDialog() = default;

// ---------------------------------------------------------------------------------------------------------------
// Building the window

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
        b->setIcon(style()->standardIcon(settingsTabIcon(i)));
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
    m_general = new GeneralPage(this, CurrentlyLoading);
    m_background = new BackgroundPage(this, CurrentlyLoading);
    m_fonts = new FontsPage(this, CurrentlyLoading);
    m_screenSaver = new ScreenSaverPage(this, m_services, CurrentlyLoading);
    m_users = new UsersPage(this, m_services, CurrentlyLoading);
    m_explorer = new ExplorerPage(this, CurrentlyLoading);
    m_tabPages = {nullptr, m_general, m_background, m_fonts, m_screenSaver, m_users, m_explorer};
    for (int i = 1; i <= 6; ++i) {
        auto* page = static_cast<SettingsPage*>(m_tabPages[i]);
        connect(page, &SettingsPage::edited, this, &SettingsDialog::enableOk);
        connect(page, &SettingsPage::editedForPreview, this, &SettingsDialog::enableOkApply);
    }
    connect(m_screenSaver, &ScreenSaverPage::programStarting, this, &SettingsDialog::onSaverProgramStarting);
    connect(m_screenSaver, &ScreenSaverPage::programFinished, this, &SettingsDialog::onSaverProgramFinished);
}

// ---------------------------------------------------------------------------------------------------------------
// Loading

void SettingsDialog::load() {
    const Settings& s = *m_services.settings;
    CurrentlyLoading = true;

    m_background->loadColors(s);
    m_general->loadAdminShortcut(s);
    const QFont buttonFont = m_fonts->loadFonts(s);

    // The preview stands beside the dialog while it is open.
    m_preview->show();
    m_preview->sampleButton()->setFont(buttonFont);
    if (const QScreen* scr = screen()) {
        const QRect area = scr->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    show();

    m_background->loadStretch(s);
    m_preview->loadPicture(s.picturePath());
    m_preview->paintWhileLoading(s.backgroundTypeText(), m_background->chosen());
    m_general->loadRecordLog(s);
    placePreview();
    m_background->loadType(s, displayDepth());
    m_fonts->loadTitleCaption(s);
    m_background->loadPicturePath(s);
    m_fonts->loadTitleColor(s);
    m_screenSaver->load(s);
    m_users->load(s);
    m_explorer->load(s);

    CurrentlyLoading = false;
    m_okButton->setEnabled(false);
    m_applyButton->setEnabled(false);
}

int SettingsDialog::displayDepth() const {
    if (m_services.platform)
        return m_services.platform->displayDepth();
    const QScreen* scr = screen();
    return scr ? scr->depth() : 32;
}

// ---------------------------------------------------------------------------------------------------------------
// Change tracking, tabs and the screen saver programs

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

void SettingsDialog::onSaverProgramStarting() {
    // The dialog and its preview keep painting but take no input until the program ends: nothing may close
    // the dialog while it runs.
    m_programRunning = true;
    setEnabled(false);
    m_preview->setEnabled(false);
}

void SettingsDialog::onSaverProgramFinished() {
    m_preview->setEnabled(true);
    setEnabled(true);
    m_programRunning = false;
}

// ---------------------------------------------------------------------------------------------------------------
// OK, Apply and Cancel

void SettingsDialog::commit() {
    if (m_programRunning)
        return;
    Settings& s = *m_services.settings;

    // Recorded before the log may be deleted below, so clearing "Record log" takes this entry with it.
    eventLog(m_services).record(EventCode::SettingsChanged);

    // Any key that cannot be written keeps the dialog open with its edits, and the user is told; OK stays
    // enabled to try again.
    bool failed = false;
    const QMetaObject::Connection watch =
        connect(&s, &Settings::saveFailed, this, [&failed](Key) { failed = true; });

    // The keys are written in the order the program has always written them.
    m_general->commitAdminShortcut(s);
    m_fonts->commitFonts(s);
    m_background->commitGradient(s);
    m_general->commitRecordLog(s);
    if (!m_general->recordLog()) {
        QFile log(m_services.dataFile(QStringLiteral("usage.log")));
        if (log.exists() && !log.remove())
            qCWarning(lcSettings).noquote() << "cannot delete" << log.fileName() << "-" << log.errorString();
    }
    m_background->commitType(s);
    m_fonts->commitTitleCaption(s);
    m_background->commitPicturePath(s);
    m_fonts->commitTitleColor(s);
    m_background->commitStretch(s);
    m_screenSaver->commit(s);
    m_users->commit(s);
    m_explorer->commit(s);
    disconnect(watch);

    emit idleCountReset();
    if (failed) {
        reportSaveFailure(this, QStringLiteral("The settings"), s.store().fileName());
        return;
    }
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
    m_users->finishNameEdit(); // users.lst keeps every edit, whichever way the dialog closes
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
        m_users->finishNameEdit();
        m_closing = true;
        m_preview->hide();
        emit returnToAdmin();
    }
    event->accept();
}

void SettingsDialog::apply() {
    // A disabled button hands its focus on to the next one, Cancel, where Enter would throw the edits away.
    const bool hadFocus = focusWidget() == m_applyButton;
    m_applyButton->setEnabled(false);
    if (hadFocus)
        m_okButton->setFocus(Qt::OtherFocusReason);
    m_preview->show();
    m_preview->loadPicture(m_background->picturePath());
    m_preview->paintApplied(m_background->chosen());
    placePreview();
    copySampleFontToPreview();
}

void SettingsDialog::placePreview() {
    const QRect frame = frameGeometry();
    m_preview->move(frame.left() + frame.width(), frame.top());
}

void SettingsDialog::copySampleFontToPreview() {
    const QFont f = m_fonts->buttonFont();
    m_preview->sampleButton()->setFont(
        makeFont(f.family(), f.pointSizeF(), f.bold(), f.italic(), f.underline(), f.strikeOut()));
}

} // namespace wh
