// The one background painter: the lock screen and the settings preview paint a background alike, and each
// of the painter's options changes only what it says.

#include "ui/BackgroundPainter.h"
#include "config/SettingsStore.h"
#include "settings/SettingsPreview.h"
#include "ui/PaintSurface.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace wh;

// Registers BackgroundSpec with Qt's meta-type system. This lets it be a column type for
// QTest::addColumn and be read back by QFETCH in the data-driven test below.
Q_DECLARE_METATYPE(wh::BackgroundSpec)

namespace {

// A window made as the lock screen makes its own: black, persistent drawing, a hidden stretching label.
struct LockLikeSurface {
    // The window the painter draws into. It is the label's parent, so the label is deleted with
    // it.
    PaintSurface surface;
    QLabel* label;
    // Declared after surface and label because members are built in declaration order, and the
    // painter's constructor takes references to both. Moved above them, it would be bound to
    // objects not yet constructed.
    BackgroundPainter painter;

    // The label is created as the surface's child before the painter is built, so the painter is
    // handed a label that already exists.
    explicit LockLikeSurface(QSize size) : label(new QLabel(&surface)), painter(surface, *label) {
        surface.setBackColor(Qt::black);
        // With auto-redraw on, a drawing made by the painter persists on the surface.
        // clearBeforePictureAndHidePictureForColors reads it back through drawing().
        surface.setAutoRedraw(true);
        // Scaled contents start on here so the centring test can see the painter turn it off for a
        // picture that is not stretched.
        label->setScaledContents(true);
        // The label starts hidden, so a test that finds it shown knows the painter showed it.
        label->hide();
        surface.resize(size);
    }
};

// A picture whose four quarters differ, so that a picture turned, cut or placed wrongly shows.
QString writePicture(const QTemporaryDir& dir, const QString& name, QSize size) {
    // Quarters are red top-left, green top-right, blue bottom-left and yellow bottom-right. For 20
    // x 10 the split falls at x = 10 and y = 5. For 21 x 11 it falls there too, so the right and
    // lower parts are one pixel larger.
    QImage img(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // Integer division puts the middle column and row of an odd size into the right and
            // lower halves.
            const bool right = x >= size.width() / 2;
            const bool lower = y >= size.height() / 2;
            img.setPixel(x, y,
                         right ? (lower ? qRgb(255, 255, 0) : qRgb(0, 255, 0))
                               : (lower ? qRgb(0, 0, 255) : qRgb(255, 0, 0)));
        }
    }
    const QString path = dir.path() + QLatin1Char('/') + name;
    // The BMP format is named explicitly, so the file is written as a bitmap whatever its name
    // ends with.
    img.save(path, "BMP");
    return path;
}

// Builds a picture background: type 0 paints the picture at path, stretched to the window or
// centred at its own size.
BackgroundSpec pictureSpec(const QString& path, bool stretch) {
    BackgroundSpec values;
    // In these tests type 0 is the picture, 1 the gradient and 2 the solid colour; a type of 3
    // touches nothing.
    values.type = 0;
    values.picturePath = path;
    values.stretch = stretch;
    return values;
}

// Builds a gradient (type 1) or solid (type 2) background. The gradient holds the start red, green
// and blue, then the end ones, and a solid paint uses the start three. picturePath keeps whatever
// default BackgroundSpec gives it.
BackgroundSpec colorSpec(double type, Gradient g) {
    BackgroundSpec values;
    values.type = type;
    values.gradient = g;
    return values;
}

// Splits on single spaces: "10 200 30 x x x" gives six strings, and two spaces in a row would give
// an empty string between them.
QStringList texts(const char* spaced) {
    return QString::fromLatin1(spaced).split(QLatin1Char(' '));
}

