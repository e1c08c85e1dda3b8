#include "ui/PromptDialog.h"

#include "config/AppContext.h"
#include "ui/Twips.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

namespace wh {

namespace {
QLabel* MakePicture(QWidget* parent, const char* name, const char* themeIcon,
                    QStyle::StandardPixmap fallback) {
    auto* img = new QLabel(parent);
    img->setObjectName(QLatin1String(name));
    img->setGeometry(twipsRect(120, 120, 384, 384));
    QIcon icon = QIcon::fromTheme(QLatin1String(themeIcon));
    if (icon.isNull())
        icon = parent->style()->standardIcon(fallback);
    img->setPixmap(icon.pixmap(img->size()));
    img->hide();
    return img;
}
} // namespace

PromptDialog::PromptDialog(AppContext& ctx, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint),
      m_ctx(ctx) {
    setObjectName(QStringLiteral("frmDialog"));
    setWindowTitle(QStringLiteral("Dialog Caption"));
    // No window manager frame on a kiosk: the given size is the whole window.
    setFixedSize(twipsToPixels(4656), twipsToPixels(1284));

    lblText = new QLabel(QStringLiteral("Text"), this);
    lblText->setObjectName(QStringLiteral("lblText"));
    lblText->move(twipsToPixels(720), twipsToPixels(120));
    lblText->adjustSize();

    txtInput = new QLineEdit(this);
    txtInput->setObjectName(QStringLiteral("txtInput"));
    txtInput->setGeometry(twipsRect(720, 480, 3852, 288));
    txtInput->setContextMenuPolicy(Qt::NoContextMenu);
    txtInput->hide();

    OKButton = new QPushButton(QStringLiteral("&OKButton"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setGeometry(twipsRect(960, 840, 1215, 372));
    OKButton->setToolTip(QStringLiteral("Accept and close"));
    OKButton->setDefault(true);
    OKButton->setAutoDefault(false);

    CancelButton = new QPushButton(QStringLiteral("&CancelButton"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setGeometry(twipsRect(2400, 840, 1215, 375));
    CancelButton->setToolTip(QStringLiteral("Reject and close"));
    CancelButton->setAutoDefault(false);

    imgAdmin = MakePicture(this, "imgAdmin", "dialog-password", QStyle::SP_MessageBoxQuestion);
    imgShutdown = MakePicture(this, "imgShutdown", "system-shutdown", QStyle::SP_BrowserStop);
    imgLogOff = MakePicture(this, "imgLogOff", "system-log-out", QStyle::SP_ArrowBack);
    imgMSDOS = MakePicture(this, "imgMSDOS", "utilities-terminal", QStyle::SP_ComputerIcon);
    imgDisk = MakePicture(this, "imgDisk", "media-floppy", QStyle::SP_DriveFDIcon);

    connect(OKButton, &QPushButton::clicked, this, &PromptDialog::onOkClicked);
    connect(CancelButton, &QPushButton::clicked, this, &PromptDialog::onCancelClicked);
}

void PromptDialog::setPasswordChar(QChar c) {
    if (c.isNull()) {
        txtInput->setEchoMode(QLineEdit::Normal);
        txtInput->setStyleSheet(QString());
    } else {
        txtInput->setEchoMode(QLineEdit::Password);
        txtInput->setStyleSheet(QStringLiteral("lineedit-password-character: %1").arg(c.unicode()));
    }
}

void PromptDialog::onOkClicked() {
    // The visibility the caller chose, not whether the dialog is on screen yet.
    m_ctx.DialogResult = txtInput->isHidden() ? QStringLiteral("True") : txtInput->text();
    done(QDialog::Accepted);
}

void PromptDialog::onCancelClicked() {
    m_ctx.DialogResult = QStringLiteral("False");
    done(QDialog::Rejected);
}

void PromptDialog::keyPressEvent(QKeyEvent* event) {
    // Esc presses the cancel button. A close by other means (reject() from a close request) leaves
    // DialogResult as the caller set it.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        if (CancelButton->isVisible() && CancelButton->isEnabled())
            CancelButton->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

void configurePromptDialog(PromptDialog& d, DialogUse use, const QString& text) {
    d.imgAdmin->hide();
    d.imgShutdown->hide();
    d.imgLogOff->hide();
    d.imgMSDOS->hide();
    d.imgDisk->hide();
    auto setText = [&d](const QString& t) {
        d.lblText->setText(t);
        d.lblText->adjustSize();
    };
    switch (use) {
    case DialogUse::AdminPassword:
        d.setWindowTitle(QStringLiteral("Enter Password"));
        d.imgAdmin->show();
        setText(QStringLiteral("Enter administrator's password:"));
        d.OKButton->setText(QStringLiteral("&OK"));
        d.CancelButton->setText(QStringLiteral("&Cancel"));
        d.txtInput->show();
        d.setPasswordChar(QLatin1Char('*'));
        d.txtInput->setFocus();
        break;
    case DialogUse::ShutDown:
    case DialogUse::Restart:
        d.setWindowTitle(QStringLiteral("Confirmation"));
        d.imgShutdown->show();
        setText(use == DialogUse::ShutDown ? QStringLiteral("Are you sure you want to shut down?")
                                           : QStringLiteral("Are you sure you want to restart?"));
        d.OKButton->setText(QStringLiteral("&Yes"));
        d.CancelButton->setText(QStringLiteral("&No"));
        d.txtInput->hide();
        break;
    case DialogUse::MsDos:
        d.setWindowTitle(QStringLiteral("MS-DOS Mode"));
        d.imgMSDOS->show();
        setText(QStringLiteral("To exit MS-DOS mode, type 'exit' at the C:\\> prompt."));
        d.OKButton->setText(QStringLiteral("&OK"));
        d.CancelButton->setText(QStringLiteral("&Cancel"));
        d.txtInput->hide();
        break;
    case DialogUse::InstallAutoLoad:
        d.setWindowTitle(QStringLiteral("Install Auto-Load"));
        d.imgDisk->show();
        setText(text);
        d.OKButton->setText(QStringLiteral("&Yes"));
        d.CancelButton->setText(QStringLiteral("&No"));
        d.txtInput->hide();
        break;
    }
}

int showPromptDialog(AppContext& ctx, QWidget* owner, DialogUse use, const QString& text) {
    ctx.DialogResult.clear();
    PromptDialog dialog(ctx, owner);
    configurePromptDialog(dialog, use, text);
    return dialog.exec();
}

} // namespace wh
