/*
 * The Background page of the settings dialog: three radio options (index 0 picture, 1 gradient, 2
 * solid) choose which group is enabled, alongside a picture path with a browse button and a
 * stretch box, and three start and three end colour boxes. The load functions fill the widgets
 * from Settings, and the commit functions write them back. Every user change emits
 * editedForPreview, and chosen() hands the current widget state to the preview. The colour boxes
 * are filtered to digits, clamped to 0–255, and each triple colours its ColorBox as it changes.
 */
#include "settings/BackgroundPage.h"

#include "config/Settings.h"
#include "settings/ColorBox.h"
#include "ui/FileDialogs.h"
#include "ui/PlainText.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace wh {

BackgroundPage::BackgroundPage(QWidget* dialog, const bool& loadingFlag)
    : SettingsPage(dialog, 2, QStringLiteral("Background"), loadingFlag) {
    auto* type = named(new QGroupBox(QStringLiteral("Background Type"), this), "fraBackgroundType");
    place(type, 120, 840, 4332, 600);
    const char* captions[3] = {"&Picture", "&Gradient", "&Solid"};
    const char* tips[3] = {"Enable picture background", "Enable gradient background",
                           "Enable solid color background"};
    for (int i = 0; i < 3; ++i) {
        auto* o = new QRadioButton(QLatin1String(captions[i]), type);
        o->setObjectName(QStringLiteral("Option1_%1").arg(i));
        o->setToolTip(QLatin1String(tips[i]));
        // The three options sit side by side, 1400 units apart, inside the type group.
        place(o, 120 + i * 1400, 240, 1360, 300);
        m_options[i] = o;
    }
    // Gradient is the state before any settings are loaded; the picture group is disabled further
    // down to match. The toggled handlers are connected only after this line, so this default does
    // not reach optionClicked or emit a preview change.
    m_options[1]->setChecked(true);
    for (int i = 0; i < 3; ++i) {
        // Changing the option raises toggled on the button turning off and on the one turning on.
        // The on test makes optionClicked run once per change.
        connect(m_options[i], &QRadioButton::toggled, this, [this, i](bool on) {
            if (on)
                optionClicked(i);
        });
    }

    m_pictureGroup = named(new QGroupBox(QStringLiteral("Picture Options"), this), "fraPictureOptions");
    place(m_pictureGroup, 120, 1500, 4332, 1080);
    m_pictureGroup->setEnabled(false);
    m_picturePathBox = named(new QLineEdit(m_pictureGroup), "txtPicturePath");
    m_picturePathBox->setToolTip(QStringLiteral("Picture path (locked)"));
    place(m_picturePathBox, 120, 280, 2900, 330);
    auto* browse = named(new QPushButton(QStringLiteral("Bro&wse..."), m_pictureGroup), "BrowsePicturePath");
    browse->setToolTip(QStringLiteral("Browse for a picture"));
    place(browse, 3120, 260, 1092, 372);
    connect(browse, &QPushButton::clicked, this, &BackgroundPage::browsePicture);
    m_stretchPictureCheck =
        named(new QCheckBox(QStringLiteral("Stretch to &fit screen"), m_pictureGroup), "chkStretchPicture");
    m_stretchPictureCheck->setToolTip(QStringLiteral("Stretch the picture out to fit the screen"));
    place(m_stretchPictureCheck, 120, 700, 4000, 300);
    connect(m_stretchPictureCheck, &QCheckBox::toggled, this, &SettingsPage::editedForPreview);

    m_gradientGroup =
        named(new QGroupBox(QStringLiteral("Gradient /Solid Background Colors"), this), "fraColors");
    place(m_gradientGroup, 120, 2640, 4332, 1800);
    auto* start = plainLabel(QStringLiteral("Start"), m_gradientGroup);
    place(start, 120, 240, 1900, 255);
    auto* end = plainLabel(QStringLiteral("End"), m_gradientGroup);
    place(end, 2280, 240, 1900, 255);
    auto* line = new QFrame(m_gradientGroup);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    // A sunken vertical line splits the start column from the end column.
    place(line, 2136, 240, 60, 1440);

    const char* rows[3] = {"&R", "&G", "&B"};
    const char* startNames[3] = {"txtStartR", "txtStartG", "txtStartB"};
    const char* endNames[3] = {"txtEndR", "txtEndG", "txtEndB"};
    const char* startTips[3] = {"Starting red value", "Starting green value", "Starting blue value"};
    const char* endTips[3] = {"Ending red value", "Ending green value", "Ending blue value"};
    // Column 0 builds the start boxes at x 120, column 1 the end boxes at x 2280, each with an R,
    // G and B row 380 units apart.
    for (int col = 0; col < 2; ++col) {
        const int x = col == 0 ? 120 : 2280;
        for (int row = 0; row < 3; ++row) {
            auto* label = plainLabel(QLatin1String(rows[row]), m_gradientGroup);
            place(label, x, 560 + row * 380, 300, 300);
            auto* box = named(new QLineEdit(m_gradientGroup), col == 0 ? startNames[row] : endNames[row]);
            box->setToolTip(QLatin1String(col == 0 ? startTips[row] : endTips[row]));
            place(box, x + 300, 540 + row * 380, 600, 330);
            // The buddy lets the label's &R, &G or &B mnemonic move the focus to its box.
            label->setBuddy(box);
            box->installEventFilter(this);
            // Every text change, whether typed, pasted or set by a load, runs the clamp-and-colour
            // rule for that box.
            connect(box, &QLineEdit::textChanged, this, [this, box] { colorValueChanged(box); });
            (col == 0 ? m_startBoxes : m_endBoxes)[row] = box;
        }
    }
    m_startColorBox = named(new ColorBox(m_gradientGroup), "pctStartColor");
    m_startColorBox->setToolTip(QStringLiteral("Preview of starting color"));
    m_startColorBox->setAccessibleName(m_startColorBox->toolTip());
    place(m_startColorBox, 1080, 540, 972, 972);
    m_endColorBox = named(new ColorBox(m_gradientGroup), "pctEndColor");
    m_endColorBox->setToolTip(QStringLiteral("Preview of ending color"));
    m_endColorBox->setAccessibleName(m_endColorBox->toolTip());
    place(m_endColorBox, 3240, 540, 972, 972);
}

