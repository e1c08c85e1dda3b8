#include "admin/EventLogViewer.h"

#include "config/ItemFile.h"
#include "log/EventLog.h"
#include "log/LogScanner.h"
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

#include <array>

namespace wh {

namespace {

// The log's 8-bit characters, decoded once.
const std::array<QChar, 256>& Cp1252Table() {
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t{};
        QByteArray all(256, Qt::Uninitialized);
        for (int i = 0; i < 256; ++i)
            all[i] = static_cast<char>(i);
        const QString decoded = fromCp1252(all);
        for (int i = 0; i < 256; ++i)
            t[static_cast<size_t>(i)] = decoded.at(i);
        return t;
    }();
    return table;
}

void append(QString& out, QByteArrayView bytes) {
    const auto& table = Cp1252Table();
    for (const char c : bytes)
        out.append(table[static_cast<unsigned char>(c)]);
}

QString logFileName(const Services& ctx) {
    return ctx.dataFile(QStringLiteral("usage.log"));
}

// The file's contents, or nothing when it cannot be opened.
std::optional<QByteArray> readWhole(const QString& fileName) {
    QFile f(fileName);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    return f.readAll();
}

QFont listingFont() {
    // "Courier": any fixed-pitch face will do, as long as the columns line up.
    QFont f(QStringLiteral("Courier"));
    f.setFamilies({QStringLiteral("Courier"), QStringLiteral("Courier New"),
                   QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono"),
                   QStringLiteral("Monospace")});
    f.setStyleHint(QFont::TypeWriter);
    f.setFixedPitch(true);
    f.setPointSizeF(9.6);
    return f;
}

} // namespace

QString logListing(const QByteArray& contents) {
    // First pass: the longest event text and the exact size of the listing. Each byte is one character.
    qsizetype entries = 0;
    qsizetype longest = 0;
    qsizetype fixedChars = 0; // codes and timestamps
    {
        LogScanner scan(contents);
        LogFields f;
        while (scan.next(f)) {
            ++entries;
            longest = std::max(longest, f.text.size());
            fixedChars += f.code.size() + f.timestamp.size();
        }
    }
    const qsizetype width = longest + 2;
    QString out;
    out.reserve(fixedChars + entries * (2 + width + 1));

    // Second pass: the lines.
    LogScanner scan(contents);
    LogFields f;
    while (scan.next(f)) {
        append(out, f.code);
        out.append(QLatin1String("  "));
        append(out, f.text);
        out.append(QString(width - f.text.size(), QLatin1Char(' ')));
        append(out, f.timestamp);
        out.append(QLatin1Char('\n'));
    }
    return out;
}

LogTextBox::LogTextBox(QWidget* parent) : QAbstractScrollArea(parent) {
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFocusPolicy(Qt::StrongFocus);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setAutoFillBackground(true);
    viewport()->setCursor(Qt::IBeamCursor);
}

namespace {
constexpr int kMargin = 3; // pixels left of the text
}

void LogTextBox::setPlainText(QString text) {
    m_text = std::move(text);
    m_starts.clear();
    m_starts.push_back(0);
    m_longest = 0;
    const QChar* p = m_text.constData();
    const qsizetype n = m_text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == QLatin1Char('\n')) {
            m_longest = std::max<int>(m_longest, static_cast<int>(i - m_starts.back()));
            m_starts.push_back(i + 1);
        }
    }
    m_longest = std::max<int>(m_longest, static_cast<int>(n - m_starts.back()));
    m_anchor = m_cursor = Pos{};
    updateScrollBars();
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
    viewport()->update();
}

int LogTextBox::lineLength(int index) const {
    if (index < 0 || index >= lineCount())
        return 0;
    const qsizetype end = index + 1 < lineCount() ? m_starts[index + 1] - 1 : m_text.size();
    return static_cast<int>(end - m_starts[index]);
}

QString LogTextBox::line(int index) const {
    if (index < 0 || index >= lineCount())
        return {};
    return m_text.mid(m_starts[index], lineLength(index));
}

QString LogTextBox::selectedText() const {
    const Pos s = std::min(m_anchor, m_cursor);
    const Pos e = std::max(m_anchor, m_cursor);
    auto at = [this](Pos p) { return m_starts[p.line] + std::min(p.column, lineLength(p.line)); };
    return m_text.mid(at(s), at(e) - at(s));
}

void LogTextBox::selectAll() {
    m_anchor = Pos{};
    m_cursor = Pos{lineCount() - 1, lineLength(lineCount() - 1)};
    viewport()->update();
}

void LogTextBox::copy() const {
    const QString text = selectedText();
    if (!text.isEmpty())
        QGuiApplication::clipboard()->setText(text);
}

int LogTextBox::firstVisibleLine() const {
    return verticalScrollBar()->value();
}

