/*
 * Makes labels and tooltips show text as it stands. Labels get the plain-text format, no text
 * interaction and no link opening. A tooltip text that Qt would read as markup is turned into
 * escaped rich text.
 */
#include "ui/PlainText.h"

#include <QLabel>
#include <QTextDocument>

namespace wh {

QLabel* plainLabel(const QString& text, QWidget* parent) {
    auto* label = new QLabel(parent);
    // The format is set before the text, so the text is never read as markup, not even once.
    showAsPlainText(label);
    label->setText(text);
    return label;
}

QLabel* plainLabel(QWidget* parent) {
    return plainLabel(QString(), parent);
}

void showAsPlainText(QLabel* label) {
    label->setTextFormat(Qt::PlainText);
    label->setTextInteractionFlags(Qt::NoTextInteraction);
    label->setOpenExternalLinks(false);
}

void showLabelsAsPlainText(QWidget* root) {
    if (auto* label = qobject_cast<QLabel*>(root))
        showAsPlainText(label);
    // findChildren searches recursively, so labels inside nested widgets are covered too.
    for (QLabel* label : root->findChildren<QLabel*>())
        showAsPlainText(label);
}

QString plainToolTip(const QString& text) {
    if (!Qt::mightBeRichText(text))
        return text;
    // The converted text is rich text with its markup characters escaped, so the tooltip shows
    // them literally.
    return Qt::convertFromPlainText(text, Qt::WhiteSpaceNormal);
}

} // namespace wh
