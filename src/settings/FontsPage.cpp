/*
 * Edits the button font, title text, title font and title colour, with two push buttons standing
 * in as live previews of the two fonts. The dialog calls loadFonts, loadTitleCaption and
 * loadTitleColor while loading, and the commit methods when OK writes the store. Both font buttons
 * share fontButtonClicked, so the font a button shows is the font that gets committed. Font and
 * title edits emit editedForPreview rather than edited, which lets Apply repaint the preview.
 */
#include "settings/FontsPage.h"

#include "config/Settings.h"
#include "settings/ColorBox.h"
#include "ui/CaptionFit.h"
#include "ui/ColorFontDialogs.h"
#include "ui/Fonts.h"
#include "ui/PlainText.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace wh {

namespace {
// Rounds with roundHalfEven and clamps to the qint16 range, so an absurd size saturates instead of
// wrapping: 40000 points becomes 32767.
qint16 wholePoints(const QFont& f) {
    return static_cast<qint16>(std::clamp<qint64>(roundHalfEven(f.pointSizeF()), -32768, 32767));
}
} // namespace

FontsPage::FontsPage(QWidget* dialog, const bool& loadingFlag)
    : SettingsPage(dialog, 3, QStringLiteral("Fonts and Title"), loadingFlag) {
    auto* sample =
        named(new QGroupBox(QStringLiteral("Sample Button - Click to Change Button Font Styles"), this),
              "fraSampleButton");
    // The group box must be placed before the loop below, because the loop compares against the
    // width this call gives it.
    place(sample, 120, 840, 4332, 1380);
    // Where the face is wider than the one the page was drawn for, the long caption shrinks until it fits.
    for (QFont f = sample->font();
         f.pointSizeF() > 6 && sample->minimumSizeHint().width() > sample->width();) {
        // Shrinks in half-point steps until the caption fits; 6 points is the floor, so an 8-point
        // face that never fits stops at 6 after four steps.
        f.setPointSizeF(f.pointSizeF() - 0.5);
        sample->setFont(f);
    }
    m_sampleButton = named(new QPushButton(QStringLiteral("&Sample Button"), sample), "Command1");
    m_sampleButton->setToolTip(QStringLiteral("Click to change button fonts"));
    place(m_sampleButton, 120, 300, 4092, 972);
    connect(m_sampleButton, &QPushButton::clicked, this, [this] { fontButtonClicked(m_sampleButton); });

    auto* title = named(new QGroupBox(QStringLiteral("Main Title"), this), "fraMainTitle");
    place(title, 120, 2280, 4332, 2700);
    auto* value = plainLabel(QStringLiteral("&Value:"), title);
    place(value, 120, 320, 640, 300);
    m_titleBox = named(new QLineEdit(title), "txtMainTitle");
    m_titleBox->setToolTip(QStringLiteral("Change title text, or delete to disable"));
    place(m_titleBox, 780, 300, 3432, 330);
    value->setBuddy(m_titleBox);
    // editedForPreview enables Apply as well as OK, because the title shows in the preview.
    connect(m_titleBox, &QLineEdit::textChanged, this, &SettingsPage::editedForPreview);

    m_titleFontButton = named(new QPushButton(title), "Command2");
    // A preview of the stored title font at its own size: the page's room, not the caption, sets its size.
    m_titleFontButton->setProperty(kFreeGeometryProperty, true);
    m_titleFontButton->setToolTip(QStringLiteral("Click to change title font style"));
    place(m_titleFontButton, 120, 720, 4092, 1212);
    connect(m_titleFontButton, &QPushButton::clicked, this, [this] { fontButtonClicked(m_titleFontButton); });

    m_titleColorBox = named(new ColorBox(title), "pctTitleColor");
    m_titleColorBox->setToolTip(QStringLiteral("Title font color preview"));
    place(m_titleColorBox, 120, 2040, 600, 492);
    auto* colorButton =
        named(new QPushButton(QStringLiteral("Change &ForeColor"), title), "cmdChangeForeColor");
    colorButton->setToolTip(QStringLiteral("Change the title color"));
    place(colorButton, 840, 2040, 3372, 492);
    connect(colorButton, &QPushButton::clicked, this, &FontsPage::changeForeColor);
}

QFont FontsPage::loadFonts(const Settings& s) {
    // The caption is set before storedTitleFont is called, which is passed the button's current
    // font.
    m_titleFontButton->setText(QStringLiteral("Main Title Font\nPreview\n\nClick to change"));
    const QFont button = buttonFontOf(s.buttonFont());
    m_sampleButton->setFont(button);
    // The title font button is both the preview and the holder of the title font that commitFonts
    // later reads back.
    m_titleFontButton->setFont(storedTitleFont(s, m_titleFontButton->font()));
    // The dialog copies this font onto the preview's sample button.
    return button;
}

void FontsPage::loadTitleCaption(const Settings& s) {
    m_titleBox->setText(s.titleCaption());
}

void FontsPage::loadTitleColor(const Settings& s) {
    // With no stored colour, the box keeps whatever colour it already shows.
    if (const auto c = s.titleColor())
        m_titleColorBox->setBackColor(*c);
}

void FontsPage::commitFonts(Settings& s) const {
    const QFont bf = m_sampleButton->font();
    ButtonFontSpec b;
    b.Bold = bf.bold();
    b.Italic = bf.italic();
    b.Name = familyWithoutFoundry(bf.family());
    // The button font is stored in whole points, while the title font below keeps its fractional
    // pointSizeF.
    b.Size = wholePoints(bf);
    b.StrikeThru = bf.strikeOut();
    b.Underline = bf.underline();

    const QFont tf = m_titleFontButton->font();
    // The family goes through familyWithoutFoundry before storing, for both fonts.
    s.setTitleFont(tf.bold(), tf.italic(), familyWithoutFoundry(tf.family()), tf.pointSizeF(), tf.strikeOut(),
                   tf.underline());
    s.setButtonFont(b);
}

void FontsPage::commitTitleCaption(Settings& s) const {
    s.setTitleCaption(m_titleBox->text());
}

void FontsPage::commitTitleColor(Settings& s) const {
    s.setTitleColor(m_titleColorBox->backColor());
}

QFont FontsPage::buttonFont() const {
    return m_sampleButton->font();
}

void FontsPage::fontButtonClicked(QPushButton* button) {
    const QFont f = button->font();
    const FontChoice c =
        showFont(window(), f.family(), wholePoints(f), f.bold(), f.italic(), f.underline(), f.strikeOut());
    // Cancel leaves the button's font alone and emits nothing, so OK and Apply stay as they were.
    if (c.cancelled())
        return;
    button->setFont(makeFont(c.FontName, c.Size, c.Bold, c.Italic, c.Underline, c.StrikeThru));
    emit editedForPreview();
}

void FontsPage::changeForeColor() {
    const qint32 c = showColor(window(), m_titleColorBox->backColor());
    // showColor answers -1 when the dialog is cancelled; the colour and the buttons are then left
    // untouched.
    if (c == -1)
        return;
    m_titleColorBox->setBackColor(c);
    emit editedForPreview();
}

} // namespace wh
