#include "admin/AdminScreen.h"

#include "admin/AboutBox.h"
#include "admin/AdminHooks.h"
#include "admin/ButtonEditor.h"
#include "admin/EventLogViewer.h"
#include "admin/PasswordChangeDialog.h"
#include "config/ButtonList.h"
#include "log/EventLog.h"
#include "ui/ButtonPictures.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace wh {

AdminHooks& adminHooks() {
    static AdminHooks hooks;
    return hooks;
}

namespace {
QPointer<AdminScreen>& Instance() {
    static QPointer<AdminScreen> p;
    return p;
}

struct ButtonSpec {
    const char* name;
    const char* caption;
    int left;
    int top;
    const char* tooltip;
    Picture picture;
};

constexpr ButtonSpec kButtons[] = {
    {"cmdChange", "&Change Password", 120, 120, "Change the definable password", Picture::Key},
    {"cmdLog", "&View Log", 2880, 120, "View the log", Picture::Log},
    {"cmdAdd", "&Add Button", 120, 1200, "Add a button", Picture::Add},
    {"cmdAutoLoad", "Create Auto-Loa&d", 2880, 1200, "Create an auto-load disk", Picture::Disk},
    {"cmdLayout", "Edit Button &Layout", 120, 2280, "Edit the button layout", Picture::Layout},
    {"cmdAbout", "About/&Tech Support", 2880, 2280, "View the credits", Picture::About},
    {"cmdSettings", "Edit &Settings", 120, 3360, "Edit Wardenhouse settings", Picture::Settings},
    {"cmdExit", "E&xit Wardenhouse", 2880, 3360, "Exit Wardenhouse", Picture::Exit},
    {"cmdReturn", "&Return to Lock Mode", 1560, 4560, "Return to the main screen", Picture::Lock},
};

void CentreOnScreen(QWidget* w) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        w->move(r.topLeft());
    }
}
} // namespace

