// The colour and font pickers: the real dialogs driven from a timer, and the cancel markers.
#include "ui/ColorFontDialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QFontDialog>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace wh;

namespace {
// Runs the action on the modal dialog of type T once it is up.
template <class T> void WhenShown(std::function<void(T*)> action) {
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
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
    void init() {
        resetColorFontSeam();
        setColorFontTestMode(false);
    }
    void cleanup() { setColorFontTestMode(true); }

    void colorDialogStartsAtTheColourWithBlackCustomColours() {
        QColorDialog::setCustomColor(0, QColor(Qt::yellow)); // defined by an earlier use
        QColor shown;
        QColor custom;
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
        QCOMPARE(showColor(nullptr, 0), 16777215);
        WhenShown<QColorDialog>([](QColorDialog* d) { d->reject(); });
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
        const FontChoice c = showFont(nullptr, QStringLiteral("DejaVu Sans"), 10, false, false, true, true);
        QCOMPARE(shown.pointSize(), 10);
        QVERIFY(shown.underline() && shown.strikeOut() && !shown.bold());
        QVERIFY(!c.cancelled());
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
        QCOMPARE(none, (FontChoice{QStringLiteral("Error"), 0, false, false, false, false}));
    }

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
