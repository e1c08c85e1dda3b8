#pragma once
// The Background page: picture, gradient or solid colour, the picture file and the six colour values.

#include "settings/SettingsPage.h"
#include "settings/SettingsPreview.h"

#include <array>

class QCheckBox;
class QGroupBox;
class QLineEdit;
class QRadioButton;

namespace wh {

class ColorBox;
class Settings;

class BackgroundPage final : public SettingsPage {
    Q_OBJECT

  public:
    BackgroundPage(QWidget* dialog, const bool& loadingFlag);

    // The colour boxes come first of all: their change rule clamps them and colours the two colour boxes.
    void loadColors(const Settings& s);
    void loadStretch(const Settings& s);
    // Gradient needs 16 or more bits per pixel: below that its option is off and solid takes its place.
    void loadType(const Settings& s, int displayDepth);
    void loadPicturePath(const Settings& s);

    void commitGradient(Settings& s) const;
    void commitType(Settings& s) const;
    void commitPicturePath(Settings& s) const;
    void commitStretch(Settings& s) const;

    // The background as the page shows it, for the preview.
    PreviewBackground chosen() const;
    QString picturePath() const;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void optionClicked(int index);
    void setFrames(int index);
    void browsePicture();
    void colorValueChanged(QLineEdit* box);
    int selectedType() const;
    bool isColorBox(const QObject* o) const;

    std::array<QRadioButton*, 3> m_options{};
    QGroupBox* m_pictureGroup = nullptr;
    QLineEdit* m_picturePathBox = nullptr;
    QCheckBox* m_stretchPictureCheck = nullptr;
    QGroupBox* m_gradientGroup = nullptr;
    std::array<QLineEdit*, 3> m_startBoxes{}; // red, green, blue
    std::array<QLineEdit*, 3> m_endBoxes{};
    ColorBox* m_startColorBox = nullptr;
    ColorBox* m_endColorBox = nullptr;
};

} // namespace wh
