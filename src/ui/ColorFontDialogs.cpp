#include "ui/ColorFontDialogs.h"

#include "config/SettingsStore.h"
#include "ui/Colors.h"

#include <QColorDialog>
#include <QFontDialog>
#include <QQueue>

#include <algorithm>
#include <cstdio>

namespace wh {

namespace {
QQueue<qint32>& colorAnswers() {
    static QQueue<qint32> q;
    return q;
}
QQueue<FontChoice>& fontAnswers() {
    static QQueue<FontChoice> q;
    return q;
}
bool& testMode() {
    static bool on = false;
    return on;
}

FontChoice cancelMarker() {
    FontChoice c;
    c.FontName = QStringLiteral("Error");
    return c;
}

QString flag(bool b) {
    return b ? QStringLiteral("1") : QStringLiteral("0");
}
} // namespace

qint32 showColor(QWidget* owner, qint32 initialColor) {
    colorFontCalls().append(QStringLiteral("color|") + QString::number(initialColor));
    if (!colorAnswers().isEmpty())
        return colorAnswers().dequeue();
    if (testMode()) {
        std::fprintf(stderr, "ShowColor: no queued answer\n");
        return -1;
    }
    // The custom colours start black at every call; what the administrator defines there is not kept.
    for (int i = 0; i < QColorDialog::customCount(); ++i)
        QColorDialog::setCustomColor(i, QColor(Qt::black));
    const QColor chosen = QColorDialog::getColor(colorFromStored(initialColor), owner);
    if (!chosen.isValid())
        return -1;
    return storedFromColor(chosen);
}

FontChoice showFont(QWidget* owner, const QString& fontName, qint16 size, bool bold, bool italic,
                    bool underline, bool strikeThru) {
    colorFontCalls().append(QStringList{QStringLiteral("font"), fontName, QString::number(size), flag(bold),
                                        flag(italic), flag(underline), flag(strikeThru)}
                                .join(QLatin1Char('|')));
    if (!fontAnswers().isEmpty())
        return fontAnswers().dequeue();
    if (testMode()) {
        std::fprintf(stderr, "ShowFont: no queued answer\n");
        return cancelMarker();
    }
    QFont initial(fontName);
    initial.setPointSize(std::clamp<int>(size, 1, 255));
    initial.setBold(bold);
    initial.setItalic(italic);
    initial.setUnderline(underline);
    initial.setStrikeOut(strikeThru);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, initial, owner);
    if (!ok)
        return cancelMarker();
    FontChoice c;
    c.FontName = f.family();
    double points = f.pointSizeF();
    if (points <= 0 && f.pixelSize() > 0) // a font given in pixels: 72 points per inch at the screen's 96 DPI
        points = f.pixelSize() * 72.0 / 96.0;
    // The dialog answers in whole points between 1 and 255.
    c.Size = static_cast<qint16>(std::clamp<qint64>(roundHalfEven(points), 1, 255));
    c.Bold = f.weight() >= QFont::Bold;
    c.Italic = f.italic();
    c.Underline = f.underline();
    c.StrikeThru = f.strikeOut();
    return c;
}

void setNextColor(qint32 color) {
    colorAnswers().enqueue(color);
}
void setNextFont(const FontChoice& choice) {
    fontAnswers().enqueue(choice);
}

QStringList& colorFontCalls() {
    static QStringList calls;
    return calls;
}

void resetColorFontSeam() {
    colorAnswers().clear();
    fontAnswers().clear();
    colorFontCalls().clear();
}

void setColorFontTestMode(bool on) {
    testMode() = on;
}

} // namespace wh
