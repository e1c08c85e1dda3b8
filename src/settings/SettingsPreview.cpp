#include "settings/SettingsPreview.h"

#include "config/SettingsStore.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>

namespace wh {

namespace {

// How the preview paints on Apply and on a resize.
constexpr BackgroundOptions kPreviewPainting{.keepPictureOnReadFailure = true,
                                             .centreInWholePixels = true,
                                             .clearBeforePicture = true,
                                             .hidePictureForColors = true};

// While the dialog loads: nothing is cleared or hidden first.
constexpr BackgroundOptions kLoadingPainting{.keepPictureOnReadFailure = true,
                                             .centreInWholePixels = true,
                                             .clearBeforePicture = false,
                                             .hidePictureForColors = false};

// The colours of the boxes, when each box read holds a whole number: the start boxes to the end boxes, or
// the start boxes as both ends.
std::optional<Gradient> boxColors(const PreviewBackground& b, bool startToEnd) {
    const auto r0 = toInteger(b.start[0]);
    const auto g0 = toInteger(b.start[1]);
    const auto b0 = toInteger(b.start[2]);
    if (!r0 || !g0 || !b0)
        return std::nullopt;
    if (!startToEnd)
        return Gradient{*r0, *g0, *b0, *r0, *g0, *b0};
    const auto r1 = toInteger(b.end[0]);
    const auto g1 = toInteger(b.end[1]);
    const auto b1 = toInteger(b.end[2]);
    if (!r1 || !g1 || !b1)
        return std::nullopt;
    return Gradient{*r0, *g0, *b0, *r1, *g1, *b1};
}

// The page's values as the painter takes them; the picture is the one loaded last.
BackgroundSpec fromPage(std::optional<double> type, const PreviewBackground& b, bool startToEnd) {
    BackgroundSpec values;
    values.type = type;
    values.picturePath = std::nullopt;
    values.stretch = b.stretch;
    values.gradient = boxColors(b, startToEnd);
    return values;
}

} // namespace

SettingsPreview::SettingsPreview(QWidget* owner)
    : PaintSurface(owner,
                   Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      m_backgroundPicture(plainLabel(this)), m_painter(*this, *m_backgroundPicture) {
    setObjectName(QStringLiteral("frmPreview"));
    setWindowTitle(QStringLiteral("Preview Window"));
    resize(twipsToPixels(4008), twipsToPixels(3312));

    m_backgroundPicture->setObjectName(QStringLiteral("pctBackground"));
    m_backgroundPicture->setScaledContents(true);
    m_backgroundPicture->setGeometry(twipsRect(480, 0, 372, 372));

    m_sampleButton = new QPushButton(QStringLiteral("Button"), this);
    m_sampleButton->setObjectName(QStringLiteral("Command1"));
    m_sampleButton->setToolTip(QStringLiteral("Sample button - drag and drop me!"));
    m_sampleButton->setGeometry(twipsRect(1440, 1320, 1212, 612));
    m_sampleButton->installEventFilter(this);
}

bool SettingsPreview::loadPicture(const QString& path) {
    return m_painter.loadPicture(path, kPreviewPainting);
}

void SettingsPreview::paint(const BackgroundSpec& values) {
    m_painter.paint(values, kPreviewPainting);
}

void SettingsPreview::paintApplied(const PreviewBackground& b) {
    // Solid, or no option chosen: the start colour drawn as a gradient to itself, into the drawing.
    if (b.type == 0 || b.type == 1)
        paint(fromPage(b.type, b, true));
    else
        paint(fromPage(1, b, false));
}

void SettingsPreview::resizeEvent(QResizeEvent* event) {
    PaintSurface::resizeEvent(event);
    if (!chosenBackground)
        return;
    // With no option chosen a resize paints nothing; solid sets the back colour.
    const PreviewBackground b = chosenBackground();
    if (b.type >= 0)
        paint(fromPage(std::min(b.type, 2), b, b.type == 1));
}

void SettingsPreview::paintWhileLoading(const QString& storedType, const PreviewBackground& b) {
    const std::optional<double> type = toNumber(storedType);
    m_painter.paint(fromPage(type, b, type == 1), kLoadingPainting);
}

bool SettingsPreview::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_sampleButton && event->type() == QEvent::MouseMove) {
        auto* me = static_cast<QMouseEvent*>(event);
        // Only while the left button alone is held.
        if (me->buttons() != Qt::LeftButton)
            return false;
        const QPoint at = me->position().toPoint(); // relative to the button's top-left corner
        if (at.x() == 0 && at.y() == 0)
            return true;
        // The button's top-left corner comes to the pointer, kept inside the window.
        QPoint to = m_sampleButton->pos() + at;
        if (to.x() < 0)
            to.setX(0);
        else if (to.x() + m_sampleButton->width() > width())
            to.setX(width() - m_sampleButton->width());
        if (to.y() < 0)
            to.setY(0);
        else if (to.y() + m_sampleButton->height() > height())
            to.setY(height() - m_sampleButton->height());
        m_sampleButton->move(to);
        return true;
    }
    return PaintSurface::eventFilter(watched, event);
}

} // namespace wh
