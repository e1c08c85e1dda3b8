#include "settings/SettingsPreview.h"

#include "ui/PictureFile.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace wh {

SettingsPreview::SettingsPreview(QWidget* owner)
    : PaintSurface(owner,
                   Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview Window"));
    resize(twipsToPixels(4008), twipsToPixels(3312));

    m_pctBackground = new QLabel(this);
    m_pctBackground->setObjectName(QStringLiteral("pctBackground"));
    m_pctBackground->setScaledContents(true);
    m_pctBackground->setGeometry(twipsRect(480, 0, 372, 372));

    m_command1 = new QPushButton(QStringLiteral("Button"), this);
    m_command1->setObjectName(QStringLiteral("Command1"));
    m_command1->setToolTip(QStringLiteral("Sample button - drag and drop me!"));
    m_command1->setGeometry(twipsRect(1440, 1320, 1212, 612));
    m_command1->installEventFilter(this);
}

bool SettingsPreview::loadPicture(const QString& path) {
    if (path.isEmpty()) {
        m_picture = QPixmap();
        m_pctBackground->clear();
        return true;
    }
    const QImage image = readPictureFile(path);
    if (image.isNull())
        return false;
    m_picture = QPixmap::fromImage(image);
    m_pctBackground->setPixmap(m_picture);
    return true;
}

void SettingsPreview::showPicture(bool stretch) {
    m_pctBackground->setScaledContents(stretch);
    if (stretch) {
        m_pctBackground->setGeometry(0, 0, width(), height());
    } else {
        const QSize s = m_picture.isNull() ? m_pctBackground->size() : m_picture.size();
        m_pctBackground->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(),
                                     s.height());
    }
    m_pctBackground->show();
    m_pctBackground->lower();
}

void SettingsPreview::hidePicture() {
    m_pctBackground->hide();
}

void SettingsPreview::resizeEvent(QResizeEvent* event) {
    PaintSurface::resizeEvent(event);
    if (onResize)
        onResize();
}

bool SettingsPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_command1 && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only while the left button alone is held.
        if (me->buttons() != Qt::LeftButton)
            return false;
        const QPoint at = me->position().toPoint(); // relative to the button's top-left corner
        if (at.x() == 0 && at.y() == 0)
            return true;
        // The button's top-left corner comes to the pointer, kept inside the window.
        QPoint to = m_command1->pos() + at;
        if (to.x() < 0)
            to.setX(0);
        else if (to.x() + m_command1->width() > width())
            to.setX(width() - m_command1->width());
        if (to.y() < 0)
            to.setY(0);
        else if (to.y() + m_command1->height() > height())
            to.setY(height() - m_command1->height());
        m_command1->move(to);
        return true;
    }
    return PaintSurface::eventFilter(watched, event);
}

} // namespace wh