AdminScreen::AdminScreen(AppContext& ctx) : QWidget(nullptr), m_ctx(ctx) {
    setObjectName(QStringLiteral("frmAdmin"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Wardenhouse 2001 - Admin Screen"));
    setFixedSize(TwipsToPixels(5532), TwipsToPixels(5616));

    const QFont font = SansSerifFont(12);
    for (const ButtonSpec& b : kButtons) {
        // Graphical style: the picture above the caption.
        auto* cmd = new QToolButton(this);
        cmd->setText(QString::fromLatin1(b.caption));
        cmd->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        cmd->setFocusPolicy(Qt::StrongFocus);
        cmd->setObjectName(QString::fromLatin1(b.name));
        cmd->setToolTip(QString::fromLatin1(b.tooltip));
        cmd->setGeometry(TwipsRect(b.left, b.top, 2532, 972));
        cmd->setFont(font);
        cmd->setIcon(AdminPicture(b.picture));
        cmd->setIconSize(QSize(32, 32));
    }

    // The two separator lines: between the columns, and above the centred button.
    auto* vline = new QFrame(this);
    vline->setObjectName(QStringLiteral("Line1"));
    vline->setFrameShape(QFrame::VLine);
    vline->setFrameShadow(QFrame::Sunken);
    vline->setGeometry(TwipsToPixels(2760) - 1, 0, 3, TwipsToPixels(4440));
    auto* hline = new QFrame(this);
    hline->setObjectName(QStringLiteral("Line2"));
    hline->setFrameShape(QFrame::HLine);
    hline->setFrameShadow(QFrame::Sunken);
    hline->setGeometry(0, TwipsToPixels(4440) - 1, TwipsToPixels(5520), 3);

    connect(button("cmdChange"), &QAbstractButton::clicked, this, &AdminScreen::cmdChange_Click);
    connect(button("cmdLog"), &QAbstractButton::clicked, this, &AdminScreen::cmdLog_Click);
    connect(button("cmdAdd"), &QAbstractButton::clicked, this, &AdminScreen::cmdAdd_Click);
    connect(button("cmdAutoLoad"), &QAbstractButton::clicked, this, &AdminScreen::cmdAutoLoad_Click);
    connect(button("cmdLayout"), &QAbstractButton::clicked, this, &AdminScreen::cmdLayout_Click);
    connect(button("cmdAbout"), &QAbstractButton::clicked, this, &AdminScreen::cmdAbout_Click);
    connect(button("cmdSettings"), &QAbstractButton::clicked, this, &AdminScreen::cmdSettings_Click);
    connect(button("cmdExit"), &QAbstractButton::clicked, this, &AdminScreen::cmdExit_Click);
    connect(button("cmdReturn"), &QAbstractButton::clicked, this, &AdminScreen::cmdReturn_Click);

    CentreOnScreen(this);
    KeepFocusAfterDialogs(this);
}

void AdminScreen::closeEvent(QCloseEvent* event) {
    QWidget::closeEvent(event);
    // Unloaded from here on, even before the deferred delete runs: the next show loads a new one.
    if (event->isAccepted() && Instance() == this)
        Instance() = nullptr;
}

QAbstractButton* AdminScreen::button(const char* name) const {
    return findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void AdminScreen::handOver(QWidget* window) {
    if (!window)
        return; // nothing was opened: the admin screen stays
    window->show();
    window->raise();
    window->activateWindow();
    close();
}

void AdminScreen::cmdChange_Click() {
    handOver(new PasswordChangeDialog(m_ctx));
}

void AdminScreen::cmdLog_Click() {
    handOver(new EventLogViewer(m_ctx));
}

void AdminScreen::cmdAdd_Click() {
    const auto name = MessageBox::inputBox(
        this,
        QStringLiteral(
            "Enter name of new button:\n\nNote: If you add '&' before a button name, like &Tester, "
            "the letter after it will become an Alt- shortcut."),
        QStringLiteral("Wardenhouse 2001"));
    if (!name || name->isEmpty())
        return;
    if (const QString problem = UnstorableTextMessage(*name, QStringLiteral("A button name"));
        !problem.isEmpty()) {
        MessageBox::show(this, problem, QStringLiteral("Error"), MessageBox::Icon::Critical);
        return;
    }
    if (m_ctx.ButtonCount >= 32767) {
        MessageBox::show(this, QStringLiteral("No more buttons can be added."), QStringLiteral("Error"),
                         MessageBox::Icon::Critical);
        return;
    }
    LogEvent(m_ctx, 13, *name);
    // The table may hold fewer entries than the count when only the count was read; those read as empty.
    const int count = std::max<int>(m_ctx.ButtonCount, 0) + 1;
    m_ctx.ButtonTable.resize(count + 1);
    ButtonRecord& b = m_ctx.ButtonTable[count];
    b = ButtonRecord{*name, 10, 10, 1000, 400, QString()};
    m_ctx.ButtonCount = static_cast<qint16>(count);
    SaveButtonList(m_ctx);
    MessageBox::show(this, QStringLiteral("Button added.\nClick Edit Button Layout to edit further."),
                     QStringLiteral("Success"), MessageBox::Icon::Warning);
}

void AdminScreen::cmdAutoLoad_Click() {
    if (adminHooks().showAutoLoad)
        handOver(adminHooks().showAutoLoad(m_ctx));
}

void AdminScreen::cmdLayout_Click() {
    MessageBox::show(
        this,
        QStringLiteral("Instructions:\nTo move a button, drag and drop it.\nTo edit a button, "
                       "right-click it.\nTo exit, right-click an area of the screen or on a button "
                       "and click Exit Layout."),
        QStringLiteral("Instructions"), MessageBox::Icon::Information);
    if (!adminHooks().loadMainScreen)
        return;
    m_ctx.LayoutMode = true;
    QWidget* mainScreen = adminHooks().loadMainScreen(m_ctx);
    if (adminHooks().editLayout)
        adminHooks().editLayout(m_ctx, mainScreen);
    close();
}

void AdminScreen::cmdAbout_Click() {
    AboutBox about(this);
    about.exec();
}

void AdminScreen::cmdSettings_Click() {
    if (adminHooks().showSettings)
        handOver(adminHooks().showSettings(m_ctx));
}

void AdminScreen::cmdExit_Click() {
    SaveButtonList(m_ctx);
    if (adminHooks().exitProgram)
        adminHooks().exitProgram(m_ctx);
    else
        QCoreApplication::exit(0);
}

void AdminScreen::cmdReturn_Click() {
    SaveButtonList(m_ctx);
    m_ctx.LayoutMode = false;
    if (!adminHooks().loadMainScreen)
        return;
    // A main screen still up from layout editing (the admin screen brought back from the tray) is not
    // locked; it goes, so that the one shown now is built anew and locks the shell.
    if (adminHooks().unloadMainScreen)
        adminHooks().unloadMainScreen(m_ctx);
    adminHooks().loadMainScreen(m_ctx);
    close();
}

AdminScreen* ShowAdminScreen(AppContext& ctx) {
    QPointer<AdminScreen>& p = Instance();
    if (!p)
        p = new AdminScreen(ctx);
    p->show();
    p->raise();
    p->activateWindow();
    return p;
}

AdminScreen* currentAdminScreen() {
    return Instance();
}

void UnloadAdminScreen() {
    if (AdminScreen* p = Instance())
        p->close();
}

} // namespace wh
