#pragma once
// The Fonts and Title page: the button font (on a sample button), the title text, its font and its colour.

#include "settings/SettingsPage.h"

class QLineEdit;
class QPushButton;

namespace wh {

class ColorBox;
class Settings;

class FontsPage final : public SettingsPage {
    Q_OBJECT

  public:
    FontsPage(QWidget* dialog, const bool& loadingFlag);

    // Fills the sample button and the title font button; answers the button font, for the preview.
    QFont loadFonts(const Settings& s);
    void loadTitleCaption(const Settings& s);
    void loadTitleColor(const Settings& s);

    // The title font, then the button font.
    void commitFonts(Settings& s) const;
    void commitTitleCaption(Settings& s) const;
    void commitTitleColor(Settings& s) const;

    // The button font as the sample button shows it.
    QFont buttonFont() const;

  private:
    void fontButtonClicked(QPushButton* button);
    void changeForeColor();

    QPushButton* m_sampleButton = nullptr;
    QLineEdit* m_titleBox = nullptr;
    QPushButton* m_titleFontButton = nullptr;
    ColorBox* m_titleColorBox = nullptr;
};

} // namespace wh
