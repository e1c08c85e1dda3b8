/*
 * Counts the blank override cursors pushed, so each show pops one, extra shows do nothing, and
 * showAll pops the rest.
 */
#include "shell/CursorHider.h"

#include <QCursor>
#include <QGuiApplication>

namespace wh {

void CursorHider::hide() {
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    ++m_hidden;
}

void CursorHider::show() {
    if (m_hidden <= 0)
        return;
    QGuiApplication::restoreOverrideCursor();
    --m_hidden;
}

void CursorHider::showAll() {
    while (m_hidden > 0)
        show();
}

} // namespace wh
