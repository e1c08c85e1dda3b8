#pragma once
// The preview window beside the settings dialog: the chosen background painted on its persistent drawing, the
// background picture, and a sample button in the chosen button font that can be dragged around.

#include "ui/BackgroundPainter.h"
#include "ui/PaintSurface.h"

#include <algorithm>
#include <array>
#include <functional>

class QLabel;
class QPushButton;

namespace wh {

// The background as the Background page shows it: the option chosen (0 picture, 1 gradient, 2 solid, -1
// none), the texts of the six colour boxes (red, green, blue) and the stretch box.
struct PreviewBackground {
    int type = -1;
    std::array<QString, 3> start, end;
    bool stretch = false;
};

// A colour value as a component of a colour: below 0 counts as 0, above 255 as 255.
inline int colorComponent(qint64 v) {
    return static_cast<int>(std::clamp<qint64>(v, 0, 255));
}

class SettingsPreview final : public PaintSurface {
    Q_OBJECT

  public:
    explicit SettingsPreview(QWidget* owner);

    // The background picture. An empty path clears it; a file that cannot be loaded leaves the previous
    // picture and answers false.
    bool loadPicture(const QString& path);
    bool hasPicture() const { return !m_painter.picture().isNull(); }

    QLabel* backgroundPicture() const { return m_backgroundPicture; }
    QPushButton* sampleButton() const { return m_sampleButton; }

    // Paints a background as Apply does: the drawing cleared before a picture is placed, the picture hidden
    // for a gradient or colour. The picture is centred in whole pixels, and without a path the picture
    // loaded last is placed.
    void paint(const BackgroundSpec& values);
    // Apply: the picture shown (cleared first) or hidden, the gradient or the solid colour drawn; with no
    // option chosen the start colour fills the window.
    void paintApplied(const PreviewBackground& b);
    // While the dialog loads, the stored type decides: a type that is not a number paints nothing, and what
    // the window drew when it appeared stays around a picture that does not cover it.
    void paintWhileLoading(const QString& storedType, const PreviewBackground& b);

    // What the Background page shows; asked whenever the window is resized (its first showing too) to paint
    // it again.
    std::function<PreviewBackground()> chosenBackground;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QLabel* m_backgroundPicture = nullptr;
    QPushButton* m_sampleButton = nullptr;
    BackgroundPainter m_painter;
};

} // namespace wh