// Each setText raises textChanged, so loading also clamps the values and colours the two colour
// boxes.
void BackgroundPage::loadColors(const Settings& s) {
    const GradientTexts gradient = s.gradientTexts();
    m_startBoxes[0]->setText(gradient.startRed);
    m_startBoxes[1]->setText(gradient.startGreen);
    m_startBoxes[2]->setText(gradient.startBlue);
    m_endBoxes[0]->setText(gradient.endRed);
    m_endBoxes[1]->setText(gradient.endGreen);
    m_endBoxes[2]->setText(gradient.endBlue);
}

void BackgroundPage::loadStretch(const Settings& s) {
    // When the setting is absent, the box keeps its current state.
    if (const auto v = s.stretchPicture())
        m_stretchPictureCheck->setChecked(*v != 0);
}

void BackgroundPage::loadType(const Settings& s, int displayDepth) {
    const qint64 type = s.backgroundChoice();
    // A stored type outside 0–2 leaves gradient selected. setFrames is called directly because
    // checking an option that is already checked raises no toggled, so the groups would otherwise
    // not be updated.
    if (type >= 0 && type <= 2) {
        m_options[type]->setChecked(true);
        setFrames(static_cast<int>(type));
    }
    // For example, at depth 8 with gradient stored, gradient is disabled and solid is checked. Its
    // toggled then runs optionClicked(2), which leaves the end colour boxes disabled.
    if (displayDepth < 16) {
        m_options[1]->setEnabled(false);
        if (m_options[1]->isChecked())
            m_options[2]->setChecked(true);
    }
}

void BackgroundPage::loadPicturePath(const Settings& s) {
    m_picturePathBox->setText(s.picturePath());
}

void BackgroundPage::commitGradient(Settings& s) const {
    s.setGradientTexts({m_startBoxes[0]->text(), m_startBoxes[1]->text(), m_startBoxes[2]->text(),
                        m_endBoxes[0]->text(), m_endBoxes[1]->text(), m_endBoxes[2]->text()});
}

void BackgroundPage::commitType(Settings& s) const {
    // Nothing is written when no option is checked.
    if (const int type = selectedType(); type >= 0)
        s.setBackgroundType(type);
}

void BackgroundPage::commitPicturePath(Settings& s) const {
    s.setPicturePath(m_picturePathBox->text());
}

void BackgroundPage::commitStretch(Settings& s) const {
    s.setStretchPicture(m_stretchPictureCheck->isChecked());
}

// The colour values are passed as typed text, and type is -1 when no option is checked.
PreviewBackground BackgroundPage::chosen() const {
    PreviewBackground b;
    b.type = selectedType();
    for (size_t i = 0; i < 3; ++i) {
        b.start[i] = m_startBoxes[i]->text();
        b.end[i] = m_endBoxes[i]->text();
    }
    b.stretch = m_stretchPictureCheck->isChecked();
    return b;
}

QString BackgroundPage::picturePath() const {
    return m_picturePathBox->text();
}

