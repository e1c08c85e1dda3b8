/*
 * Shows the dialog where an administrator ticks which settings, lists and files go onto an
 * auto-load disk, and then writes that file to drive A. One check box is built for each entry of
 * kBoxes. Each box is stored under its include flag, not its place on screen, so selection() can
 * read flags 0..9 directly into an AutoLoadSelection. Every toggle re-checks whether anything is
 * ticked and enables Create Disk only if so. Create Disk then retries writeAutoLoadFile until it
 * succeeds or the user gives up, and the status line shows each step as it happens.
 */
#include "autoload/AutoLoadDiskDialog.h"

#include "config/ItemFile.h"
#include "log/EventLog.h"
#include "ui/ButtonPictures.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/PlainText.h"
#include "ui/SaveFailure.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QCheckBox>
#include <QFrame>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionButton>

namespace wh {

namespace {

// One check box: index is its include flag, caption has the & accelerator, tooltip is the hover
// text.
struct Box {
    int index;
    const char* caption;
    const char* tooltip;
};

// Top to bottom as the frame lists them; the index is the include flag.
constexpr Box kBoxes[] = {
    {0, "&Administrative Button Shortcut Registry Setting", "Unlock key combination"},
    {1, "&Background Registry Settings", "Gradient/picture/solid settings"},
    {2, "Button &Registry Settings", "Button font settings"},
    {3, "Button &List File", "Names, positions, and actions of buttons"},
    {9, "&Floppy Explorer Registry Settings", "Floppy Explorer settings"},
    {4, "&Password Registry Setting", "Definable password setting"},
    {5, "&Record Log Registry Setting", "Record log setting"},
    {6, "&Screen Saver Registry Settings", "Screen saver path and delay"},
    {7, "&Title Registry Settings", "Title text, color, and font settings"},
    {8, "&User List and Registry Setting", "User list and setting"},
};

// Dialog and status-strip sizes in twips, converted by twipsToPixels and twipsRect.
constexpr int kWidth = 6732;
constexpr int kHeight = 4248;
constexpr int kStatusHeight = 312;

// Whether butticon.lst holds at least one button. A missing, empty or unreadable file holds none.
bool hasButtons(const Services& ctx) {
    // No reader means the file is missing or cannot be opened. The first integer in the file is
    // the button count.
    auto r = ItemReader::open(ctx.dataFile(QStringLiteral("butticon.lst")));
    if (!r)
        return false;
    // An unreadable count gives no value, so the && below treats it as zero buttons.
    const auto count = r->readInteger();
    return count && *count > 0;
}

const char* kDoneText = "Auto-load disk completed!\n"
                        "\n"
                        "To install to another computer, just insert the disk into a computer\n"
                        "during the Windows 95 splash screen.  When Wardenhouse starts,\n"
                        "it will ask you if you want to install the auto-load file.  Click Yes to\n"
                        "install it.  If you insert the disk too early, the computer will prompt\n"
                        "you to remove it and restart the computer.";

} // namespace

AutoLoadDiskDialog::AutoLoadDiskDialog(const Services& ctx, QWidget* parent)
    : QDialog(parent), m_services(ctx) {
    setObjectName(QStringLiteral("frmAutoLoad"));
    // The dialog frees itself when closed, so no pointer to it may be kept after it finishes.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("Create Auto-Load Disk"));
    setFixedSize(twipsToPixels(kWidth), twipsToPixels(kHeight));
    // The captions are sized for an 8-point narrow sans serif; a wider face would cut the longest ones.
    setFont(sansSerifFont(8));
    keepFocusAfterDialogs(this);

    m_includeGroup = new QGroupBox(QStringLiteral("Include"), this);
    m_includeGroup->setObjectName(QStringLiteral("fraInclude"));
    // The group's bottom edge stops 180 twips above the status strip. Its height is 4248 - 312 -
    // 180 = 3756.
    m_includeGroup->setGeometry(twipsRect(120, 60, 4680, kHeight - kStatusHeight - 180));
    // Boxes are 345 twips apart. The tenth box sits at 300 + 9·345 = 3405 and ends at 3705, inside
    // the 3756-high group.
    int top = 300;
    for (const Box& b : kBoxes) {
        auto* chk = new QCheckBox(QLatin1String(b.caption), m_includeGroup);
        chk->setObjectName(QStringLiteral("chkSetting_%1").arg(b.index));
        chk->setToolTip(QLatin1String(b.tooltip));
        chk->setChecked(true);
        chk->setGeometry(twipsRect(120, top, 4440, 300));
        top += 345;
        // Stored by flag, not by loop order. "Floppy Explorer" is fifth on screen but goes into
        // slot 9. selection() reads all ten slots, so kBoxes must hold each index 0..9 exactly
        // once.
        m_settingChecks[b.index] = chk;
        // Any tick or untick re-runs the check that keeps Create Disk enabled only while something
        // is ticked.
        connect(chk, &QCheckBox::toggled, this, &AutoLoadDiskDialog::onSettingClicked);
    }

    m_okButton = new PictureButton(QStringLiteral("Create &Disk"),
                                   style()->standardIcon(QStyle::SP_DriveFDIcon), this);
    m_okButton->setObjectName(QStringLiteral("OKButton"));
    m_okButton->setToolTip(QStringLiteral("Create an auto-load disk"));
    m_okButton->setGeometry(twipsRect(4920, 180, 1692, 972));
    m_okButton->setDefault(true);

    m_cancelButton = new PictureButton(QStringLiteral("&Close"),
                                       style()->standardIcon(QStyle::SP_DialogCloseButton), this);
    m_cancelButton->setObjectName(QStringLiteral("CancelButton"));
    m_cancelButton->setToolTip(QStringLiteral("Close this window"));
    m_cancelButton->setGeometry(twipsRect(4920, 1260, 1692, 972));
    m_cancelButton->setAutoDefault(false);

    auto* strip = new QFrame(this);
    strip->setObjectName(QStringLiteral("staStatus"));
    strip->setFrameShape(QFrame::Panel);
    strip->setFrameShadow(QFrame::Sunken);
    strip->setGeometry(twipsRect(0, kHeight - kStatusHeight, kWidth, kStatusHeight));
    m_statusLabel = plainLabel(QStringLiteral("Ready"), strip);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));
    m_statusLabel->setGeometry(twipsRect(60, 0, kWidth - 120, kStatusHeight));

    connect(m_okButton, &QPushButton::clicked, this, &AutoLoadDiskDialog::onOkClicked);
    // Esc and the close box end up here too (reject).
    connect(m_cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    // A computer without buttons has no button list to carry.
    if (!hasButtons(m_services)) {
        // Flag 3 is the button list. It is unticked and greyed out, so it can never be included.
        m_settingChecks[3]->setChecked(false);
        m_settingChecks[3]->setEnabled(false);
    }
    // Called once by hand so Create Disk starts in the right state, before any box has been
    // toggled.
    onSettingClicked();

    // Centres the dialog in the primary screen's free area. With no primary screen, it keeps its
    // default position.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r(QPoint(0, 0), size());
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

AutoLoadSelection AutoLoadDiskDialog::selection() const {
    AutoLoadSelection s;
    // Assumes all ten slots were filled by the constructor.
    for (int i = 0; i < 10; ++i)
        s.include[i] = m_settingChecks[i]->isChecked();
    return s;
}

void AutoLoadDiskDialog::onSettingClicked() {
    m_okButton->setEnabled(selection().any());
}

void AutoLoadDiskDialog::setStatus(const QString& text) {
    m_statusLabel->setText(text);
    // repaint() draws at once. The write in onOkClicked runs without returning to the event loop,
    // so update() would not show the step until it ended.
    m_statusLabel->repaint();
}

void AutoLoadDiskDialog::onOkClicked() {
    const AutoLoadSelection sel = selection();
    auto status = [this](const QString& text) { setStatus(text); };
    bool driveReady = false;
    // driveReady is set true once the drive passes its check. After a failure, it tells a full or
    // failed write apart from a missing disk.
    while (!writeAutoLoadFile(m_services, sel, status, &driveReady)) {
        setStatus(QStringLiteral("Drive error"));
        if (driveReady) {
            // The disk is there but the file could not be written on it (a full disk): the file that was
            // there stays whole, and no "Done!" follows.
            reportSaveFailure(this, QStringLiteral("The auto-load file"), autoLoadFilePath(m_services));
            setStatus(QStringLiteral("Ready"));
            return;
        }
        const auto answer =
            MessageBox::show(this, QStringLiteral("Drive not ready."), QStringLiteral("Error"),
                             MessageBox::Icon::None, MessageBox::Buttons::RetryCancel);
        // Any answer but Retry, including closing the box, ends the attempt with nothing written.
        if (answer != MessageBox::Answer::Retry) {
            setStatus(QStringLiteral("Ready"));
            return;
        }
    }
    // Only reached after a successful write, so the event log records only disks that were
    // actually created.
    MessageBox::show(this, QLatin1String(kDoneText), QStringLiteral("Done!"), MessageBox::Icon::Information);
    eventLog(m_services).record(EventCode::AutoLoadCreated);
    setStatus(QStringLiteral("Ready"));
}

} // namespace wh
