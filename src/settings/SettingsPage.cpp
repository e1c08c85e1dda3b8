#include "settings/SettingsPage.h"

#include "ui/CaptionFit.h"
#include "ui/PlainText.h"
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

QFont settingsHeadingFont() {
    // The headings were drawn in Times New Roman; where it is not installed, the first of its look-alikes
    // that is, and only then what the system puts in for a serif face. Named in a fixed order, the same face
    // is taken at every start.
    QFont f(QStringLiteral("Times New Roman"));
    f.setFamilies(
        {QStringLiteral("Times New Roman"), QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
         QStringLiteral("Nimbus Roman"), QStringLiteral("Nimbus Roman No9 L"), QStringLiteral("Times"),
         QStringLiteral("DejaVu Serif"), QStringLiteral("Noto Serif"), QStringLiteral("FreeSerif")});
    f.setStyleHint(QFont::Serif);
    f.setPointSizeF(28.2);
    f.setBold(true);
    return f;
}

SettingsPage::SettingsPage(QWidget* dialog, int index, const QString& caption, const bool& loadingFlag)
    : QWidget(dialog), m_loading(loadingFlag) {
    setObjectName(QStringLiteral("pctTabs_%1").arg(index));
    place(this, 0, kPageTop, kPageWidth, kPageHeight);

    auto* icon = plainLabel(this);
    icon->setObjectName(QStringLiteral("imgTab_%1").arg(index));
    icon->setPixmap(style()->standardIcon(settingsTabIcon(index)).pixmap(32, 32));
    place(icon, 120, 120, 480, 480);

    auto* heading = plainLabel(caption, this);
    heading->setObjectName(QStringLiteral("lblHeading_%1").arg(index));
    place(heading, 660, 60, kPageWidth - 700, 720);
    heading->setFont(settingsHeadingFont());
    // Where the face is wider or taller than the one the page was drawn for, the heading shrinks until it
    // fits, measured with the font the label draws with.
    auto fits = [heading] {
        const QSize need = captionNeed(heading);
        return need.width() <= heading->width() && need.height() <= heading->height();
    };
    for (QFont f = heading->font(); f.pointSizeF() > 12 && !fits();) {
        f.setPointSizeF(f.pointSizeF() - 1);
        heading->setFont(f);
    }

    setVisible(index == 1);
}

} // namespace wh
