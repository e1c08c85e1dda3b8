#include "ui/ColorFontDialogs.h"

#include "config/SettingsStore.h"
#include "ui/Colors.h"
#include "ui/Fonts.h"

#include <QColorDialog>
#include <QFontDatabase>
#include <QFontDialog>
#include <QFontInfo>
#include <QQueue>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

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
    const QFont start = fontDialogStart(fontName, size, bold, italic, underline, strikeThru);
    bool ok = false;
    const QFont f = QFontDialog::getFont(&ok, start, owner);
    if (!ok)
        return cancelMarker();
    return fontChoiceOf(f, start, fontName);
}

QFont fontDialogStart(const QString& fontName, qint16 size, bool bold, bool italic, bool underline,
                      bool strikeThru) {
    QFont wanted(fontName);
    wanted.setPointSize(std::clamp<int>(size, 1, 255));
    wanted.setBold(bold);
    wanted.setItalic(italic);
    // The face the screen shows for this name: the name itself where it is installed, else its substitute.
    const QFontInfo shown(wanted);
    const QString family = familyWithoutFoundry(shown.family());
    QFont start(family);
    start.setPointSize(wanted.pointSize());
    start.setBold(bold);
    start.setItalic(italic);
    start.setUnderline(underline);
    start.setStrikeOut(strikeThru);
    // The dialog finds its style by name; the face's own name for these styles, so that it does not fall
    // back to the first style of its list.
    const QStringList styles = QFontDatabase::styles(family);
    QString style;
    if (styles.contains(shown.styleName())) {
        style = shown.styleName();
    } else {
        const int weight = bold ? QFont::Bold : QFont::Normal;
        int best = -1;
        for (const QString& candidate : styles) {
            const int distance = (QFontDatabase::italic(family, candidate) == italic ? 0 : 10000) +
                                 std::abs(QFontDatabase::weight(family, candidate) - weight);
            if (best < 0 || distance < best) {
                best = distance;
                style = candidate;
            }
        }
    }
    if (!style.isEmpty())
        start.setStyleName(style);
    return start;
}

FontChoice fontChoiceOf(const QFont& chosen, const QFont& start, const QString& storedName) {
    FontChoice c;
    // The dialog lists a face installed by several foundries once for each ("C059 [UKWN]"); the stored name
    // is the face's own. The face the dialog started from stands for the stored name, which may be one this
    // computer does not have: left as it was, the name stays as it was.
    c.FontName = familyWithoutFoundry(chosen.family());
    if (c.FontName.compare(familyWithoutFoundry(start.family()), Qt::CaseInsensitive) == 0)
        c.FontName = storedName;
    double points = chosen.pointSizeF();
    if (points <= 0 && chosen.pixelSize() > 0) // given in pixels: 72 points per inch at the screen's 96 DPI
        points = chosen.pixelSize() * 72.0 / 96.0;
    // The dialog answers in whole points between 1 and 255.
    c.Size = static_cast<qint16>(std::clamp<qint64>(roundHalfEven(points), 1, 255));
    c.Bold = chosen.weight() >= QFont::Bold;
    c.Italic = chosen.italic();
    c.Underline = chosen.underline();
    c.StrikeThru = chosen.strikeOut();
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
