#pragma once
// The preview window beside the settings dialog: the chosen background painted on its persistent drawing, the
// background picture, and a sample button in the chosen button font that can be dragged around.

#include "ui/PaintSurface.h"

#include <QPixmap>

#include <functional>

class QLabel;
class QPushButton;

namespace wh {

class SettingsPreview final : public PaintSurface {
    Q_OBJECT

  public:
    explicit SettingsPreview(QWidget* owner);

    // The background picture An empty path clears it; a file that cannot be loaded leaves
    // the previous picture and answers false.
    bool loadPicture(const QString& path);
    bool hasPicture() const { return !m_picture.isNull(); }
    // Shows the picture stretched over the window, or at its own size centred.
    void showPicture(bool stretch);
    void hidePicture();

    QLabel* backgroundPicture() const { return m_backgroundPicture; }
    QPushButton* sampleButton() const { return m_sampleButton; }

    // Runs when the window is resized, including its first showing; the settings dialog repaints from it.
    std::function<void()> onResize;

  protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QPixmap m_picture;
    QLabel* m_backgroundPicture = nullptr;
    QPushButton* m_sampleButton = nullptr;
};

} // namespace wh
