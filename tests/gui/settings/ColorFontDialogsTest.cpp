// The colour and font pickers: the real dialogs driven from a timer, and the cancel markers.
#include "ui/ColorFontDialogs.h"
#include "ui/Fonts.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QFontInfo>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace wh;

namespace {
// Runs the action on the modal dialog of type T once it is up.
template <class T> void WhenShown(std::function<void(T*)> action) {
    // A parentless timer polls every 10 ms. It must start before the blocking call, because
    // showColor or showFont runs the dialog's own event loop and the timer fires inside it.
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        // Polling goes on until the active modal widget is a dialog of type T, so an action never
        // lands on some other window.
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
            // Stopped and scheduled for deletion before the action, since the action closes the
            // dialog and ends its loop. The timer is freed once control returns to an event loop.
            timer->stop();
            timer->deleteLater();
            action(d);
        }
    });
    timer->start();
}
} // namespace

class PickersTest : public QObject {
    Q_OBJECT

  private slots:
    // Every test here starts from resetColorFontSeam with test mode off; cleanup turns test mode
    // back on after each test.
    void init() {
        resetColorFontSeam();
        setColorFontTestMode(false);
    }
    void cleanup() { setColorFontTestMode(true); }

    void colorDialogStartsAtTheColourWithBlackCustomColours() {
        // A custom colour set beforehand, which the dialog must not show: custom colour 0 reads
        // black while the dialog is up.
        QColorDialog::setCustomColor(0, QColor(Qt::yellow)); // defined by an earlier use
        QColor shown;
        QColor custom;
        // Reads what the dialog opened with, then accepts pure black, which must come back as 0.
        WhenShown<QColorDialog>([&](QColorDialog* d) {
            shown = d->currentColor();
            custom = QColorDialog::customColor(0);
            d->setCurrentColor(QColor(0, 0, 0));
            d->accept();
        });
        // 0x00BBGGRR: 0x336699 is red 0x99, green 0x66, blue 0x33.
        QCOMPARE(showColor(nullptr, 0x336699), 0); // pure black is a colour, not a cancel
        QCOMPARE(shown, QColor(0x99, 0x66, 0x33));
        QCOMPARE(custom, QColor(Qt::black));

        WhenShown<QColorDialog>([](QColorDialog* d) {
            d->setCurrentColor(QColor(255, 255, 255));
            d->accept();
        });
        // White comes back as 0xFFFFFF, which is 16777215.
        QCOMPARE(showColor(nullptr, 0), 16777215);
        WhenShown<QColorDialog>([](QColorDialog* d) { d->reject(); });
        // Rejecting answers -1, which no colour in 0x00BBGGRR can equal, so black stays distinct
        // from a cancel.
        QCOMPARE(showColor(nullptr, 255), -1);
    }

    void fontDialogAnswersWholePointsOrTheMarker() {
        QFont shown;
        WhenShown<QFontDialog>([&](QFontDialog* d) {
            shown = d->currentFont();
            QFont f(QStringLiteral("DejaVu Sans"));
            f.setPointSize(13);
            f.setBold(true);
            f.setItalic(true);
            f.setUnderline(false);
            f.setStrikeOut(false);
            d->setCurrentFont(f);
            d->accept();
        });
        // The arguments are name, size, bold, italic, underline and strike-through. The dialog
        // must open at 10 points, underlined and struck out, not bold.
        const FontChoice c = showFont(nullptr, QStringLiteral("DejaVu Sans"), 10, false, false, true, true);
        QCOMPARE(shown.pointSize(), 10);
        QVERIFY(shown.underline() && shown.strikeOut() && !shown.bold());
        QVERIFY(!c.cancelled());
        // The chosen size comes back as a whole 13.
        QCOMPARE(c.Size, qint16(13));
        QVERIFY2(c.Bold && c.Italic && !c.Underline && !c.StrikeThru,
                 qPrintable(QStringLiteral("%1 %2 %3 %4 %5")
                                .arg(c.FontName)
                                .arg(c.Bold)
                                .arg(c.Italic)
                                .arg(c.Underline)
                                .arg(c.StrikeThru)));

        WhenShown<QFontDialog>([](QFontDialog* d) { d->reject(); });
        const FontChoice none =
            showFont(nullptr, QStringLiteral("DejaVu Sans"), 10, false, false, false, false);
        // A cancel answers the marker: name "Error", size 0 and every flag false.
        QCOMPARE(none, (FontChoice{QStringLiteral("Error"), 0, false, false, false, false}));
    }