// Both grabs are brought to RGB32 so two widgets compare pixel by pixel, whatever format grab()
// returned.
QImage shot(QWidget& w) {
    return w.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

class BackgroundPainterTest : public QObject {
    Q_OBJECT

  private slots:
    // The expected rectangles in centreInWholePixels are derived from 15 twips a pixel. With
    // another ratio the class stops here rather than failing later with misleading numbers.
    void initTestCase() {
        // The expected positions below are whole pixels at 15 twips each.
        QCOMPARE(twipsPerPixel(), 15.0);
    }

    // Each row gives the picture to write (none for the colour rows) and the background both
    // windows paint. The picture rows use an even size, 20 x 10, and an odd one, 21 x 11, so
    // centring is compared with and without a half pixel left over.
    void lockScreenAndPreviewPaintAlike_data() {
        QTest::addColumn<QString>("picture");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<BackgroundSpec>("values");
        const Gradient blueToRed{0, 0, 255, 255, 0, 0};
        // The path is left empty here and filled in by the test once the picture is written into
        // its own temporary directory.
        QTest::newRow("picture stretched")
            << QStringLiteral("a.bmp") << QSize(20, 10) << pictureSpec({}, true);
        QTest::newRow("picture centred")
            << QStringLiteral("b.bmp") << QSize(21, 11) << pictureSpec({}, false);
        // Blue to red passes no black, so the middle-pixel check at the end holds for this row.
        QTest::newRow("gradient") << QString() << QSize() << colorSpec(1, blueToRed);
        QTest::newRow("solid colour")
            << QString() << QSize() << colorSpec(2, Gradient{10, 200, 30, 250, 0, 0});
    }

    void lockScreenAndPreviewPaintAlike() {
        QFETCH(QString, picture);
        QFETCH(QSize, pictureSize);
        QFETCH(BackgroundSpec, values);
        QTemporaryDir dir;
        // Only the picture rows write a file; the colour rows keep the path colorSpec left.
        if (!picture.isEmpty())
            values.picturePath = writePicture(dir, picture, pictureSize);

        SettingsPreview preview(nullptr);
        preview.sampleButton()->hide(); // only the background is compared
        preview.show();
        // A grab shows what was painted only once the window is exposed, so each window is waited
        // on before painting.
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // The lock window takes the preview's size so the two grabs cover the same area; the size
        // comparison below holds it to that.
        LockLikeSurface lock(preview.size());
        lock.surface.show();
        QVERIFY(QTest::qWaitForWindowExposed(&lock.surface));

        // Both painters get the same values with their own default options, so a difference in the
        // grabs is a difference in painting.
        lock.painter.paint(values);
        preview.paint(values);

        const QImage lockImage = shot(lock.surface);
        QCOMPARE(lockImage.size(), preview.size());
        QCOMPARE(shot(preview), lockImage);
        // The picture label is compared too. Its geometry is compared only when it is shown, since
        // a hidden label's position changes nothing on screen.
        QCOMPARE(preview.backgroundPicture()->isHidden(), lock.label->isHidden());
        if (!lock.label->isHidden())
            QCOMPARE(preview.backgroundPicture()->geometry(), lock.label->geometry());
        // Not an empty window painted twice: the background is there.
        const QPoint middle(lockImage.width() / 2, lockImage.height() / 2);
        QVERIFY(lockImage.pixel(middle) != qRgb(0, 0, 0));
    }

    // Rows give the keep option, the file read after a good one, the answer loadPicture must
    // return and whether a picture is left. A failed read returns false: with keep off it clears,
    // with keep on it leaves the first picture. An empty path clears and counts as success either
    // way.
    void keepPictureOnReadFailure_data() {
        QTest::addColumn<bool>("keep");
        QTest::addColumn<QString>("second"); // the file read after a good one
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("hasPicture");
        QTest::newRow("lock: unreadable clears") << false << QStringLiteral("missing.bmp") << false << false;
        QTest::newRow("preview: unreadable keeps") << true << QStringLiteral("missing.bmp") << false << true;
        // This file has a picture's extension but text inside, so it fails to decode rather than
        // fail to open; keep treats both alike.
        QTest::newRow("preview: not a picture keeps") << true << QStringLiteral("text.bmp") << false << true;
        QTest::newRow("preview: empty path clears") << true << QString() << true << false;
        QTest::newRow("lock: empty path clears") << false << QString() << true << false;
        QTest::newRow("preview: readable replaces") << true << QStringLiteral("other.bmp") << true << true;
    }

    void keepPictureOnReadFailure() {
        QFETCH(bool, keep);
        QFETCH(QString, second);
        QFETCH(bool, answer);
        QFETCH(bool, hasPicture);
        QTemporaryDir dir;
        const QString first = writePicture(dir, QStringLiteral("first.bmp"), QSize(8, 6));
        writePicture(dir, QStringLiteral("other.bmp"), QSize(5, 4));
        // Written by hand so the file exists and opens but holds no image.
        QFile text(dir.path() + QStringLiteral("/text.bmp"));
        QVERIFY(text.open(QIODevice::WriteOnly));
        text.write("not a picture");
        text.close();

        LockLikeSurface w(QSize(100, 80));
        BackgroundOptions options;
        options.keepPictureOnReadFailure = keep;
        // The first read must succeed, or the rows that keep a picture would prove nothing.
        QVERIFY(w.painter.loadPicture(first, options));
        // An empty second name stays an empty path instead of becoming the directory with a
        // trailing slash, so the empty-path rows really pass nothing.
        const QString path = second.isEmpty() ? QString() : dir.path() + QLatin1Char('/') + second;
        QCOMPARE(w.painter.loadPicture(path, options), answer);
        // The painter's picture and the label's pixmap are both checked, so a painter that cleared
        // one and not the other fails.
        QCOMPARE(!w.painter.picture().isNull(), hasPicture);
        QCOMPARE(!w.label->pixmap().isNull(), hasPicture);
        // The size tells which picture is left: 5 x 4 only after other.bmp replaced it, otherwise
        // the first one's 8 x 6.
        if (hasPicture)
            QCOMPARE(w.label->pixmap().size(),
                     second == QLatin1String("other.bmp") ? QSize(5, 4) : QSize(8, 6));
    }

    // Rows give the rounding rule, the picture size (empty for none) and where the label must land
    // in the 267 x 221 window.
    void centreInWholePixels_data() {
        QTest::addColumn<bool>("wholePixels");
        QTest::addColumn<QSize>("picture"); // empty: no picture
        QTest::addColumn<QRect>("placed");
        // The window is 267 x 221: an odd difference leaves half a pixel, which twips round away from zero
        // and whole pixels drop.
        QTest::newRow("twips, odd difference") << false << QSize(20, 10) << QRect(124, 106, 20, 10);
        // 267 - 20 = 247 and 221 - 10 = 211 leave halves of 123.5 and 105.5. The twips row above
        // rounds them to 124 and 106; whole pixels drop them to 123 and 105.
        QTest::newRow("pixels, odd difference") << true << QSize(20, 10) << QRect(123, 105, 20, 10);
        // 267 - 21 = 246 and 221 - 11 = 210 halve exactly to 123 and 105, so both rules agree.
        QTest::newRow("twips, even difference") << false << QSize(21, 11) << QRect(123, 105, 21, 11);
        QTest::newRow("pixels, even difference") << true << QSize(21, 11) << QRect(123, 105, 21, 11);
        // A picture larger than the window gets negative offsets. (267 - 300) / 2 = -16.5 and (221
        // - 230) / 2 = -4.5 round away from zero to -17 and -5 in twips.
        QTest::newRow("twips, larger than the window")
            << false << QSize(300, 230) << QRect(-17, -5, 300, 230);
        // Whole pixels drop the same halves toward zero, giving -16 and -4.
        QTest::newRow("pixels, larger than the window")
            << true << QSize(300, 230) << QRect(-16, -4, 300, 230);
        // No picture: the lock screen's empty label shrinks to nothing, the preview's keeps its 40 x 30.
        QTest::newRow("twips, no picture") << false << QSize() << QRect(134, 111, 0, 0);
        // With no picture, the twips row centres a 0 x 0 label at 133.5 and 110.5, rounded to 134
        // and 111. Here the label keeps the 40 x 30 it was given: (267 - 40) / 2 = 113.5 and (221
        // - 30) / 2 = 95.5, dropped to 113 and 95.
        QTest::newRow("pixels, no picture") << true << QSize() << QRect(113, 95, 40, 30);
    }

    void centreInWholePixels() {
        QFETCH(bool, wholePixels);
        QFETCH(QSize, picture);
        QFETCH(QRect, placed);
        QTemporaryDir dir;
        LockLikeSurface w(QSize(267, 221));
        // An arbitrary starting geometry, so the no-picture rows show whether the painter resizes
        // an empty label or keeps its size.
        w.label->setGeometry(3, 4, 40, 30);
        BackgroundOptions options;
        options.centreInWholePixels = wholePixels;
        const QString path =
            picture.isEmpty() ? QString() : writePicture(dir, QStringLiteral("p.bmp"), picture);
        w.painter.paint(pictureSpec(path, false), options);
        QCOMPARE(w.label->geometry(), placed);
        // The constructor turned scaled contents on; a centred picture must be shown unscaled.
        QVERIFY(!w.label->hasScaledContents());
        QVERIFY(!w.label->isHidden());
        // Stretched, both rules fill the window.
        w.painter.paint(pictureSpec(path, true), options);
        // Stretching ignores the rounding rule: the label covers the whole surface rect, with or
        // without a picture.
        QCOMPARE(w.label->geometry(), w.surface.rect());
    }

    // Each row is named after the painter's user with that pair of options. The options are
    // clearing the drawing before placing a picture, and hiding the picture when painting colours.
    void clearBeforePictureAndHidePictureForColors_data() {
        QTest::addColumn<bool>("clear");
        QTest::addColumn<bool>("hide");
        QTest::newRow("lock screen") << false << true;
        QTest::newRow("preview on Apply") << true << true;
        QTest::newRow("preview while loading") << false << false;
    }

    void clearBeforePictureAndHidePictureForColors() {
        QFETCH(bool, clear);
        QFETCH(bool, hide);
        QTemporaryDir dir;
        LockLikeSurface w(QSize(100, 80));
        BackgroundOptions options;
        options.clearBeforePicture = clear;
        options.hidePictureForColors = hide;
        // Start and end are both green, so a solid paint leaves a back colour of 0,255,0 whichever
        // three it reads.
        const Gradient green{0, 255, 0, 0, 255, 0};

        // A picture that does not cover the window, over a gradient drawn before.
        w.painter.paint(colorSpec(1, green), options);
        w.painter.paint(pictureSpec(writePicture(dir, QStringLiteral("p.bmp"), QSize(10, 10)), false),
                        options);
        QCOMPARE(w.surface.drawing().isNull(), clear);
        QVERIFY(!w.label->isHidden());

        // A gradient, a solid colour, and colours not known: each hides the picture or leaves it.
        for (const double type : {1.0, 2.0}) {
            // Shown again before each paint so isHidden reflects that paint alone.
            w.label->show();
            w.painter.paint(colorSpec(type, green), options);
            QCOMPARE(w.label->isHidden(), hide);
            w.label->show();
            BackgroundSpec unknown = colorSpec(type, green);
            unknown.gradient.reset();
            // Cleared first, so the check after it proves that a paint with unknown colours drew
            // nothing.
            w.surface.clearDrawing();
            w.painter.paint(unknown, options);
            QCOMPARE(w.label->isHidden(), hide);
            QVERIFY(w.surface.drawing().isNull());
        }
        // After the loop the back colour is still green; the unknown-colour paints did not replace
        // it.
        QCOMPARE(w.surface.backColor(), QColor(0, 255, 0));
        // Any other type touches nothing.
        w.label->show();
        // Type 3 with other colours: neither the label nor the back colour may change.
        w.painter.paint(colorSpec(3, Gradient{9, 9, 9, 9, 9, 9}), options);
        QVERIFY(!w.label->isHidden());
        QCOMPARE(w.surface.backColor(), QColor(0, 255, 0));
    }

    // The preview turns its page values into what it paints; where it differs from the lock screen, the
    // difference is in those values. Before each row the window holds a grey drawing and a visible picture.
    void previewPaintsFromThePage_data() {
        QTest::addColumn<QString>("occasion"); // "apply", "resize", or "load" with the stored type
        QTest::addColumn<int>("type");
        QTest::addColumn<QStringList>("boxes"); // start red, green, blue, end red, green, blue
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QColor>("back");
        QTest::addColumn<QColor>("topRow"); // invalid: nothing drawn
        // Start boxes 10,200,30 with end boxes that are not numbers. Rows that read only the start
        // boxes still paint.
        const QStringList colour = texts("10 200 30 x x x");
        // The start green box is not a number, though every end box is.
        const QStringList notWhole = texts("10 x 30 1 2 3");
        // A default QColor is invalid; in the topRow column it means no drawing is expected at
        // all.
        const QColor black(Qt::black), grey(50, 50, 50), drawn(10, 200, 30), none;
        // A box that is not a number: the picture is hidden but the grey drawing stays, so nothing
        // was drawn.
        QTest::newRow("apply gradient, a box not a number")
            << QStringLiteral("apply") << 1 << notWhole << true << black << grey;
        QTest::newRow("apply solid: drawn from the start boxes")
            << QStringLiteral("apply") << 2 << colour << true << black << drawn;
        // Type -1, no background option chosen, paints the start colour just as solid does.
        QTest::newRow("apply with no option: the start colour")
            << QStringLiteral("apply") << -1 << colour << true << black << drawn;
        QTest::newRow("apply solid, a box not a number")
            << QStringLiteral("apply") << 2 << notWhole << true << black << grey;
        // The picture type clears the drawing and leaves the picture label shown.
        QTest::newRow("apply picture clears the drawing")
            << QStringLiteral("apply") << 0 << colour << false << black << none;
        // On a resize, a solid background becomes the back colour and the drawing is cleared,
        // where Apply draws it.
        QTest::newRow("resize solid: the back colour")
            << QStringLiteral("resize") << 2 << colour << true << drawn << none;
        QTest::newRow("resize with no option: nothing")
            << QStringLiteral("resize") << -1 << colour << false << black << grey;
        QTest::newRow("resize solid, a box not a number")
            << QStringLiteral("resize") << 2 << notWhole << true << black << grey;
        // On load, the stored type string given to paintWhileLoading decides, not page.type. A
        // value that is not a known type draws nothing and leaves the picture shown.
        QTest::newRow("load \"x\": nothing")
            << QStringLiteral("load x") << 1 << colour << false << black << grey;
        QTest::newRow("load \"3\": nothing")
            << QStringLiteral("load 3") << 1 << colour << false << black << grey;
        // Stored "1" draws from the boxes even though page.type is 0. Start and end are equal, so
        // the top row is 10,200,30, and the picture stays shown.
        QTest::newRow("load \"1\": the picture stays")
            << QStringLiteral("load 1") << 0 << texts("10 200 30 10 200 30") << false << black << drawn;
        // Stored "2" sets the back colour and clears the drawing.
        QTest::newRow("load \"2\": the back colour")
            << QStringLiteral("load 2") << 0 << colour << false << drawn << none;
        QTest::newRow("load \"0\": the drawing stays")
            << QStringLiteral("load 0") << 1 << colour << false << black << grey;
    }

    void previewPaintsFromThePage() {
        QFETCH(QString, occasion);
        QFETCH(int, type);
        QFETCH(QStringList, boxes);
        QFETCH(bool, hidden);
        QFETCH(QColor, back);
        QFETCH(QColor, topRow);
        SettingsPreview preview(nullptr);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        // A grey gradient gives every row the same starting drawing; the picture label is then
        // shown by hand.
        preview.paint(colorSpec(1, Gradient{50, 50, 50, 50, 50, 50}));
        preview.backgroundPicture()->show();

        // Boxes 0 to 2 fill the start colour and boxes 3 to 5 the end colour.
        PreviewBackground page;
        page.type = type;
        for (int i = 0; i < 3; ++i) {
            page.start[i] = boxes[i];
            page.end[i] = boxes[i + 3];
        }
        if (occasion == QLatin1String("apply")) {
            preview.paintApplied(page);
        } else if (occasion == QLatin1String("resize")) {
            // The resize path asks the preview's chosenBackground callback for the page. The
            // lambda captures page by reference, which lives until the test returns.
            preview.chosenBackground = [&] { return page; };
            preview.resize(preview.width() + 10, preview.height());
            // The resize may arrive later, so QTRY waits for it. The expected width assumes the
            // preview opened 4008 twips wide.
            QTRY_COMPARE(preview.width(), twipsToPixels(4008) + 10);
        } else {
            // mid(5) drops "load " and passes the stored type alone: "x", "3", "1", "2" or "0".
            preview.paintWhileLoading(occasion.mid(5), page);
        }
        QCOMPARE(preview.backgroundPicture()->isHidden(), hidden);
        QCOMPARE(preview.backColor(), back);
        QCOMPARE(preview.drawing().isNull(), !topRow.isValid());
        // Column 1 of the top row lies inside the drawing; its colour tells the grey left behind
        // from a new paint.
        if (topRow.isValid())
            QCOMPARE(preview.drawing().pixelColor(1, 0), topRow);
    }

    // A background without a picture path places the picture read last; with one, the file is read again.
    void picturePathReadOnlyWhenNamed() {
        QTemporaryDir dir;
        const QString path = writePicture(dir, QStringLiteral("p.bmp"), QSize(12, 8));
        LockLikeSurface w(QSize(100, 80));
        // The file is read once and then deleted, so any later read of the same path fails.
        w.painter.loadPicture(path);
        QVERIFY(QFile::remove(path));
        BackgroundSpec values = pictureSpec(path, false);
        // No path at all, as opposed to an empty one: the painter places the picture it read last,
        // at its own 12 x 8.
        values.picturePath.reset();
        w.painter.paint(values);
        QCOMPARE(w.label->size(), QSize(12, 8));
        QVERIFY(!w.label->pixmap().isNull());
        // The path is named, so the painter reads the deleted file again. The read fails and,
        // under the default options, the label is left without a pixmap.
        w.painter.paint(pictureSpec(path, false));
        QVERIFY(w.label->pixmap().isNull());
    }
};

QObject* MakeBackgroundPainterTest() {
    return new BackgroundPainterTest;
}

#include "BackgroundPainterTest.moc"
