/*
 * Builds the fixed-size move dialog: a label, a FolderTree on the caller's drive, and OK and
 * Cancel buttons placed in twips. It reports its answer through the global MoveDestination instead
 * of a return value. OK stores the tree's current path, and Cancel and Esc store kMoveCancelled.
 * The caller reads MoveDestination once the dialog has closed.
 */
#include "explorer/MoveFileDialog.h"

#include "explorer/FolderTree.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace wh {

// Written only by the two button handlers below; the close box leaves whatever the caller put
// there.
QString MoveDestination;

namespace {
// The dialog's outer size and the strip a fixed dialog frame (borders and caption) takes of it.
constexpr int kDialogWidth = 6036;
constexpr int kDialogHeight = 3192;
constexpr int kDialogFrameWidth = 90;
constexpr int kDialogFrameHeight = 375;
} // namespace

MoveFileDialog::MoveFileDialog(const DriveA& drive, QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                         Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("frmMoveFileDialog"));
    setWindowTitle(QStringLiteral("Move File"));
    // The fixed size covers the client area only, so the frame strip is taken off the outer size
    // before converting to pixels.
    const int clientWidth = kDialogWidth - kDialogFrameWidth;
    const int clientHeight = kDialogHeight - kDialogFrameHeight;
    setFixedSize(twipsToPixels(clientWidth), twipsToPixels(clientHeight));

    m_label = plainLabel(QStringLiteral("Choose your destination folder, and click OK."), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    m_label->setGeometry(twipsRect(0, 0, 4572, 240));

    m_dir = new FolderTree(this);
    m_dir->setObjectName(QStringLiteral("Dir1"));
    m_dir->setAccessibleName(QStringLiteral("Folders"));
    m_dir->setAccessibleDescription(m_label->text());
    m_dir->setDrive(&drive);
    // The tree keeps its width; its height ends at the bottom of the dialog.
    m_dir->setGeometry(twipsRect(0, 240, 4572, std::min(2880, clientHeight - 240)));

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setToolTip(QStringLiteral("Accept changes and close"));
    m_ok->setDefault(true);
    m_ok->setGeometry(twipsRect(4680, 240, 1215, 375));

    m_cancel = new QPushButton(QStringLiteral("&Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    m_cancel->setToolTip(QStringLiteral("Cancel file move operation"));
    m_cancel->setAutoDefault(false);
    m_cancel->setGeometry(twipsRect(4680, 720, 1215, 375));

    connect(m_ok, &QPushButton::clicked, this, [this] {
        // The tree's path is empty until a setPath has succeeded, and is then the folder shown as
        // current.
        MoveDestination = m_dir->path();
        accept();
    });
    connect(m_cancel, &QPushButton::clicked, this, [this] {
        MoveDestination = kMoveCancelled;
        reject();
    });

    // Centred on the owner's frame, caption and borders included; without an owner the window
    // system places the dialog.
    if (owner) {
        const QRect o = owner->frameGeometry();
        move(o.center() - QPoint(width() / 2, height() / 2));
    }
}

bool MoveFileDialog::setPath(const QString& shownPath) {
    return m_dir->setPath(shownPath);
}

void MoveFileDialog::keyPressEvent(QKeyEvent* event) {
    // Esc answers the Cancel button; only the close box leaves MoveDestination untouched.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Clicking the button, rather than calling reject(), makes Esc store kMoveCancelled
        // through the same handler. Esc with any modifier falls through to QDialog.
        m_cancel->click();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace wh
