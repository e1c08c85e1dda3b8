/*
 * Paints the lock screen's background from settings: a picture in a label (type 0), a drawn
 * gradient (type 1) or a plain colour (type 2). fromSettings collects the values, and paint picks
 * the case. For a picture, loadPicture sets the label's pixmap before placePicture sizes and
 * centres the label on the surface.
 */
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
    // The picture is stretched only when the setting is exactly 1; a missing or other value
    // centres it.
    values.stretch = stretch && *stretch == 1;
    values.gradient = settings.gradient();
    return values;
}

BackgroundPainter::BackgroundPainter(PaintSurface& surface, QLabel& pictureLabel)
    : m_surface(surface), m_label(pictureLabel) {}

void BackgroundPainter::paint(const BackgroundSpec& values, const BackgroundOptions& options) {
    // With no type set, the surface and the label stay as they are.
    if (!values.type)
        return;
    const double type = *values.type;
    if (type == 0) {
        if (options.clearBeforePicture)
            m_surface.clearDrawing();
        m_label.show();
        m_label.lower();
        if (values.picturePath)
            loadPicture(*values.picturePath, options);
        placePicture(values.stretch, options);
        return;
    }
    // Any other type does nothing, and does not hide the label either.
    if (type != 1 && type != 2)
        return;
    if (options.hidePictureForColors)
        m_label.hide();
    if (!values.gradient)
        return;
    const Gradient& g = *values.gradient;
    if (type == 1) {
        drawGradient(m_surface, g.startRed, g.endRed, g.startGreen, g.endGreen, g.startBlue, g.endBlue);
    } else {
        // Only the start colour is used; for example, a startRed of 300 is clamped to 255.
        auto c = [](int v) { return std::clamp<int>(v, 0, 255); };
        m_surface.setBackColor(QColor(c(g.startRed), c(g.startGreen), c(g.startBlue)));
    }
}

bool BackgroundPainter::loadPicture(const QString& path, const BackgroundOptions& options) {
    const QImage image = readPictureFile(path);
    // An empty path is no failure: it clears the label and returns true.
    const bool unreadable = image.isNull() && !path.isEmpty();
    if (unreadable && options.keepPictureOnReadFailure)
        return false;
    m_picture = QPixmap::fromImage(image);
    if (m_picture.isNull())
        m_label.clear();
    else
        m_label.setPixmap(m_picture);
    return !unreadable;
}

void BackgroundPainter::placePicture(bool stretch, const BackgroundOptions& options) {
    m_label.setScaledContents(stretch);
    if (stretch) {
        m_label.setGeometry(0, 0, m_surface.width(), m_surface.height());
        return;
    }
    if (options.centreInWholePixels) {
        const QSize own = m_picture.isNull() ? m_label.size() : m_picture.size();
        // Integer halving: a 1025-pixel surface and a 400-pixel picture give x = 312. A larger
        // picture gets a negative offset.
        m_label.setGeometry((m_surface.width() - own.width()) / 2, (m_surface.height() - own.height()) / 2,
                            own.width(), own.height());
        return;
    }
    // Centres in the surface's scale units: the device-independent size goes to twips, and the
    // offset goes back to pixels.
    const QSize own = m_picture.isNull() ? QSize(0, 0) : m_picture.deviceIndependentSize().toSize();
    const double w = pixelsToTwips(own.width());
    const double h = pixelsToTwips(own.height());
    m_label.setGeometry(twipsToPixels((m_surface.scaleWidth() - w) / 2),
                        twipsToPixels((m_surface.scaleHeight() - h) / 2), own.width(), own.height());
}

} // namespace wh
