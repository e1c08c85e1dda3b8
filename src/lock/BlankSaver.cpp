#include "lock/BlankSaver.h"

#include "lock/LockSession.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace wh {

BlankSaver::BlankSaver(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                         Qt::X11BypassWindowManagerHint) {
    setObjectName(QStringLiteral("frmBlankSS"));
    setWindowTitle(QStringLiteral("Wardenhouse - Blank Screen Screensaver"));
    setAttribute(Qt::WA_NoSystemBackground, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::black);
    setPalette(pal);
    setAutoFillBackground(true);
    setMouseTracking(true);
    setModal(true);
}

BlankSaver::~BlankSaver() {
    showCursor();
}

void BlankSaver::start() {
    MouseMoveCount = 0;
    m_closing = false;
    hideCursor();
    setGeometry(lockScreenGeometry());
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
}

void BlankSaver::hideCursor() {
    if (m_cursorHidden)
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    m_cursorHidden = true;
}

void BlankSaver::showCursor() {
    if (!m_cursorHidden)
        return;
    QGuiApplication::restoreOverrideCursor();
    m_cursorHidden = false;
}

void BlankSaver::mouseMoveEvent(QMouseEvent* event) {
    event->accept();
    // The first five moves are ignored: a nudge of the table does not end the saver.
    if (MouseMoveCount < 6)
        ++MouseMoveCount;
    if (MouseMoveCount == 6)
        closeSaver();
}

void BlankSaver::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Only keys that type a character: Shift, the arrows and the function keys type none.
    if (!event->text().isEmpty())
        closeSaver();
}

void BlankSaver::closeEvent(QCloseEvent* event) {
    // Only the saver's own ending closes it (no close key combination).
    if (!m_closing)
        event->ignore();
}

void BlankSaver::closeSaver() {
    if (m_closing)
        return;
    m_closing = true;
    showCursor();
    done(QDialog::Accepted);
}

} // namespace wh
