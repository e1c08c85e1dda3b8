#include "settings/SettingsPreview.h"

#include "config/SettingsStore.h"
#include "ui/Gradient.h"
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

    m_backgroundPicture = new QLabel(this);
    m_backgroundPicture->setObjectName(QStringLiteral("pctBackground"));
    m_backgroundPicture->setScaledContents(true);
    m_backgroundPicture->setGeometry(twipsRect(480, 0, 372, 372));

    m_sampleButton = new QPushButton(QStringLiteral("Button"), this);
    m_sampleButton->setObjectName(QStringLiteral("Command1"));
    m_sampleButton->setToolTip(QStringLiteral("Sample button - drag and drop me!"));
    m_sampleButton->setGeometry(twipsRect(1440, 1320, 1212, 612));
    m_sampleButton->installEventFilter(this);
}

bool SettingsPreview::loadPicture(const QString& path) {
    if (path.isEmpty()) {
        m_picture = QPixmap();
        m_backgroundPicture->clear();
        return true;
    }
    const QImage image = readPictureFile(path);
    if (image.isNull())
        return false;
    m_picture = QPixmap::fromImage(image);
    m_backgroundPicture->setPixmap(m_picture);
    return true;
}

void SettingsPreview::showPicture(bool stretch) {
    m_backgroundPicture->setScaledContents(stretch);
    if (stretch) {
        m_backgroundPicture->setGeometry(0, 0, width(), height());
    } else {
        const QSize s = m_picture.isNull() ? m_backgroundPicture->size() : m_picture.size();
        m_backgroundPicture->setGeometry((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(),
                                         s.height());
    }
    m_backgroundPicture->show();
    m_backgroundPicture->lower();
}

void SettingsPreview::hidePicture() {
    m_backgroundPicture->hide();
}

void SettingsPreview::resizeEvent(QResizeEvent* event) {
    PaintSurface::resizeEvent(event);
    if (chosenBackground)
        paintOnResize(chosenBackground());
}

void SettingsPreview::paintPicture(bool clearFirst, bool stretch) {
    if (clearFirst)
        clearDrawing();
    showPicture(stretch);
}

void SettingsPreview::paintGradient(const PreviewBackground& b) {
    const auto r0 = toInteger(b.start[0]);
    const auto g0 = toInteger(b.start[1]);
    const auto b0 = toInteger(b.start[2]);
    const auto r1 = toInteger(b.end[0]);
    const auto g1 = toInteger(b.end[1]);
    const auto b1 = toInteger(b.end[2]);
    if (r0 && g0 && b0 && r1 && g1 && b1)
        drawGradient(*this, *r0, *r1, *g0, *g1, *b0, *b1);
}

void SettingsPreview::paintSolid(const PreviewBackground& b) {
    const auto r0 = toInteger(b.start[0]);
    const auto g0 = toInteger(b.start[1]);
    const auto b0 = toInteger(b.start[2]);
    if (r0 && g0 && b0)
        setBackColor(QColor(colorComponent(*r0), colorComponent(*g0), colorComponent(*b0)));
}

void SettingsPreview::paintApplied(const PreviewBackground& b) {
    if (b.type == 0) {
        paintPicture(true, b.stretch);
        return;
    }
    hidePicture();
    if (b.type == 1) {
        paintGradient(b);
        return;
    }
    // Solid: the start colour as both ends fills the window with it.
    const auto r0 = toInteger(b.start[0]);
    const auto g0 = toInteger(b.start[1]);
    const auto b0 = toInteger(b.start[2]);
    if (r0 && g0 && b0)
        drawGradient(*this, *r0, *r0, *g0, *g0, *b0, *b0);
}

void SettingsPreview::paintOnResize(const PreviewBackground& b) {
    if (b.type == 0) {
        paintPicture(true, b.stretch);
        return;
    }
    if (b.type < 0)
        return;
    hidePicture();
    if (b.type == 1)
        paintGradient(b);
    else
        paintSolid(b);
}

void SettingsPreview::paintWhileLoading(const QString& storedType, const PreviewBackground& b) {
    const auto type = toNumber(storedType);
    if (!type)
        return;
    if (*type == 0)
        paintPicture(false, b.stretch);
    else if (*type == 1)
        paintGradient(b);
    else if (*type == 2)
        paintSolid(b);
}

bool SettingsPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sampleButton && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only while the left button alone is held.
        if (me->buttons() != Qt::LeftButton)
            return false;
        const QPoint at = me->position().toPoint(); // relative to the button's top-left corner
        if (at.x() == 0 && at.y() == 0)
            return true;
        // The button's top-left corner comes to the pointer, kept inside the window.
        QPoint to = m_sampleButton->pos() + at;
        if (to.x() < 0)
            to.setX(0);
        else if (to.x() + m_sampleButton->width() > width())
            to.setX(width() - m_sampleButton->width());
        if (to.y() < 0)
            to.setY(0);
        else if (to.y() + m_sampleButton->height() > height())
            to.setY(height() - m_sampleButton->height());
        m_sampleButton->move(to);
        return true;
    }
    return PaintSurface::eventFilter(watched, event);
}

} // namespace wh
