// The log viewer: the aligned listing, its own "Viewed Log" entry, Clear, and the resize rules.

#include "../admin/GuiTest.h"

#include "admin/EventLogViewer.h"
#include "log/EventLog.h"
#include "ui/MessageBox.h"
#include "ui/Twips.h"

#include "../../support/TempContext.h"

#include <QClipboard>
#include <QFontInfo>
#include <QPointer>
#include <QPushButton>
#include <QScrollBar>

using namespace wh;

namespace {
// Builds one log record as the reader expects it: code, text and timestamp, each quoted on its own
// CRLF-ended line; the tests put a count line such as " 3 \r\n" before the records.
QByteArray Entry(const char* code, const char* text, const char* stamp) {
    return QByteArray("\"") + code + "\"\r\n\"" + text + "\"\r\n\"" + stamp + "\"\r\n";
}
} // namespace

// Each test gets a fresh TempContext in init(), and cleanup() deletes it only after every window
// built on it has gone.
class EventLogViewerTest : public QObject {
    Q_OBJECT

    test::TempContext* t = nullptr;

    // Finds the viewer's listing by its object name; findChild gives null if no such child exists.
    LogTextBox* listing(QWidget* w) { return w->findChild<LogTextBox*>(QStringLiteral("txtLog")); }

  private slots:
    // A new context per test, so no test sees another's usage.log or stored settings. The message
    // box record is reset so later checks on MessageBox::shown() start from nothing.
    void init() {
        t = new test::TempContext;
        MessageBox::reset();
    }

