/*
 * Builds the fixed-size modal About dialog. versionLine formats the version text, and makeLabel
 * makes the centred, see-through labels. The constructor places each label, an etched two-colour
 * separator and the OK button at twip positions converted to pixels, all measured against the same
 * dialog width. Last, it moves the dialog to the centre of the primary screen.
 */
#include "admin/AboutBox.h"

#include "ui/ButtonPictures.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>

namespace wh {

QString versionLine(int major, int minor, int revision) {
    // The minor part is padded to at least two digits with leading zeros, so minor 5 gives "05"
    // and minor 123 stays "123". Major and revision take no padding.
    return QStringLiteral("Version %1.%2 Revision %3")
        .arg(major)
        .arg(minor, 2, 10, QLatin1Char('0'))
        .arg(revision);
}

namespace {
QLabel* makeLabel(QWidget* parent, const char* name, const QString& family, double points) {
    auto* l = plainLabel(parent);
    l->setObjectName(QString::fromLatin1(name));
    QFont f(family);
    f.setPointSizeF(points);
    l->setFont(f);
    // With a translucent background and no auto-fill, the dialog's own background shows through
    // each label.
    l->setAttribute(Qt::WA_TranslucentBackground);
    l->setAutoFillBackground(false);
    // Labels set to the full dialog width centre their text horizontally in the dialog.
    l->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    return l;
}
} // namespace

AboutBox::AboutBox(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("frmAbout"));
    // A fixed border and no control box: only OK (Enter or Esc) closes it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setWindowTitle(QStringLiteral("About Wardenhouse 2001"));
    // The width is kept in w so that every label, the separator lines and the description inset
    // are all measured from the same pixel width.
    const int w = twipsToPixels(5772);
    setFixedSize(w, twipsToPixels(5112));

    QLabel* title = makeLabel(this, "lblTitle", QStringLiteral("Quantas"), 19.8);
    title->setText(QStringLiteral("Wardenhouse 2001"));
    // adjustSize runs before the geometry is set so that sizeHint reflects the title's large font.
    // The label's height then fits its text, not a fixed twip value.
    title->adjustSize();
    title->setGeometry(0, twipsToPixels(120), w, title->sizeHint().height());

    QLabel* by = makeLabel(this, "Label1", QStringLiteral("Quantas"), 19.8);
    by->setText(QStringLiteral("By Rowan Tillery"));
    by->setGeometry(0, twipsToPixels(840), w, twipsToPixels(600));

    QLabel* version = makeLabel(this, "lblVersion", QStringLiteral("LongIsland"), 13.8);
    version->setText(versionLine(WH_VERSION_MAJOR, WH_VERSION_MINOR, WH_VERSION_REVISION));
    version->setGeometry(0, twipsToPixels(1560), w, twipsToPixels(480));

    QLabel* description = makeLabel(this, "lblDescription", QStringLiteral("LongIsland"), 13.2);
    description->setWordWrap(true);
    description->setText(
        QStringLiteral("Copyright \u00A9 2001 Rowan Tillery.\n"
                       "For technical support, contact the administrator of this computer."));
    // The description is inset by 240 twips on each side, so its width is the dialog width minus
    // two insets. Word wrap keeps the support line inside that width.
    description->setGeometry(twipsToPixels(240), twipsToPixels(2160), w - 2 * twipsToPixels(240),
                             twipsToPixels(1800));

    // The etched separator: a grey line with a white one below it.
    const int y = twipsToPixels(4080);
    auto* grey = new QFrame(this);
    grey->setObjectName(QStringLiteral("Line1_1"));
    grey->setGeometry(0, y, w, 1);
    grey->setStyleSheet(QStringLiteral("background-color: #808080;"));
    auto* white = new QFrame(this);
    white->setObjectName(QStringLiteral("Line1_0"));
    // The white line starts one pixel below the grey line, so the two touch and read as one etched
    // groove.
    white->setGeometry(0, y + 1, w, 2);
    white->setStyleSheet(QStringLiteral("background-color: #ffffff;"));

    auto* ok = new QPushButton(QStringLiteral("&OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setToolTip(QStringLiteral("Close this window"));
    ok->setIcon(buttonPicture(Picture::Ok));
    // The left edge (5772 - 1332) / 2.0 = 2220 twips centres the 1332-twip button in the 5772-twip
    // dialog. Dividing as a double keeps an odd difference from being truncated before the twips
    // are converted.
    ok->setGeometry(twipsRect((5772 - 1332) / 2.0, 4260, 1332, 732));
    ok->setDefault(true);
    // Esc rejects the dialog, Enter presses the default button: both close it.
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);

    // Centred on the screen, not placed by the toolkit near its owner.
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        // frameGeometry includes the window frame, so the whole window is centred, not just its
        // client area. With no primary screen, the dialog stays where the toolkit put it.
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

} // namespace wh