    // Rows are stored faces, installed here or not, with a size and styles. A face that is not
    // installed opens the dialog at whatever the font system matches for it.
    void fontDialogStartsAtTheShownFace_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<bool>("italic");
        QTest::addColumn<bool>("underline");
        QTest::addColumn<bool>("strikeThru");
        // The stored button and title faces are not installed here; the dialog starts at what stands in.
        QTest::newRow("button font, not installed")
            << "MS Sans Serif" << 10 << false << false << false << false;
        QTest::newRow("title font, not installed")
            << "Times New Roman" << 24 << true << false << false << false;
        QTest::newRow("not installed, every style") << "MS Sans Serif" << 13 << true << true << true << true;
        QTest::newRow("installed") << "DejaVu Sans" << 9 << false << false << false << false;
        QTest::newRow("installed, italic") << "DejaVu Serif" << 18 << false << true << false << true;
    }

    void fontDialogStartsAtTheShownFace() {
        QFETCH(QString, name);
        QFETCH(int, size);
        QFETCH(bool, bold);
        QFETCH(bool, italic);
        QFETCH(bool, underline);
        QFETCH(bool, strikeThru);
        QFont wanted(name);
        wanted.setPointSize(size);
        wanted.setBold(bold);
        wanted.setItalic(italic);
        // QFontInfo reports the face actually matched for the request, which is what the dialog is
        // expected to start at.
        const QFontInfo onScreen(wanted);

        QFont shown;
        WhenShown<QFontDialog>([&](QFontDialog* d) {
            shown = d->currentFont();
            d->accept(); // OK at once
        });
        // showFont takes underline before strike-through, while FontChoice holds StrikeThru before
        // Underline. So the expected value below lists those two swapped.
        const FontChoice c =
            showFont(nullptr, name, static_cast<qint16>(size), bold, italic, underline, strikeThru);
        // Families are compared with any bracketed foundry removed, since the same face may be
        // reported with or without it.
        QCOMPARE(familyWithoutFoundry(shown.family()), familyWithoutFoundry(onScreen.family()));
        QCOMPARE(shown.pointSize(), size);
        QCOMPARE(shown.bold(), onScreen.bold());
        QCOMPARE(shown.italic(), onScreen.italic());
        // Nothing changed: what was stored comes back.
        QCOMPARE(c, (FontChoice{name, static_cast<qint16>(size), bold, italic, strikeThru, underline}));
    }

    void chosenFaceComesWithoutItsFoundry() {
        // fontChoiceOf is given the chosen font, the font the dialog started from and the stored
        // name, and decides from them which name to answer.
        const QFont start = fontDialogStart(QStringLiteral("MS Sans Serif"), 10, false, false, false, false);
        QFont other(QStringLiteral("C059 [UKWN]"));
        other.setPointSize(11);
        other.setBold(true);
        // A different face comes back under its bare family, with the chosen size and weight.
        QCOMPARE(fontChoiceOf(other, start, QStringLiteral("MS Sans Serif")),
                 (FontChoice{QStringLiteral("C059"), 11, true, false, false, false}));
        // The face it started from, under another foundry, is still the stored name.
        QFont same(familyWithoutFoundry(start.family()) + QStringLiteral(" [urw]"));
        same.setPointSize(10);
        QCOMPARE(fontChoiceOf(same, start, QStringLiteral("MS Sans Serif")).FontName,
                 QStringLiteral("MS Sans Serif"));
        // A bracketed suffix is removed, a name without one is unchanged, and a name that is only
        // brackets stays as it is.
        for (const auto& [family, bare] : {std::pair{"C059 [UKWN]", "C059"},
                                           {"Nimbus Sans [urw]", "Nimbus Sans"},
                                           {"DejaVu Sans", "DejaVu Sans"},
                                           {"[urw]", "[urw]"}})
            QCOMPARE(familyWithoutFoundry(QLatin1String(family)), QLatin1String(bare));
    }

    // Queued answers are used in the order they were queued, and no dialog opens. Each call is
    // recorded as "color|" plus the colour it was asked to start at.
    void queuedAnswersAreTakenInOrder() {
        setNextColor(5);
        setNextColor(-1);
        QCOMPARE(showColor(nullptr, 1), 5);
        QCOMPARE(showColor(nullptr, 2), -1);
        QCOMPARE(colorFontCalls(), (QStringList{QStringLiteral("color|1"), QStringLiteral("color|2")}));
    }
};

QObject* MakePickersTest() {
    return new PickersTest;
}

#include "ColorFontDialogsTest.moc"
