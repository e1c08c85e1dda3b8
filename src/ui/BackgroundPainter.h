#pragma once
// BackgroundPainter: puts a background on a window: a picture (stretched over the window or at its own
// size, centred), a vertical colour gradient, or one solid colour. The picture is shown in a label the
// window owns; a gradient is drawn into the window's persistent drawing. The lock screen and the settings
// preview both paint through it; where the preview paints differently it says so in BackgroundOptions.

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
    // The picture file, read again whenever a picture is painted; no value places the picture read last.
    std::optional<QString> picturePath;
    bool stretch = true;
    // No value when a colour is not known (a colour box of the preview holding no whole number): the gradient
    // or solid colour is then not painted, though the picture is still put away.
    std::optional<Gradient> gradient = Gradient{};

    // "BackgroundType", "PicturePath", "StretchPicture" (stretched when it is 1) and the gradient.
    static BackgroundSpec fromSettings(const Settings& settings);
};

// How a window's painting departs from the lock screen's; the defaults are the lock screen's.
struct BackgroundOptions {
    // A file that cannot be read leaves the previous picture (an empty path still clears it); otherwise
    // the label is left empty.
    bool keepPictureOnReadFailure = false;
    // A centred picture is placed by its size in pixels with half pixels dropped (toward zero), and with
    // no picture the label keeps its size; otherwise it is centred in twips, rounded, and an empty label
    // shrinks to nothing.
    bool centreInWholePixels = false;
    // The persistent drawing is cleared before the picture is placed; otherwise what was drawn stays
    // around a picture that does not cover the window.
    bool clearBeforePicture = false;
    // The picture is hidden when a gradient or solid colour is painted; otherwise it stays as it lies.
    bool hidePictureForColors = true;
};

class BackgroundPainter {
  public:
    // Both outlive the painter; the label is a child of the surface.
    BackgroundPainter(PaintSurface& surface, QLabel& pictureLabel);

    void paint(const BackgroundSpec& values, const BackgroundOptions& options = {});
    void paint(const Settings& settings) { paint(BackgroundSpec::fromSettings(settings)); }

    // Reads the picture into the label; a missing or unreadable file leaves the label empty, or with
    // keepPictureOnReadFailure the previous picture. False when a file was named and could not be read.
    bool loadPicture(const QString& path, const BackgroundOptions& options = {});

    const QPixmap& picture() const { return m_picture; }
    QLabel& pictureLabel() const { return m_label; }

  private:
    // The picture at its own size, centred (a picture larger than the window is cut on all sides), or
    // stretched over the whole window.
    void placePicture(bool stretch, const BackgroundOptions& options);

    PaintSurface& m_surface;
    QLabel& m_label;
    QPixmap m_picture;
};

} // namespace wh
