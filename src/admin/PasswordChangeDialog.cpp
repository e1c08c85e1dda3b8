/*
 * Builds the fixed-size dialog for changing the definable admin password and checks its entries
 * when OK is pressed. The constructor places three masked boxes, each below the previous one and
 * beside a caption whose & mnemonic moves focus to it. It adds OK and Cancel, sizes everything in
 * twips and centres the window on the primary screen. OK accepts the old entry when it matches the
 * stored definable password or is the root password, and requires the two new entries to agree. It
 * then scrambles and stores the new password, and only after that logs the change and closes. A
 * failed step shows an error, selects the box at fault and leaves the dialog open.
 */
#include "admin/PasswordChangeDialog.h"

#include "config/AdminPassword.h"
#include "config/PasswordScrambler.h"
#include "log/EventLog.h"
#include "ui/ButtonPictures.h"
#include "ui/CaptionFit.h"
#include "ui/MessageBox.h"
#include "ui/PlainText.h"
#include "ui/SaveFailure.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

namespace wh {

namespace {
// Makes one masked box in the shared twips column at the given top. It becomes the buddy of its
// caption, so the caption's & mnemonic moves focus to it.
QLineEdit* PasswordBox(QWidget* parent, const char* name, const char* tooltip, int top, QLabel* buddy) {
    auto* box = new QLineEdit(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setToolTip(QString::fromLatin1(tooltip));
    box->setEchoMode(QLineEdit::Password);
    // Every character shows as "*".
    box->setStyleSheet(QStringLiteral("lineedit-password-character: 42;"));
    box->setGeometry(twipsRect(2040, top, 1212, 288));
    buddy->setBuddy(box);
    return box;
}

// Places a caption at the left margin, at the same top as its box, and sizes it to its text. The
// caller hands it straight to PasswordBox as the buddy.
QLabel* Caption(QWidget* parent, const char* name, const char* text, int top) {
    auto* l = plainLabel(QString::fromLatin1(text), parent);
    l->setObjectName(QString::fromLatin1(name));
    l->move(twipsToPixels(120), twipsToPixels(top));
    l->adjustSize();
    return l;
}
} // namespace

PasswordChangeDialog::PasswordChangeDialog(const Services& ctx) : QDialog(nullptr), m_services(ctx) {
    setObjectName(QStringLiteral("frmPassword"));
    // The dialog frees itself when it is closed, so no caller may keep or delete the pointer
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Change Password"));
    setFixedSize(twipsToPixels(3252), twipsToPixels(1992));
    setFont(sansSerifFont(8));

    m_old = PasswordBox(this, "txtOldPass", "Enter old definable password or root password", 120,
                        Caption(this, "Label1", "Enter &old password:", 120));
    m_new = PasswordBox(this, "txtNewPass", "Enter new definable password", 480,
                        Caption(this, "Label2", "Enter &new password:", 480));
    m_verify = PasswordBox(this, "txtNewVerify", "Re-enter new definable password", 840,
                           Caption(this, "Label3", "&Verify new password:", 840));

    auto* ok = new QPushButton(QStringLiteral("O&K"), this);
    ok->setObjectName(QStringLiteral("OKButton"));
    ok->setToolTip(QStringLiteral("Accept changes and close"));
    ok->setGeometry(twipsRect(240, 1320, 1332, 612));
    ok->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    cancel->setObjectName(QStringLiteral("CancelButton"));
    cancel->setToolTip(QStringLiteral("Reject changes and close"));
    cancel->setGeometry(twipsRect(1680, 1320, 1332, 612));
    // Cancel never becomes the default while it has focus, so Enter always presses OK.
    cancel->setAutoDefault(false);

    connect(ok, &QPushButton::clicked, this, &PasswordChangeDialog::onOkClicked);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
    keepFocusAfterDialogs(this);

    fitCaptions(this);
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void PasswordChangeDialog::onOkClicked() {
    // A stored value that cannot be unscrambled counts as no definable password.
    const QString stored = storedDefinablePassword(*m_services.settings);
    const QString old = m_old->text();
    const bool isRoot = m_services.conf.isRootPassword(old);
    // Both sides are upper-cased before comparing, so an old entry of "secret" matches a stored
    // "SECRET". A root password is accepted whatever is stored.
    const bool accepted = old.toUpper() == stored.toUpper() || isRoot;
    // Case is ignored here too, so "Abc" and "aBC" agree, but what gets scrambled below is the new
    // box's text exactly as typed.
    const bool confirmed = m_new->text().toUpper() == m_verify->text().toUpper();

    // The old password is checked first, so a wrong old entry is reported even when the new
    // entries also disagree.
    if (!accepted) {
        MessageBox::show(this, QStringLiteral("Old password not valid."), QStringLiteral("Error"),
                         MessageBox::Icon::Critical);
        m_old->selectAll();
        m_old->setFocus();
        return;
    }
    if (!confirmed) {
        MessageBox::show(this, QStringLiteral("New passwords do not match."), QStringLiteral("Error"),
                         MessageBox::Icon::Critical);
        m_new->selectAll();
        m_new->setFocus();
        return;
    }
    // Checked before anything is logged or stored: a password that cannot be scrambled could never be
    // read back, and admin mode would open only with the root password.
    const auto scrambled = scramblePassword(m_new->text());
    if (!scrambled) {
        MessageBox::show(this,
                         QStringLiteral("The new password holds a character that cannot be stored.\n"
                                        "Use letters, digits and the usual punctuation marks."),
                         QStringLiteral("Error"), MessageBox::Icon::Critical);
        m_new->selectAll();
        m_new->setFocus();
        return;
    }
    // A password that did not reach the store is not set: the old one still unlocks, and the user is told.
    if (!m_services.settings->setDefinablePassword(*scrambled)) {
        reportSaveFailure(this, QStringLiteral("The password"), m_services.store->fileName());
        return;
    }
    // When the old entry was the root password, the change is logged as a root password change,
    // even if it also matched the stored one.
    eventLog(m_services).record(isRoot ? EventCode::RootPasswordChanged : EventCode::AdminPasswordChanged);
    MessageBox::show(this, QStringLiteral("Password set.  Be sure to write down the new password."),
                     QStringLiteral("Success"), MessageBox::Icon::Information);
    accept();
}

} // namespace wh
