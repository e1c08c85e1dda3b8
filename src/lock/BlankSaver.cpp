#include "lock/BlankSaver.h"

#include "lock/LockSession.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace wh {

BlankSaver::BlankSaver(QWidget* owner)
    : QDialog(owner, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint) {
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
    ShowCursor();
}

int BlankSaver::exec() {
    MouseMoveCount = 0;
    m_closing = false;
    HideCursor();
    setGeometry(LockScreenGeometry());
    return QDialog::exec();
}

void BlankSaver::HideCursor() {
    if (m_cursorHidden)
        return;
    QGuiApplication::setOverrideCursor(Qt::BlankCursor);
    m_cursorHidden = true;
}

void BlankSaver::ShowCursor() {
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
        CloseSaver();
}

void BlankSaver::keyPressEvent(QKeyEvent* event) {
    event->accept();
    // Only keys that type a character: Shift, the arrows and the function keys type none.
    if (!event->text().isEmpty())
        CloseSaver();
}

void BlankSaver::closeEvent(QCloseEvent* event) {
    // Only the saver's own ending closes it (no close key combination).
    if (!m_closing)
        event->ignore();
}

void BlankSaver::CloseSaver() {
    if (m_closing)
        return;
    m_closing = true;
    ShowCursor();
    done(QDialog::Accepted);
}

} // namespace wh
