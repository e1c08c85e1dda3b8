/*
 * Provides a read-only scrolling text view that paints only the lines and columns in sight and
 * asks its TextLines source for just those pieces, and the dialog that fills it with the usage
 * log. The view keeps its selection as an anchor and a cursor (line, column). Mouse presses and
 * drags move them, and painting and copying put them in order with Pos's comparison. Columns take
 * the width of '0' in a fixed-pitch font, so a pixel x and a text column convert by one multiply.
 * The dialog records its own viewing, lists the log, places its controls by the outer window size
 * in twips, and can reset the log after a confirmation.
 */
#include "admin/EventLogViewer.h"

#include "log/EventLog.h"
#include "ui/ButtonPictures.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"
#include "ui/WindowFocus.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFile>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>

namespace wh {

namespace {

QString logFileName(const Services& ctx) {
    return ctx.dataFile(QStringLiteral("usage.log"));
}

// The listing of the log file; empty when it cannot be opened.
std::unique_ptr<LogListing> readListing(const QString& fileName) {
    QFile f(fileName);
    // A file that cannot be opened lists as an empty listing rather than as an error.
    if (!f.open(QIODevice::ReadOnly))
        return std::make_unique<LogListing>();
    return std::make_unique<LogListing>(f);
}

QFont listingFont() {
    // "Courier": any fixed-pitch face will do, as long as the columns line up.
    QFont f(QStringLiteral("Courier"));
    // The families are tried in order; the TypeWriter hint and fixed pitch ask for any monospace
    // face when none of them is installed.
    f.setFamilies({QStringLiteral("Courier"), QStringLiteral("Courier New"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(9.6);
    return f;
}

} // namespace

LogTextBox::LogTextBox(QWidget* parent) : QAbstractScrollArea(parent) {
    // Both bars stay on so the viewport's size does not change as the content does, which keeps
    // updateScrollBars' visible-line count steady.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // StrongFocus lets the box take focus by Tab or click, which the copy and scroll keys need.
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
}

namespace {
constexpr int kMargin = 3; // pixels left of the text
}

void LogTextBox::setLines(std::unique_ptr<TextLines> lines) {
    // A null source becomes an empty plain text, so the other methods can use m_lines without a
    // check. Selection and scroll go back to the top left because the old positions may not exist
    // in the new lines.
    m_lines = lines ? std::move(lines) : std::make_unique<PlainTextLines>();
    m_anchor = m_cursor = Pos{};
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

void LogTextBox::setPlainText(QString text) {
    setLines(std::make_unique<PlainTextLines>(std::move(text)));
}

QString LogTextBox::between(Pos from, Pos to) const {
    QString out;
    // Columns past a line's end are clamped, and a break goes only between lines; e.g. lines "abc"
    // and "de" taken from (0,1) to (1,1) give "bc\nd".
    for (int i = from.line; i <= to.line; ++i) {
        const int a = i == from.line ? std::min(from.column, lineLength(i)) : 0;
        const int b = i == to.line ? std::min(to.column, lineLength(i)) : lineLength(i);
        if (b > a)
            out.append(m_lines->text(i, a, b - a));
        if (i < to.line)
            out.append(QLatin1Char('\n'));
    }
    return out;
}

QString LogTextBox::toPlainText() const {
    // The end is the last line's end, so a text ending in a line break comes back ending in one,
    // its last line being empty.
    const int last = lineCount() - 1;
    return between(Pos{}, Pos{last, lineLength(last)});
}

QString LogTextBox::selectedText() const {
    // Pos compares the line first and then the column, so min and max put the selection in reading
    // order whichever way it was dragged.
    return between(std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor));
}

void LogTextBox::selectAll() {
    m_anchor = Pos{};
    m_cursor = Pos{lineCount() - 1, lineLength(lineCount() - 1)};
    viewport()->update();
}

void LogTextBox::copy() const {
    const QString text = selectedText();
    // An empty selection leaves the clipboard as it was.
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

int LogTextBox::firstVisibleLine() const {
    // The vertical bar counts lines, not pixels, so its value is the index of the top line.
    return verticalScrollBar()->value();
}

void LogTextBox::updateScrollBars() {
    const QFontMetrics fm(font());
    const int lineHeight = std::max(1, fm.lineSpacing());
    const int visible = std::max(1, viewport()->height() / lineHeight);
    // Example: 100 lines in a 150-pixel viewport at 15 pixels a line show 10 at a time, so the bar
    // runs 0 to 90 and a page is 10 lines.
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    const int charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    // The horizontal bar counts pixels: the longest line times the width of '0', plus the margin
    // on both sides. It is worked out in 64 bits and capped at 2^30 so a very long line still fits
    // an int.
    const qint64 textWidth = static_cast<qint64>(m_lines->longest()) * charWidth + 2 * kMargin;
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<qint64>(textWidth - viewport()->width(), 0, 1 << 30)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth);
}

LogTextBox::Pos LogTextBox::posAt(QPoint point) const {
    const QFontMetrics fm(font());
    const int lineHeight = std::max(1, fm.lineSpacing());
    const int charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    // Integer division rounds towards zero, so without this a point a few pixels above the
    // viewport would land on the top visible line instead of the one above; with 15-pixel lines, y
    // = -1 becomes -15, one line up.
    const int y = point.y() < 0 ? point.y() - lineHeight + 1 : point.y(); // rounds towards the line above
    Pos p;
    p.line = std::clamp(firstVisibleLine() + y / lineHeight, 0, lineCount() - 1);
    const int x = point.x() - kMargin + horizontalScrollBar()->value();
    p.column = std::clamp((x + charWidth / 2) / charWidth, 0, lineLength(p.line));
    return p;
}

void LogTextBox::paintEvent(QPaintEvent*) {
    QPainter painter(viewport());
    painter.setFont(font());
    const QFontMetrics fm(font());
    const int lineHeight = std::max(1, fm.lineSpacing());
    const int charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    const int x0 = kMargin - horizontalScrollBar()->value();
    // Only the columns in view are asked for and drawn, each at its own column's place, so every line's
    // columns stay under one another however far the view is scrolled.
    const int firstColumn = std::max(0, -x0 / charWidth);
    // Two extra columns cover the partly shown ones at the left and right edges.
    const int columns = viewport()->width() / charWidth + 2;
    const Pos s = std::min(m_anchor, m_cursor);
    const Pos e = std::max(m_anchor, m_cursor);
    const bool hasSelection = s != e;
    const QPalette& pal = palette();
    const int height = viewport()->height();
    // Each line moves y down one line height, and drawing stops at the viewport's bottom or the
    // last line.
    for (int i = firstVisibleLine(), y = 0; i < lineCount() && y < height; ++i, y += lineHeight) {
        const int length = lineLength(i);
        painter.setPen(pal.color(QPalette::Text));
        if (firstColumn < length)
            painter.drawText(x0 + firstColumn * charWidth, y + fm.ascent(),
                             m_lines->text(i, firstColumn, columns));
        if (!hasSelection || i < s.line || i > e.line)
            continue;
        // A selected line break shows as one selected blank.
        const int a = std::max(i == s.line ? std::min(s.column, length) : 0, firstColumn);
        // On a line that ends inside the selection, b reaches length + 1, one column past the
        // text, which is that blank. Both ends are clipped to the columns being drawn.
        const int b = std::min(i == e.line ? std::min(e.column, length) : length + 1, firstColumn + columns);
        if (b <= a)
            continue;
        // The selected part is drawn again over the plain text in the highlight colours.
        painter.fillRect(QRect(x0 + a * charWidth, y, (b - a) * charWidth, lineHeight),
                         pal.color(QPalette::Highlight));
        painter.setPen(pal.color(QPalette::HighlightedText));
        painter.drawText(x0 + a * charWidth, y + fm.ascent(), m_lines->text(i, a, b - a));
    }
}

void LogTextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    // The visible-line count and the page steps depend on the viewport's size.
    updateScrollBars();
}

void LogTextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
    // A new font changes the line height and the character width that every position conversion
    // uses.
    if (event->type() == QEvent::FontChange) {
        updateScrollBars();
        viewport()->update();
    }
}

void LogTextBox::keyPressEvent(QKeyEvent* event) {
    if (event == QKeySequence::Copy) {
        copy();
    } else if (event == QKeySequence::SelectAll) {
        selectAll();
    } else if (event == QKeySequence::MoveToStartOfDocument) {
        verticalScrollBar()->setValue(0);
        horizontalScrollBar()->setValue(0);
    } else if (event == QKeySequence::MoveToEndOfDocument) {
        verticalScrollBar()->setValue(verticalScrollBar()->maximum());
    } else if (event == QKeySequence::MoveToStartOfLine) {
        horizontalScrollBar()->setValue(0);
    } else if (event == QKeySequence::MoveToEndOfLine) {
        horizontalScrollBar()->setValue(horizontalScrollBar()->maximum());
    } else {
        QAbstractScrollArea::keyPressEvent(event); // arrows and page keys scroll; the rest goes to the window
    }
}

void LogTextBox::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    m_cursor = posAt(event->position().toPoint());
    // Without Shift the anchor moves to the cursor, which empties the selection; with Shift the
    // anchor stays and the click extends the old selection.
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    viewport()->update();
}

void LogTextBox::mouseMoveEvent(QMouseEvent* event) {
    // Only a drag with the left button held changes the selection.
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Dragging past the top or the bottom scrolls.
    if (p.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (p.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
    // Each move event outside the view scrolls one line, so the speed follows how much the pointer
    // moves; posAt then picks a line just past the view, clamped to the text.
    m_cursor = posAt(p);
    viewport()->update();
}

void LogTextBox::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton)
        event->accept(); // the selection was made while the button was held
    else
        QAbstractScrollArea::mouseReleaseEvent(event);
}

void LogTextBox::contextMenuEvent(QContextMenuEvent* event) {
    QMenu menu(this);
    QAction* copyAction = menu.addAction(QStringLiteral("&Copy"), this, &LogTextBox::copy);
    // Copy is offered only when there is a selection; Select All is offered always.
    copyAction->setEnabled(m_anchor != m_cursor);
    menu.addAction(QStringLiteral("Select &All"), this, &LogTextBox::selectAll);
    menu.exec(event->globalPos());
}

EventLogViewer::EventLogViewer(const Services& ctx) : QDialog(nullptr), m_services(ctx) {
    setObjectName(QStringLiteral("frmLog"));
    // The window has no parent and deletes itself when closed, so whoever creates it keeps no
    // ownership of it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QStringLiteral("View Log"));
    setSizeGripEnabled(false);
    setMinimumSize(twipsToPixels(2000), twipsToPixels(2000));
    setFont(sansSerifFont(8));

    m_log = new LogTextBox(this);
    m_log->setObjectName(QStringLiteral("txtLog"));
    m_log->setToolTip(QStringLiteral("Event log listing"));
    m_log->setFont(listingFont());
    m_log->setGeometry(twipsRect(0, 0, 6372, 2532));

    m_clear = new QPushButton(QStringLiteral("Clea&r"), this);
    m_clear->setObjectName(QStringLiteral("cmdClear"));
    m_clear->setToolTip(QStringLiteral("Clear the event log"));
    m_clear->setIcon(buttonPicture(Picture::Clear));
    m_clear->setGeometry(twipsRect(6480, 120, 1452, 852));
    m_clear->setAutoDefault(false);
    m_close = new QPushButton(QStringLiteral("&Close"), this);
    m_close->setObjectName(QStringLiteral("cmdClose"));
    m_close->setToolTip(QStringLiteral("Close this window"));
    m_close->setGeometry(twipsRect(6480, 1080, 1452, 732));
    m_close->setAutoDefault(false);

    connect(m_clear, &QPushButton::clicked, this, &EventLogViewer::onClearClicked);
    connect(m_close, &QPushButton::clicked, this, &QDialog::reject); // Esc does the same
    keepFocusAfterDialogs(this);

    // The log records its own viewing before it is read, so the listing ends with this very entry.
    eventLog(m_services).record(EventCode::LogViewed);
    fillListing();

    // The starting size is the inner size in twips; the window is then centred on the primary
    // screen's usable area.
    resize(twipsToPixels(7992), twipsToPixels(2580));
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void EventLogViewer::fillListing() {
    m_log->setLines(readListing(logFileName(m_services)));
}

void EventLogViewer::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // The rules count the window's outer size, frame and title bar included (none without a window
    // manager); the controls are placed inside it.
    const QSize frame = frameGeometry().size() - size();
    int w = pixelsToTwips(width() + frame.width());
    int h = pixelsToTwips(height() + frame.height());
    // Never smaller than 2000 by 2000 twips.
    if (w < 2000 || h < 2000) {
        w = std::max(w, 2000);
        h = std::max(h, 2000);
        // Growing the window sends another resize event, which places the controls at the new
        // size. w and h are raised here as well, so this pass already places them for the minimum.
        resize(std::max(width(), twipsToPixels(2000) - frame.width()),
               std::max(height(), twipsToPixels(2000) - frame.height()));
    }
    // The buttons keep their y and sit 1608 twips in from the outer right edge. The log is 1716
    // twips narrower and 480 twips shorter than the outer size; an outer width of 8000 twips puts
    // the buttons at 6392 and gives the log 6284.
    m_clear->move(twipsToPixels(w - 1608), m_clear->y());
    m_close->move(twipsToPixels(w - 1608), m_close->y());
    m_log->resize(std::max(0, twipsToPixels(w - 1716)), std::max(0, twipsToPixels(h - 480)));
}

void EventLogViewer::onClearClicked() {
    // Any answer but Yes leaves the log untouched.
    if (MessageBox::show(this, QStringLiteral("Are you sure you want to clear the log?"),
                         QStringLiteral("Confirmation"), MessageBox::Icon::Question,
                         MessageBox::Buttons::YesNo) != MessageBox::Answer::Yes)
        return;
    // A log that cannot be replaced keeps its entries: the "Reset Log" entry is written only to a log that
    // was really cleared, so the log never claims a reset that did not happen.
    if (!eventLog(m_services).reset()) {
        MessageBox::show(this, QStringLiteral("The log could not be cleared."), QStringLiteral("Error"),
                         MessageBox::Icon::Critical);
        return;
    }
    eventLog(m_services).write(EventCode::ResetLog); // whatever "RecordLog" says
    // The new listing is read back from the file after the write, so it shows what was really
    // stored.
    std::unique_ptr<LogListing> listing = readListing(logFileName(m_services));
    listing->dropFinalLineBreak(); // the one line stands without a line end
    m_log->setLines(std::move(listing));
}

} // namespace wh
