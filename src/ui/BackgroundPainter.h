#pragma once
// BackgroundPainter: puts a background on a window: a picture (stretched over the window or at its own
// size, centred), a vertical colour gradient, or one solid colour. The picture is shown in a label the
// window owns; a gradient is drawn into the window's persistent drawing.

#include "config/Settings.h"

#include <QPixmap>
#include <QString>

#include <optional>

class QLabel;

namespace wh {

class PaintSurface;

// What a background is made of, as the settings hold it.
struct BackgroundSpec {
    // 0 picture, 1 gradient, 2 solid colour (the gradient's start colour); no value, or any other number,
    // leaves the window as it is.
    std::optional<double> type;
    QString picturePath;
    bool stretch = true;
    Gradient gradient;

    // "BackgroundType", "BackgroundPicture", "StretchPicture" (stretched when it is 1) and the gradient.
    static BackgroundSpec fromSettings(const Settings& settings);
};

class BackgroundPainter {
  public:
    // Both outlive the painter; the label is a child of the surface.
    BackgroundPainter(PaintSurface& surface, QLabel& pictureLabel);

    void paint(const BackgroundSpec& values);
    void paint(const Settings& settings) { paint(BackgroundSpec::fromSettings(settings)); }

    // Reads the picture into the label; a missing or unreadable file leaves the label empty.
    void loadPicture(const QString& path);
    // The picture at its own size, centred (a picture larger than the window is cut on all sides), or
    // stretched over the whole window.
    void placePicture(bool stretch);

    const QPixmap& picture() const { return m_picture; }
    QLabel& pictureLabel() const { return m_label; }

  private:
    PaintSurface& m_surface;
    QLabel& m_label;
    QPixmap m_picture;
};

} // namespace wh
