#include "shell/AdminShortcut.h"

#include <QKeyEvent>
#include <QKeySequence>
#include <QPushButton>

namespace wh {

QString adminShortcutCaption(const QString& text) {
    if (text.size() == 5)
        return QLatin1Char('&') + text.right(1);
    if (text.startsWith(QLatin1String("Alt+Space")))
        return QStringLiteral("& ");
    // "Alt+Shift+1 (!)": the shifted character in parentheses is the 14th.
    return QLatin1Char('&') + text.mid(13, 1);
}

bool isAccessKeyPress(const QPushButton& button, const QKeyEvent& event) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(button.text());
    if (mnemonic.isEmpty() || !button.isVisible() || !button.isEnabled())
        return false;
    const QString key = button.text().mid(1, 1);
    Qt::KeyboardModifiers mods = event.modifiers() & ~Qt::KeypadModifier;
    // The shifted characters ("Alt+Shift+1 (!)") arrive with Shift held; letters must come without it.
    if (!key.at(0).isLetter())
        mods &= ~Qt::ShiftModifier;
    return mods == Qt::AltModifier && event.key() == mnemonic[0].key();
}

} // namespace wh
