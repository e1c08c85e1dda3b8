#pragma once
// Names full of markup, as a visitor or a crafted floppy brings them, and the check that a window shows
// them as they stand: every label plain text, no link that opens, no picture or rule that sizes it.

#include <QLabel>
#include <QString>
#include <QTest>
#include <QTextDocument>
#include <QWidget>

namespace wh::test {

// A link, a picture that would make a window huge, and styles that would cut a line. No "/" in them, so
// each is also a valid file name.
inline QString markupLink() {
    return QStringLiteral("<a href=http:&#47;&#47;example.invalid>UNLOCK");
}
inline QString markupPicture() {
    return QStringLiteral("<img src=x width=900 height=700>big");
}
inline QString markupStyles() {
    return QStringLiteral("<hr><b>bold<i>slanted");
}

// Every label inside root shows plain text and opens no link; each is no taller than a few lines of its
// font where it shows markup (a picture 700 pixels high read as markup would make it taller).
inline void verifyLabelsPlain(QWidget* root) {
    const QList<QLabel*> labels = root->findChildren<QLabel*>();
    for (QLabel* l : labels) {
        const QString what =
            root->objectName() + QLatin1Char('/') + l->objectName() + QLatin1String(": ") + l->text();
        QVERIFY2(l->textFormat() == Qt::PlainText, qPrintable(what));
        QVERIFY2(!l->openExternalLinks(), qPrintable(what));
        QVERIFY2(!(l->textInteractionFlags() & (Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard)),
                 qPrintable(what));
        const int lines = int(l->text().count(QLatin1Char('\n'))) + 1;
        if (l->text().contains(QLatin1Char('<')))
            QVERIFY2(l->sizeHint().height() <= l->fontMetrics().lineSpacing() * (lines + 4),
                     qPrintable(what));
    }
}

// What a tooltip shows, as text: markup is read as a tooltip reads it.
inline QString shownToolTip(const QString& tip) {
    QTextDocument doc;
    if (Qt::mightBeRichText(tip))
        doc.setHtml(tip);
    else
        doc.setPlainText(tip);
    return doc.toPlainText();
}

} // namespace wh::test
