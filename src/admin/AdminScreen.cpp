/*
 * Builds the top-level admin window: nine picture buttons from the kButtons table, laid out in two
 * columns plus one centred button, with sunken separator lines. Each button is found again by its
 * object name and connected. Four of them only emit a signal for outside code to handle. The rest
 * are handled here: adding a button record to the shared button list in m_services, showing layout
 * instructions, showing the About box, and saving the list before asking to exit or to return to
 * lock mode.
 */
#include "admin/AdminScreen.h"

#include "admin/AboutBox.h"
#include "admin/ButtonEditor.h"
#include "config/ButtonModel.h"
#include "log/EventLog.h"
#include "ui/ButtonPictures.h"
#include "ui/MessageBox.h"
#include "ui/SaveFailure.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QFrame>
#include <QGuiApplication>
#include <QScreen>
#include <QToolButton>

namespace wh {

namespace {

// left and top are twip offsets within the window. Every button gets the same 2532 × 972 twip size
// in the constructor.
struct ButtonSpec {
    const char* name;
    const char* caption;
    int left;
    int top;
    const char* tooltip;
    Picture picture;
};

// Each name must be unique and match the string the constructor passes to button(). The
// connections look buttons up by these names after the buttons are created.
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

void centreOnScreen(QWidget* w) {
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = w->frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        w->move(r.topLeft());
    }
}
} // namespace

AdminScreen::AdminScreen(const Services& ctx) : QWidget(nullptr), m_services(ctx) {
    setObjectName(QStringLiteral("frmAdmin"));
    // Closing the window deletes it, so no caller may keep using the pointer after it closes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Wardenhouse 2001 - Admin Screen"));
    setFixedSize(twipsToPixels(5532), twipsToPixels(5616));

    const QFont font = sansSerifFont(12);
    for (const ButtonSpec& b : kButtons) {
        // Graphical style: the picture above the caption.
        auto* cmd = new QToolButton(this);
        cmd->setText(QString::fromLatin1(b.caption));
        cmd->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        cmd->setFocusPolicy(Qt::StrongFocus);
        cmd->setObjectName(QString::fromLatin1(b.name));
        cmd->setToolTip(QString::fromLatin1(b.tooltip));
        cmd->setGeometry(twipsRect(b.left, b.top, 2532, 972));
        cmd->setFont(font);
        cmd->setIcon(buttonPicture(b.picture));
        cmd->setIconSize(QSize(32, 32));
    }

    // The two separator lines: between the columns, and above the centred button.
    auto* vline = new QFrame(this);
    vline->setObjectName(QStringLiteral("Line1"));
    vline->setFrameShape(QFrame::VLine);
    vline->setFrameShadow(QFrame::Sunken);
    // The 3-pixel vertical line starts one pixel left of 2760 twips, so it is centred on the gap
    // between the columns. It stops at 4440 twips, where the horizontal line sits.
    vline->setGeometry(twipsToPixels(2760) - 1, 0, 3, twipsToPixels(4440));
    auto* hline = new QFrame(this);
    hline->setObjectName(QStringLiteral("Line2"));
    hline->setFrameShape(QFrame::HLine);
    hline->setFrameShadow(QFrame::Sunken);
    hline->setGeometry(0, twipsToPixels(4440) - 1, twipsToPixels(5520), 3);

    // These connections must follow the button loop, because button() can only find children that
    // already exist.
    connect(button("cmdChange"), &QAbstractButton::clicked, this, &AdminScreen::passwordChangeRequested);
    connect(button("cmdLog"), &QAbstractButton::clicked, this, &AdminScreen::eventLogRequested);
    connect(button("cmdAdd"), &QAbstractButton::clicked, this, &AdminScreen::onAddClicked);
    connect(button("cmdAutoLoad"), &QAbstractButton::clicked, this, &AdminScreen::autoLoadRequested);
    connect(button("cmdLayout"), &QAbstractButton::clicked, this, &AdminScreen::onLayoutClicked);
    connect(button("cmdAbout"), &QAbstractButton::clicked, this, &AdminScreen::onAboutClicked);
    connect(button("cmdSettings"), &QAbstractButton::clicked, this, &AdminScreen::settingsRequested);
    connect(button("cmdExit"), &QAbstractButton::clicked, this, &AdminScreen::onExitClicked);
    connect(button("cmdReturn"), &QAbstractButton::clicked, this, &AdminScreen::onReturnClicked);

    centreOnScreen(this);
    keepFocusAfterDialogs(this);
}

QAbstractButton* AdminScreen::button(const char* name) const {
    // findChild searches every descendant and returns the first QAbstractButton whose object name
    // matches.
    return findChild<QAbstractButton*>(QString::fromLatin1(name));
}

void AdminScreen::onAddClicked() {
    const auto name = MessageBox::inputBox(
        this,
        QStringLiteral(
            "Enter name of new button:\n\nNote: If you add '&' before a button name, like &Tester, "
            "the letter after it will become an Alt- shortcut."),
        QStringLiteral("Wardenhouse 2001"));
    // A cancelled prompt and an empty name both leave the list unchanged, with no message.
    if (!name || name->isEmpty())
        return;
    // A non-empty result from unstorableTextMessage means the name cannot be stored. The message
    // is shown and nothing is added.
    if (const QString problem = unstorableTextMessage(*name, QStringLiteral("A button name"));
        !problem.isEmpty()) {
        MessageBox::show(this, problem, QStringLiteral("Error"), MessageBox::Icon::Critical);
        return;
    }
    // Once the list holds 32767 records, adding is refused before anything changes.
    if (m_services.buttons->count() >= 32767) {
        MessageBox::show(this, QStringLiteral("No more buttons can be added."), QStringLiteral("Error"),
                         MessageBox::Icon::Critical);
        return;
    }
    // Added only when the list on disk holds it: a list that cannot be written stays as it was.
    const std::vector<ButtonRecord> before = m_services.buttons->records();
    m_services.buttons->append(ButtonRecord{*name, 10, 10, 1000, 400, QString()});
    if (!saveButtonList(m_services, this)) {
        m_services.buttons->setRecords(before);
        return;
    }
    // The addition is logged only after the list has been written, so the log never records a
    // button the saved list lacks.
    eventLog(m_services).record(EventCode::ButtonAdded, *name);
    MessageBox::show(this, QStringLiteral("Button added.\nClick Edit Button Layout to edit further."),
                     QStringLiteral("Success"), MessageBox::Icon::Warning);
}

void AdminScreen::onLayoutClicked() {
    MessageBox::show(
        this,
        QStringLiteral("Instructions:\nTo move a button, drag and drop it.\nTo edit a button, "
                       "right-click it.\nTo exit, right-click an area of the screen or on a button "
                       "and click Exit Layout."),
        QStringLiteral("Instructions"), MessageBox::Icon::Information);
    // The signal is emitted only after the instructions call returns, so the user sees the
    // instructions before layout editing starts.
    emit layoutEditingRequested();
}

void AdminScreen::onAboutClicked() {
    // The dialog lives on the stack. exec blocks until OK closes it, and the dialog is destroyed
    // when this method returns.
    AboutBox about(this);
    about.exec();
}

void AdminScreen::onExitClicked() {
    // The save result is not checked here: exitRequested is emitted whether or not the list was
    // written.
    saveButtonList(m_services, this);
    emit exitRequested();
}

void AdminScreen::onReturnClicked() {
    // As with exit, lockRequested follows the save attempt regardless of its outcome.
    saveButtonList(m_services, this);
    emit lockRequested();
}

} // namespace wh
