/*
 * Builds one fixed-size prompt dialog laid out in twips: a text label, a hidden line edit, OK and
 * Cancel buttons and five hidden pictures. configurePromptDialog then shows the picture, texts and
 * input box for one use. askPrompt builds, configures and runs the dialog modally, in that order,
 * under the session's on-top guard. It returns the answer that onOkClicked or onCancelClicked
 * stored, which stays at its default if the dialog closes any other way.
 */
#include "ui/PromptDialog.h"

#include "lock/LockSession.h"
#include "ui/CaptionFit.h"
#include "ui/EnterKey.h"
#include "ui/PlainText.h"
#include "ui/ScreenCentre.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace wh {

namespace {
// Each picture uses the theme icon when the desktop theme has one, and otherwise the style's
// standard icon.
QLabel* makePicture(QWidget* parent, const char* name, const char* themeIcon,
                    QStyle::StandardPixmap fallback) {
    auto* img = plainLabel(parent);
    img->setObjectName(QLatin1String(name));
    img->setGeometry(twipsRect(120, 120, 384, 384));
    QIcon icon = QIcon::fromTheme(QLatin1String(themeIcon));
    if (icon.isNull())
        icon = parent->style()->standardIcon(fallback);
    // The pixmap is rendered at the label's pixel size, so the geometry above must be set first.
    img->setPixmap(icon.pixmap(img->size()));
    img->hide();
    return img;
}
} // namespace

// Gives the text for a log line: a cancel is "False", a non-empty answer is masked as eight
// asterisks, and an empty or missing answer is an empty text, so no typed password reaches the
// log.
QString PromptAnswer::logged() const {
    if (cancelled)
        return QStringLiteral("False");
    return text && !text->isEmpty() ? QStringLiteral("********") : QString();
}

