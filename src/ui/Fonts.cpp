/*
 * Builds the QFont values the program uses: a fixed list of sans-serif faces for the dialog font,
 * fonts made from a face name and style flags, and the title font read from Settings and laid over
 * a base font. buttonFontOf passes a spec's fields straight to makeFont. storedTitleFont changes
 * only the attributes the settings hold a value for.
 */
#include "ui/Fonts.h"

#include "config/Services.h"

#include <QStringList>

namespace wh {

QFont sansSerifFont(double points) {
    QFont f(QStringLiteral("MS Sans Serif"));
    // The faces are tried in this order, so the first one installed here is used; the style hint
    // covers a computer that has none of them.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"),
                   QStringLiteral("Arial"), QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"),
                   QStringLiteral("Helvetica"), QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

QString familyWithoutFoundry(const QString& family) {
    const QString name = family.trimmed();
    if (!name.endsWith(QLatin1Char(']')))
        return family;
    const qsizetype open = name.lastIndexOf(QLatin1Char('['));
    // A name that is only a bracket part, such as "[UKWN]", gives 0 here and is returned
    // unchanged; "C059 [UKWN]" gives 5 and returns "C059".
    if (open <= 0)
        return family;
    return name.left(open).trimmed();
}

QFont makeFont(const QString& name, double points, bool bold, bool italic, bool underline, bool strikeThru) {
    QFont f(name);
    if (points > 0)
        f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    f.setUnderline(underline);
    f.setStrikeOut(strikeThru);
    return f;
}

QFont buttonFontOf(const ButtonFontSpec& font) {
    return makeFont(font.Name, font.Size, font.Bold, font.Italic, font.Underline, font.StrikeThru);
}

QFont storedTitleFont(const Settings& settings, QFont font) {
    const TitleFontSettings title = settings.titleFont();
    if (title.bold)
        font.setBold(*title.bold);
    if (title.italic)
        font.setItalic(*title.italic);
    // The family is set even when every optional field is absent.
    font.setFamily(title.name);
    if (title.size)
        font.setPointSizeF(*title.size);
    if (title.strikeThru)
        font.setStrikeOut(*title.strikeThru);
    if (title.underline)
        font.setUnderline(*title.underline);
    return font;
}

} // namespace wh
