#include "settings/SettingsPage.h"

#include "ui/Twips.h"

#include <QFontMetrics>
#include <QLabel>

namespace wh {

namespace {
// The page's area in the dialog.
constexpr int kPageTop = 1560;
constexpr int kPageWidth = 4572;
constexpr int kPageHeight = 5052;
} // namespace

void place(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(twipsRect(left, top, width, height));
}

QStyle::StandardPixmap settingsTabIcon(int index) {
    static const QStyle::StandardPixmap icons[7] = {
        QStyle::SP_CustomBase,   QStyle::SP_FileDialogInfoView,
        QStyle::SP_DesktopIcon,  QStyle::SP_FileDialogDetailedView,
        QStyle::SP_ComputerIcon, QStyle::SP_DirHomeIcon,
        QStyle::SP_DriveFDIcon};
    return index >= 1 && index <= 6 ? icons[index] : QStyle::SP_CustomBase;
}

SettingsPage::SettingsPage(QWidget* dialog, int index, const QString& caption, const bool& loadingFlag)
    : QWidget(dialog), m_loading(loadingFlag) {
    setObjectName(QStringLiteral("pctTabs_%1").arg(index));
    place(this, 0, kPageTop, kPageWidth, kPageHeight);

    auto* icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("imgTab_%1").arg(index));
    icon->setPixmap(style()->standardIcon(settingsTabIcon(index)).pixmap(32, 32));
    place(icon, 120, 120, 480, 480);

    auto* heading = new QLabel(caption, this);
    heading->setObjectName(QStringLiteral("lblHeading_%1").arg(index));
    QFont f(QStringLiteral("Times New Roman"));
    f.setPointSizeF(28.2);
    f.setBold(true);
    place(heading, 660, 60, kPageWidth - 700, 720);
    // Where the face is wider than the one the page was drawn for, the heading shrinks until it fits.
    while (f.pointSizeF() > 12 && QFontMetrics(f).horizontalAdvance(caption) > heading->width())
        f.setPointSizeF(f.pointSizeF() - 1);
    heading->setFont(f);

    setVisible(index == 1);
}

} // namespace wh