PromptDialog::PromptDialog(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    // No window manager frame on a kiosk: the given size is the whole window.
    setFixedSize(twipsToPixels(4656), twipsToPixels(1284));

    m_textLabel = plainLabel(QStringLiteral("Text"), this);
    m_textLabel->setObjectName(QStringLiteral("lblText"));
    m_textLabel->move(twipsToPixels(720), twipsToPixels(120));
    m_textLabel->adjustSize();

    m_inputBox = new QLineEdit(this);
    m_inputBox->setObjectName(QStringLiteral("txtInput"));
    m_inputBox->setGeometry(twipsRect(720, 480, 3852, 288));
    m_inputBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_inputBox->hide();

    // These captions are placeholders; configurePromptDialog replaces them for each use.
    m_okButton = new QPushButton(QStringLiteral("&OKButton"), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setGeometry(twipsRect(960, 840, 1215, 372));
    m_okButton->setToolTip(QStringLiteral("Accept and close"));
    // OK stays the default button whatever has focus, because neither button takes the default
    // role on focus. Enter on a focused button comes from enterPressesWhenFocused below.
    m_okButton->setDefault(true);
    m_okButton->setAutoDefault(false);

    m_cancelButton = new QPushButton(QStringLiteral("&CancelButton"), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setGeometry(twipsRect(2400, 840, 1215, 375));
    m_cancelButton->setToolTip(QStringLiteral("Reject and close"));
    m_cancelButton->setAutoDefault(false);

    m_adminIcon = makePicture(this, "imgAdmin", "dialog-password", QStyle::SP_MessageBoxQuestion);
    m_shutDownIcon = makePicture(this, "imgShutdown", "system-shutdown", QStyle::SP_BrowserStop);
    m_logOffIcon = makePicture(this, "imgLogOff", "system-log-out", QStyle::SP_ArrowBack);
    m_msDosIcon = makePicture(this, "imgMSDOS", "utilities-terminal", QStyle::SP_ComputerIcon);
    m_diskIcon = makePicture(this, "imgDisk", "media-floppy", QStyle::SP_DriveFDIcon);

    // Enter presses the focused button (Tab to "No", Enter: no), or OK from the text box.
    enterPressesWhenFocused(m_okButton);
    enterPressesWhenFocused(m_cancelButton);
    keepCentredOnScreen(this);

    connect(m_okButton, &QPushButton::clicked, this, &PromptDialog::onOkClicked);
    connect(m_cancelButton, &QPushButton::clicked, this, &PromptDialog::onCancelClicked);
}

// A null character restores normal echo and drops the style sheet. Any other character becomes the
// password character through the style sheet, by its code: '*' is written as 42.
void PromptDialog::setPasswordChar(QChar c) {
    if (c.isNull()) {
        m_inputBox->setEchoMode(QLineEdit::Normal);
        m_inputBox->setStyleSheet(QString());
    } else {
        m_inputBox->setEchoMode(QLineEdit::Password);
        m_inputBox->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(c.unicode()));
    }
}

void PromptDialog::onOkClicked() {
    // The visibility the caller chose, not whether the dialog is on screen yet.
    m_answer = {m_inputBox->isHidden() ? QString() : m_inputBox->text(), false};
    done(QDialog::Accepted);
}

void PromptDialog::onCancelClicked() {
    // Cancel leaves no text and marks the answer cancelled, which logged() reports as "False".
    m_answer = {std::nullopt, true};
    done(QDialog::Rejected);
}

void PromptDialog::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button. A close by other means (reject() from a close request) answers
    // neither OK nor Cancel.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // When Cancel is hidden or disabled, Esc does nothing. The key is consumed either way, so
        // QDialog's own Esc handling never closes the dialog.
        if (m_cancelButton->isVisible() && m_cancelButton->isEnabled())
            m_cancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void configurePromptDialog(PromptDialog& d, DialogUse use, const QString& text) {
    // Every picture is hidden first, so a dialog configured a second time shows only the picture
    // for the current use.
    d.adminIcon()->hide();
    d.shutDownIcon()->hide();
    d.logOffIcon()->hide();
    d.msDosIcon()->hide();
    d.diskIcon()->hide();
    auto setText = [&d](const QString& t) {
        d.textLabel()->setText(t);
        d.textLabel()->adjustSize();
        // The text is no buddy (an "&" in it stays a character): a screen reader takes it as the box's name.
        d.inputBox()->setAccessibleName(t);
    };
    // The text argument is used only for InstallAutoLoad; the other uses have fixed texts.
    switch (use) {
    case DialogUse::AdminPassword:
        d.setWindowTitle(QStringLiteral("Enter Password"));
        d.adminIcon()->show();
        setText(QStringLiteral("Enter administrator's password:"));
        d.okButton()->setText(QStringLiteral("&OK"));
        d.cancelButton()->setText(QStringLiteral("&Cancel"));
        d.inputBox()->show();
        // Only the administrator password is masked; the other uses hide the input box.
        d.setPasswordChar(QLatin1Char('*'));
        // Focus set before the dialog is shown becomes the focus it has once it appears.
        d.inputBox()->setFocus();
        break;
    case DialogUse::ShutDown:
    case DialogUse::Restart:
        d.setWindowTitle(QStringLiteral("Confirmation"));
        d.shutDownIcon()->show();
        setText(use == DialogUse::ShutDown ? QStringLiteral("Are you sure you want to shut down?")
                                           : QStringLiteral("Are you sure you want to restart?"));
        d.okButton()->setText(QStringLiteral("&Yes"));
        d.cancelButton()->setText(QStringLiteral("&No"));
        d.inputBox()->hide();
        break;
    case DialogUse::MsDos:
        d.setWindowTitle(QStringLiteral("MS-DOS Mode"));
        d.msDosIcon()->show();
        setText(QStringLiteral("To exit MS-DOS mode, type 'exit' at the C:\\> prompt."));
        d.okButton()->setText(QStringLiteral("&OK"));
        d.cancelButton()->setText(QStringLiteral("&Cancel"));
        d.inputBox()->hide();
        break;
    case DialogUse::InstallAutoLoad:
        d.setWindowTitle(QStringLiteral("Install Auto-Load"));
        d.diskIcon()->show();
        setText(text);
        d.okButton()->setText(QStringLiteral("&Yes"));
        d.cancelButton()->setText(QStringLiteral("&No"));
        d.inputBox()->hide();
        break;
    }
    // The window grows when the text needs more room than the twips give it in this computer's font.
    fitCaptions(&d);
}

PromptAnswer askPrompt(QWidget* owner, DialogUse use, const QString& text, LockSession* session) {
    PromptDialog dialog(owner);
    configurePromptDialog(dialog, use, text);
    // The guard is declared before exec() and lives until the return, so it covers the dialog's
    // whole run.
    const WindowOnTop onTop(session, &dialog);
    dialog.exec();
    // After a close that is neither OK nor Cancel, this is whatever the answer held since
    // construction.
    return dialog.answer();
}

} // namespace wh