    // Closes every visible top-level window and runs the pending deferred deletes before deleting
    // the context, so no window is still using t->ctx when it is freed.
    void cleanup() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                w->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        delete t;
    }

    void alignedColumns() {
        // The longest text, "Run Program - Notepad, big", is 26 characters, so "Accessed" (8) gets
        // 26 + 2 - 8 = 20 blanks. Every timestamp then starts at column 2 + 2 + 26 + 2 = 32.
        const QByteArray log = " 3 \r\n" + Entry("01", "Accessed", "2001/01/31 03:07:09 PM") +
                               Entry("09", "Run Program - Notepad, big", "2001/01/31 03:08:00 PM") +
                               Entry("15", "Viewed Log", "2001/02/01 12:00:00 AM");
        // The longest text is followed by exactly two blanks; every timestamp starts in the same column.
        QCOMPARE(logListing(log), QStringLiteral("01  Accessed                    2001/01/31 03:07:09 PM\n"
                                                 "09  Run Program - Notepad, big  2001/01/31 03:08:00 PM\n"
                                                 "15  Viewed Log                  2001/02/01 12:00:00 AM\n"));
    }

    // The listing holds exactly the entries the log reader finds, on every kind of file it accepts.
    void agreesWithTheLogReader_data() {
        QTest::addColumn<QByteArray>("file");
        const QByteArray a = Entry("01", "Accessed", "2001/01/31 03:07:09 PM");
        // \xe9 is a single 8-bit byte, so the listing must read the file's characters as the
        // reader does.
        const QByteArray b = Entry("07", "Failed Admin Login - caf\xe9", "2001/01/31 03:07:10 PM");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("count only") << QByteArray(" 0 \r\n");
        // A count line that disagrees with the records: the expected listing is whatever readLog
        // finds, not what the count says.
        QTest::newRow("count larger than entries") << " 5 \r\n" + a + b;
        QTest::newRow("count smaller than entries") << " 1 \r\n" + a + b;
        QTest::newRow("no count line") << a + b;
        QTest::newRow("last entry cut short") << " 2 \r\n" + a + "\"09\"\r\n\"Run Program - X\"\r\n";
        QTest::newRow("blank lines at the end") << " 2 \r\n" + a + b + "\r\n  \r\n";
        QTest::newRow("LF line ends, no final one")
            << QByteArray(" 1 \n\"01\"\n\"Accessed\"\n\"2001/01/31 03:07:09 PM\"");
        // Here the code is unquoted with blanks round it, the text line is empty and the timestamp
        // is quoted with padding on both sides.
        QTest::newRow("unquoted and blank fields")
            << QByteArray(" 1 \r\n 13 \r\n\r\n  \"2001/01/31 03:07:09 PM\"  \r\n");
        QTest::newRow("comma in a field")
            << " 1 \r\n" + Entry("09", "Run Program - a, b", "2001/01/31 03:07:09 PM");
    }

    // Builds the expected listing from readLog's entries with the viewer's rule: code, two blanks,
    // the text padded to the longest text plus two, then the timestamp and a line end.
    void agreesWithTheLogReader() {
        QFETCH(QByteArray, file);
        t->write(QStringLiteral("usage.log"), file);
        const auto entries = readLog(t->path(QStringLiteral("usage.log")));
        // Every row must be readable; an unreadable file would leave nothing to compare against.
        QVERIFY(entries);
        qsizetype longest = 0;
        for (const LogEntry& e : *entries)
            longest = std::max(longest, e.text.size());
        QString expected;
        // Example: with "Accessed" as the longest text (8), each text is padded to 10 columns, so
        // every timestamp starts at column 14.
        for (const LogEntry& e : *entries)
            expected += e.code + QStringLiteral("  ") + e.text +
                        QString(longest + 2 - e.text.size(), QLatin1Char(' ')) + e.timestamp +
                        QLatin1Char('\n');
        QCOMPARE(logListing(file), expected);
    }

    // A line is put together as it is asked for: any run of its columns reads as the same run of the whole
    // line, across the code, the blanks, the text, the padding and the timestamp.
    void partsOfALine() {
        // The text is 20 + 5000 + 7 = 5027 characters long, so the timestamps start at 2 + 2 +
        // 5027 + 2 = 5033 and the longest line is 5033 + 22 = 5055.
        const QByteArray longText = "Failed User Login - " + QByteArray(5000, 'x') + " / ****";
        const QByteArray log = " 3 \r\n" + Entry("01", "Accessed", "2001/01/31 03:07:09 PM") +
                               Entry("21", longText.constData(), "2001/01/31 03:08:00 PM") +
                               Entry("15", "Caf\xe9", "2001/02/01 12:00:00 AM");
        // LogListing builds its lines from the raw bytes; the whole listing from logListing is the
        // reference each line is checked against.
        const LogListing listing(log);
        const QString whole = logListing(log);
        const QStringList lines = whole.split(QLatin1Char('\n'));
        // Three entries plus the empty line after the last line end, matching what split gives.
        QCOMPARE(listing.count(), 4);
        QCOMPARE(listing.longest(), 2 + 2 + longText.size() + 2 + 22);
        const int stampColumn = 2 + 2 + static_cast<int>(longText.size()) + 2;
        for (int i = 0; i < listing.count(); ++i) {
            QCOMPARE(listing.text(i), lines[i]);
            QCOMPARE(listing.length(i), lines[i].size());
            if (i < 3) // every timestamp starts in the same column
                QCOMPARE(lines[i].indexOf(QStringLiteral("200")), stampColumn);
            // The starts fall in the code, the gap, the text, the padding, the first and last
            // timestamp characters, and past the end (6000). A count of -1 means the rest of the
            // line, as QString::mid takes it.
            for (const int from :
                 {0, 1, 2, 3, 4, 7, 12, stampColumn - 3, stampColumn, stampColumn + 21, 6000})
                for (const int n : {0, 1, 5, 80, -1})
                    QCOMPARE(listing.text(i, from, n), n < 0 ? lines[i].mid(from) : lines[i].mid(from, n));
        }
        // Columns 4 to 7 of the third line are the text, with byte 0xE9 read as é.
        QCOMPARE(listing.text(2, 4, 4), QStringLiteral("Caf\u00e9")); // the log's 8-bit characters
        // An index outside 0..count()-1 gives an empty string rather than failing.
        QCOMPARE(listing.text(-1), QString());
        QCOMPARE(listing.text(4), QString());
    }

    // Scrolled to the far end of a long line, a selection made there copies the listing's own characters.
    void longLineScrolled() {
        // The trailing END marks the far end of the line, so the selection can be seen to come
        // from there.
        const QByteArray longText = "Failed User Login - " + QByteArray(3000, 'x') + "END";
        t->write(QStringLiteral("usage.log"),
                 " 2 \r\n" + Entry("21", longText.constData(), "2001/01/31 03:08:00 PM") +
                     Entry("01", "Accessed", "2001/01/31 03:07:09 PM"));
        EventLogViewer w(t->ctx);
        w.show();
        LogTextBox* box = listing(&w);
        // End scrolls horizontally to the very end of the long line.
        QTest::keyClick(box, Qt::Key_End);
        QCOMPARE(box->horizontalScrollBar()->value(), box->horizontalScrollBar()->maximum());
        QVERIFY(box->horizontalScrollBar()->maximum() > 3000);
        const QFontMetrics fm(box->font());
        const int charWidth = fm.horizontalAdvance(QLatin1Char('0'));
        // The column under a point, counted from the left edge of the whole line.
        const auto columnAt = [&](int x) {
            // The scroll value is in pixels, since it is added to x. Subtracting the assumed
            // 3-pixel margin and adding half a character rounds to the nearest column: with
            // 8-pixel characters and no scroll, x = 35 gives (35 - 3 + 4) / 8 = 4.
            return (x - 3 + box->horizontalScrollBar()->value() + charWidth / 2) / charWidth;
        };
        const int right = box->viewport()->width() - 1;
        const int middle = fm.lineSpacing() / 2; // of the first line
        // The drag starts 30 characters left of the right edge, in the middle of the first line.
        const int startX = right - 30 * charWidth;
        // The move is built by hand so it carries the held left button, which the box needs in
        // order to extend the selection.
        QMouseEvent drag(QEvent::MouseMove, QPointF(right, middle),
                         box->viewport()->mapToGlobal(QPointF(right, middle)), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QTest::mousePress(box->viewport(), Qt::LeftButton, {}, QPoint(startX, middle));
        QApplication::sendEvent(box->viewport(), &drag);
        QTest::mouseRelease(box->viewport(), Qt::LeftButton, {}, QPoint(right, middle));
        const QString line = box->line(0);
        // A column past the end of the line is clamped to the line's length, since the selection
        // cannot go past it.
        const int a = std::min(columnAt(startX), static_cast<int>(line.size()));
        const int b = std::min(columnAt(right), static_cast<int>(line.size()));
        QVERIFY(b > a);
        QCOMPARE(box->selectedText(), line.mid(a, b - a));
        // The end of the line is the text's END, two blanks and its timestamp.
        QVERIFY(line.endsWith(QStringLiteral("END  2001/01/31 03:08:00 PM")));
    }

    void openingRecordsViewedLogFirst() {
        // "1" turns logging on, so opening the viewer writes its own entry.
        t->store.save(Key::RecordLog, QStringLiteral("1"));
        t->write(QStringLiteral("usage.log"), " 1 \r\n" + Entry("01", "Accessed", "2001/01/31 03:07:09 PM"));
        {
            // The "Viewed Log" entry is written before the file is read, so it appears in the
            // viewer's own listing. Being the longer text (10), it pads "Accessed" with four
            // blanks.
            EventLogViewer w(t->ctx);
            QCOMPARE(listing(&w)->toPlainText(), QStringLiteral("01  Accessed    2001/01/31 03:07:09 PM\n"
                                                                "15  Viewed Log  2001/01/31 03:07:09 PM\n"));
        }
        // A second viewer adds a second "Viewed Log", so the file now holds three entries.
        EventLogViewer second(t->ctx);
        const QStringList lines = listing(&second)->toPlainText().split(QLatin1Char('\n'));
        QCOMPARE(lines.size(), 4); // three entries and the empty text after the last line end
        QVERIFY(lines[1].startsWith(QStringLiteral("15  Viewed Log")));
        QVERIFY(lines[2].startsWith(QStringLiteral("15  Viewed Log")));
    }

    void loggingOffWritesNothing() {
        // With logging off, opening writes no entry and creates no file.
        t->store.save(Key::RecordLog, QStringLiteral("0"));
        EventLogViewer w(t->ctx);
        QVERIFY(listing(&w)->toPlainText().isEmpty()); // no log: an empty listing, no message
        QVERIFY(MessageBox::shown().isEmpty());
        QVERIFY(!QFile::exists(t->path(QStringLiteral("usage.log"))));
    }

    void controls() {
        EventLogViewer w(t->ctx);
        QCOMPARE(w.windowTitle(), QStringLiteral("View Log"));
        QVERIFY(w.windowFlags() & Qt::WindowMaximizeButtonHint);
        QVERIFY(!(w.windowFlags() & Qt::WindowMinimizeButtonHint));
        // The default size is 7992 × 2580 twips, converted to pixels.
        QCOMPARE(w.size(), QSize(twipsToPixels(7992), twipsToPixels(2580)));
        LogTextBox* box = listing(&w);
        QCOMPARE(box->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(box->toolTip(), QStringLiteral("Event log listing"));
        QVERIFY(QFontInfo(box->font()).fixedPitch()); // the columns line up
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdClear"))->text(), QStringLiteral("Clea&r"));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->text(), QStringLiteral("&Close"));
    }

    // Each row gives a requested and an expected outer size in twips. Either side below 2000 is
    // raised to 2000: 900 × 600 gives 2000 × 2000, and 1500 × 5000 gives 2000 × 5000.
    void resizeRules_data() {
        QTest::addColumn<int>("widthTwips");
        QTest::addColumn<int>("heightTwips");
        QTest::addColumn<int>("expectedWidth");
        QTest::addColumn<int>("expectedHeight");
        QTest::newRow("shown") << 7992 << 2580 << 7992 << 2580;
        QTest::newRow("larger") << 12000 << 6000 << 12000 << 6000;
        QTest::newRow("too small") << 900 << 600 << 2000 << 2000;
        QTest::newRow("too narrow") << 1500 << 5000 << 2000 << 5000;
    }

    void resizeRules() {
        QFETCH(int, widthTwips);
        QFETCH(int, heightTwips);
        QFETCH(int, expectedWidth);
        QFETCH(int, expectedHeight);
        EventLogViewer w(t->ctx);
        w.show();
        // With no minimum set on the widget, the window's own resize handling has to keep the
        // floor.
        w.setMinimumSize(0, 0); // as a window manager that ignores the minimum would
        // The sizes are the window's outer ones, its frame included.
        const QSize frame = w.frameGeometry().size() - w.size();
        // The frame is subtracted so that the outer size is the one asked for.
        w.resize(QSize(twipsToPixels(widthTwips), twipsToPixels(heightTwips)) - frame);
        QCoreApplication::processEvents();
        const QSize outer = w.frameGeometry().size();
        QCOMPARE(outer, QSize(twipsToPixels(expectedWidth), twipsToPixels(expectedHeight)));
        // The window's size in twips, as whole pixels give it.
        const int wt = std::max(pixelsToTwips(outer.width()), 2000);
        const int ht = std::max(pixelsToTwips(outer.height()), 2000);
        // Both buttons sit 1608 twips left of the right edge: 6384 twips at the default width of
        // 7992.
        for (const char* name : {"cmdClear", "cmdClose"})
            QCOMPARE(w.findChild<QPushButton*>(QString::fromLatin1(name))->x(), twipsToPixels(wt - 1608));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdClear"))->y(), twipsToPixels(120));
        QCOMPARE(w.findChild<QPushButton*>(QStringLiteral("cmdClose"))->y(), twipsToPixels(1080));
        // The listing fills the rest: 7992 × 2580 gives 6276 × 2100 twips.
        QCOMPARE(listing(&w)->size(), QSize(twipsToPixels(wt - 1716), twipsToPixels(ht - 480)));
    }

    void clear_data() {
        QTest::addColumn<QString>("recordLog");
        QTest::addColumn<int>("answer");
        QTest::newRow("logging on, yes") << "1" << int(MessageBox::Answer::Yes);
        // Clearing works even with logging off.
        QTest::newRow("logging off, yes") << "0" << int(MessageBox::Answer::Yes);
        QTest::newRow("no") << "1" << int(MessageBox::Answer::No);
    }

    void clear() {
        QFETCH(QString, recordLog);
        QFETCH(int, answer);
        t->store.save(Key::RecordLog, recordLog);
        const QByteArray old = " 2 \r\n" + Entry("01", "Accessed", "2000/12/31 11:59:59 PM") +
                               Entry("22", "Logged Out", "2001/01/01 12:00:00 AM");
        t->write(QStringLiteral("usage.log"), old);
        EventLogViewer w(t->ctx);
        const QString before = listing(&w)->toPlainText();
        // This is the file as it stands after opening, which with logging on already holds the
        // "Viewed Log" entry; a No answer must leave it exactly so.
        const QByteArray opened = t->read(QStringLiteral("usage.log"));
        MessageBox::setNextAnswer(MessageBox::Answer(answer));
        w.findChild<QPushButton*>(QStringLiteral("cmdClear"))->click();
        // Exactly one confirmation is shown, recorded as title and text.
        QCOMPARE(MessageBox::shown(),
                 QStringList{QStringLiteral("Confirmation|Are you sure you want to clear the log?")});
        if (MessageBox::Answer(answer) != MessageBox::Answer::Yes) {
            QCOMPARE(t->read(QStringLiteral("usage.log")), opened);
            QCOMPARE(listing(&w)->toPlainText(), before);
            return;
        }
        // Yes replaces the whole file with a single code-00 "Reset Log" entry, whatever RecordLog
        // says.
        QCOMPARE(t->read(QStringLiteral("usage.log")),
                 " 1 \r\n" + Entry("00", "Reset Log", "2001/01/31 03:07:09 PM"));
        // The refreshed listing holds just that entry, with no line end after it.
        QCOMPARE(listing(&w)->toPlainText(), QStringLiteral("00  Reset Log  2001/01/31 03:07:09 PM"));
        QCOMPARE(listing(&w)->lineCount(), 1);
    }

    // The listing box: lines, scrolling over a long listing, selecting and copying.
    void textBox() {
        LogTextBox box;
        box.resize(300, 200);
        QString text;
        for (int i = 0; i < 1000; ++i)
            text += QStringLiteral("%1  Entry number %1\n").arg(i, 4, 10, QLatin1Char('0'));
        box.setPlainText(text);
        box.show();
        QCOMPARE(box.lineCount(), 1001); // the empty line after the last line end
        QCOMPARE(box.line(2), QStringLiteral("0002  Entry number 0002"));
        // firstVisibleLine is compared with the vertical scroll value below, so that bar counts
        // lines.
        QVERIFY(box.verticalScrollBar()->maximum() > 950);
        QVERIFY(box.horizontalScrollBar()->maximum() >= 0);

        // Ctrl+End scrolls to the last line and Ctrl+Home back to the first.
        QTest::keyClick(&box, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(box.firstVisibleLine(), box.verticalScrollBar()->maximum());
        QTest::keyClick(&box, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(box.firstVisibleLine(), 0);

        // Drag across the first two lines, from the start of "0000" to after "0001".
        const QFontMetrics fm(box.font());
        const int lineHeight = fm.lineSpacing();
        const int charWidth = fm.horizontalAdvance(QLatin1Char('0'));
        QWidget* vp = box.viewport();
        // Pressing at x = 1 on the first line lands on column 0.
        QTest::mousePress(vp, Qt::LeftButton, {}, QPoint(1, lineHeight / 2));
        // Column 4 of the second line is just after "0001", so the selection spans the first line
        // and the number on the second.
        QMouseEvent drag(QEvent::MouseMove, QPointF(3 + 4 * charWidth, lineHeight * 1.5),
                         vp->mapToGlobal(QPointF(3 + 4 * charWidth, lineHeight * 1.5)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(vp, &drag);
        QTest::mouseRelease(vp, Qt::LeftButton, {}, QPoint(3 + 4 * charWidth, lineHeight * 3 / 2));
        QCOMPARE(box.selectedText(), QStringLiteral("0000  Entry number 0000\n0001"));
        // Ctrl+C puts the selection on the system clipboard.
        QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("0000  Entry number 0000\n0001"));

        // Ctrl+A selects the whole text, including its final line end.
        QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(box.selectedText(), text);
    }
};

// Registered so that RunRegisteredTests runs this class along with the others.
WH_REGISTER_TEST(EventLogViewerTest)
#include "EventLogViewerTest.moc"