// Picture (0) enables only the picture group. Gradient (1) enables the colour group with its end
// boxes. Solid (2) enables the colour group but disables the end boxes, since a solid background
// uses the start colour alone. Under picture, the end boxes keep their own state inside the
// disabled group.
void BackgroundPage::setFrames(int index) {
    m_pictureGroup->setEnabled(index == 0);
    m_gradientGroup->setEnabled(index != 0);
    if (index != 0) {
        for (QLineEdit* box : m_endBoxes)
            box->setEnabled(index == 1);
    }
}

void BackgroundPage::optionClicked(int index) {
    setFrames(index);
    emit editedForPreview();
}

int BackgroundPage::selectedType() const {
    for (int i = 0; i < 3; ++i) {
        if (m_options[i]->isChecked())
            return i;
    }
    return -1;
}

void BackgroundPage::browsePicture() {
    // The current path is split so the dialog opens in its folder with the file name already
    // filled in.
    const auto [folder, file] = splitPath(m_picturePathBox->text());
    const std::vector<FileFilter> filters{
        {QStringLiteral("All Image Files (*.bmp, *.gif, *.jpg, *.jpeg, *.wmf, *.ico)"),
         QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.wmf;*.ico")},
        {QStringLiteral("Windows Bitmaps (*.bmp)"), QStringLiteral("*.bmp")},
        {QStringLiteral("GIF Images (*.gif)"), QStringLiteral("*.gif")},
        {QStringLiteral("JPEG Images (*.jpg, *.jpeg)"), QStringLiteral("*.jpg;*.jpeg")},
        {QStringLiteral("Windows Metafile Images (*.wmf)"), QStringLiteral("*.wmf")},
        {QStringLiteral("Icons (*.ico)"), QStringLiteral("*.ico")},
        {QStringLiteral("All Files (*.*)"), QStringLiteral("*.*")},
    };
    const QString chosen = showOpenDialog(window(), file, folder, filters, 1, QStringLiteral(".bmp"),
                                          QStringLiteral("Open Picture File..."), 0);
    // An empty result leaves the path and the preview untouched.
    if (chosen.isEmpty())
        return;
    m_picturePathBox->setText(chosen);
    emit editedForPreview();
}

bool BackgroundPage::isColorBox(const QObject* o) const {
    for (size_t i = 0; i < 3; ++i) {
        if (o == m_startBoxes[i] || o == m_endBoxes[i])
            return true;
    }
    return false;
}

bool BackgroundPage::eventFilter(QObject* watched, QEvent* event) {
    // The colour value boxes take digits only: any other character typed is dropped. Editing keys and
    // shortcuts (Backspace, arrows, Ctrl+V) work as in any text box.
    if (event->type() == QEvent::KeyPress && isColorBox(watched)) {
        auto* ke = static_cast<QKeyEvent*>(event);
        const QString t = ke->text();
        // Keys with Ctrl and keys with no printable text, such as Backspace (text "\b") and the
        // arrows, pass through. Any other character, such as 'a' or '-', is swallowed unless it is
        // a digit. Text that arrives by pasting is not filtered here; colorValueChanged handles it
        // instead.
        if (!(ke->modifiers() & Qt::ControlModifier) && !t.isEmpty() && t.at(0).isPrint()) {
            const QChar c = t.at(0);
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return true;
        }
    }
    return SettingsPage::eventFilter(watched, event);
}

void BackgroundPage::colorValueChanged(QLineEdit* box) {
    // The preview is told before the value is checked, so it is also told of text that is about to
    // be replaced.
    emit editedForPreview();
    const double n = leadingNumber(box->text());
    if (n < 0) {
        box->setText(QStringLiteral("0")); // runs this rule again with the new text
        return;
    }
    // For example, "300" is replaced by "255". That setText raises textChanged again, and it is
    // the second run that colours the box.
    if (n > 255) {
        box->setText(QStringLiteral("255"));
        return;
    }
    // The array the box belongs to decides which colour box, start or end, is repainted.
    const bool start = std::find(m_startBoxes.begin(), m_startBoxes.end(), box) != m_startBoxes.end();
    const std::array<QLineEdit*, 3>& boxes = start ? m_startBoxes : m_endBoxes;
    ColorBox* target = start ? m_startColorBox : m_endColorBox;
    if (!boxes[0] || !boxes[1] || !boxes[2] || !target)
        return; // still being built
    const auto rv = toInteger(boxes[0]->text());
    const auto gv = toInteger(boxes[1]->text());
    const auto bv = toInteger(boxes[2]->text());
    // If any of the three boxes does not hold an integer, for example because it is empty, the
    // colour box keeps its previous colour. The colour is stored in the ColorBox's 0x00BBGGRR
    // form.
    if (rv && gv && bv)
        target->setBackColor(
            storedFromColor(QColor(colorComponent(*rv), colorComponent(*gv), colorComponent(*bv))));
}

} // namespace wh