void LogTextBox::updateScrollBars() {
    const QFontMetrics fm(font());
    const int lineHeight = std::max(1, fm.lineSpacing());
    const int visible = std::max(1, viewport()->height() / lineHeight);
    verticalScrollBar()->setRange(0, std::max(0, lineCount() - visible));
    verticalScrollBar()->setPageStep(visible);
    verticalScrollBar()->setSingleStep(1);
    const int charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
    const qint64 textWidth = static_cast<qint64>(m_longest) * charWidth + 2 * kMargin;
    horizontalScrollBar()->setRange(
        0, static_cast<int>(std::clamp<qint64>(textWidth - viewport()->width(), 0, 1 << 30)));
    horizontalScrollBar()->setPageStep(viewport()->width());
    horizontalScrollBar()->setSingleStep(charWidth);
}

LogTextBox::Pos LogTextBox::posAt(QPoint point) const {
    const QFontMetrics fm(font());
    const int lineHeight = std::max(1, fm.lineSpacing());
    const int charWidth = std::max(1, fm.horizontalAdvance(QLatin1Char('0')));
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
    const Pos s = std::min(m_anchor, m_cursor);
    const Pos e = std::max(m_anchor, m_cursor);
    const bool hasSelection = s != e;
    const QPalette& pal = palette();
    const int height = viewport()->height();
    for (int i = firstVisibleLine(), y = 0; i < lineCount() && y < height; ++i, y += lineHeight) {
        const QString text = line(i);
        painter.setPen(pal.color(QPalette::Text));
        painter.drawText(x0, y + fm.ascent(), text);
        if (!hasSelection || i < s.line || i > e.line)
            continue;
        const int a = i == s.line ? std::min(s.column, static_cast<int>(text.size())) : 0;
        // A selected line break shows as one selected blank.
        const int b = i == e.line ? std::min(e.column, static_cast<int>(text.size()))
                                  : static_cast<int>(text.size()) + 1;
        if (b <= a)
            continue;
        painter.fillRect(QRect(x0 + a * charWidth, y, (b - a) * charWidth, lineHeight),
                         pal.color(QPalette::Highlight));
        painter.setPen(pal.color(QPalette::HighlightedText));
        painter.drawText(x0 + a * charWidth, y + fm.ascent(), text.mid(a, b - a));
    }
}

void LogTextBox::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void LogTextBox::changeEvent(QEvent* event) {
    QAbstractScrollArea::changeEvent(event);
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
    if (!(event->modifiers() & Qt::ShiftModifier))
        m_anchor = m_cursor;
    viewport()->update();
}

void LogTextBox::mouseMoveEvent(QMouseEvent* event) {
    if (!(event->buttons() & Qt::LeftButton))
        return;
    const QPoint p = event->position().toPoint();
    // Dragging past the top or the bottom scrolls.
    if (p.y() < 0)
        verticalScrollBar()->setValue(verticalScrollBar()->value() - 1);
    else if (p.y() > viewport()->height())
        verticalScrollBar()->setValue(verticalScrollBar()->value() + 1);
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
    copyAction->setEnabled(m_anchor != m_cursor);
    menu.addAction(QStringLiteral("Select &All"), this, &LogTextBox::selectAll);
    menu.exec(event->globalPos());
}

EventLogViewer::EventLogViewer(const Services& ctx) : QDialog(nullptr), m_services(ctx) {
    setObjectName(QStringLiteral("frmLog"));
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

    resize(twipsToPixels(7992), twipsToPixels(2580));
    if (const QScreen* s = QGuiApplication::primaryScreen()) {
        QRect r = frameGeometry();
        r.moveCenter(s->availableGeometry().center());
        move(r.topLeft());
    }
}

void EventLogViewer::fillListing() {
    QString listing;
    {
        // The file is held once, the listing built from it in two passes, and the bytes let go before the
        // text box takes its own copy.
        const std::optional<QByteArray> contents = readWhole(logFileName(m_services));
        if (contents)
            listing = logListing(*contents);
    }
    m_log->setPlainText(std::move(listing));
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
        resize(std::max(width(), twipsToPixels(2000) - frame.width()),
               std::max(height(), twipsToPixels(2000) - frame.height()));
    }
    m_clear->move(twipsToPixels(w - 1608), m_clear->y());
    m_close->move(twipsToPixels(w - 1608), m_close->y());
    m_log->resize(std::max(0, twipsToPixels(w - 1716)), std::max(0, twipsToPixels(h - 480)));
}

void EventLogViewer::onClearClicked() {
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
    QString listing;
    if (const std::optional<QByteArray> contents = readWhole(logFileName(m_services))) {
        listing = logListing(*contents);
        if (listing.endsWith(QLatin1Char('\n')))
            listing.chop(1); // the one line stands without a line end
    }
    m_log->setPlainText(std::move(listing));
}

} // namespace wh
