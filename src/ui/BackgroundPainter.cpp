#include "ui/BackgroundPainter.h"

#include "ui/Gradient.h"
#include "ui/PaintSurface.h"
#include "ui/PictureFile.h"
#include "ui/Twips.h"

#include <QLabel>

#include <algorithm>

namespace wh {

BackgroundSpec BackgroundSpec::fromSettings(const Settings& settings) {
    BackgroundSpec values;
    values.type = settings.backgroundType();
    values.picturePath = settings.picturePath();
    const std::optional<double> stretch = settings.stretchPicture();
    values.stretch = stretch && *stretch == 1;
    values.gradient = settings.gradient();
    return values;
}

BackgroundPainter::BackgroundPainter(PaintSurface& surface, QLabel& pictureLabel)
    : m_surface(surface), m_label(pictureLabel) {}

void BackgroundPainter::paint(const BackgroundSpec& values) {
    if (!values.type)
        return;
    const Gradient& g = values.gradient;
    if (*values.type == 0) {
        m_label.show();
        m_label.lower();
        loadPicture(values.picturePath);
        placePicture(values.stretch);
    } else if (*values.type == 1) {
        m_label.hide();
        drawGradient(m_surface, g.startRed, g.endRed, g.startGreen, g.endGreen, g.startBlue, g.endBlue);
    } else if (*values.type == 2) {
        m_label.hide();
        auto c = [](int v) { return std::clamp<int>(v, 0, 255); };
        m_surface.setBackColor(QColor(c(g.startRed), c(g.startGreen), c(g.startBlue)));
    }
}

void BackgroundPainter::loadPicture(const QString& path) {
    m_picture = QPixmap::fromImage(readPictureFile(path));
    if (m_picture.isNull())
        m_label.clear();
    else
        m_label.setPixmap(m_picture);
}

void BackgroundPainter::placePicture(bool stretch) {
    m_label.setScaledContents(stretch);
    if (stretch) {
        m_label.setGeometry(0, 0, m_surface.width(), m_surface.height());
        return;
    }
    const QSize own = m_picture.isNull() ? QSize(0, 0) : m_picture.deviceIndependentSize().toSize();
    const double w = pixelsToTwips(own.width());
    const double h = pixelsToTwips(own.height());
    m_label.setGeometry(twipsToPixels((m_surface.scaleWidth() - w) / 2),
                        twipsToPixels((m_surface.scaleHeight() - h) / 2), own.width(), own.height());
}

} // namespace wh
