/*
 * Builds a sans serif dialog font at the given point size, with an ordered list of fallback
 * families.
 */
#include "shell/Fonts.h"

#include <QStringList>

namespace wh {

QFont SansSerifFont(double points)
{
    QFont f(QStringLiteral("MS Sans Serif"));
    // Qt tries these families in order; the style hint covers a machine that has none of them.
    f.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Arial"),
                   QStringLiteral("Liberation Sans"), QStringLiteral("Nimbus Sans"), QStringLiteral("Helvetica"),
                   QStringLiteral("DejaVu Sans")});
    f.setStyleHint(QFont::SansSerif);
    f.setPointSizeF(points);
    return f;
}

} // namespace wh
