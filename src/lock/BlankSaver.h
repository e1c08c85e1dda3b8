#pragma once
// BlankSaver: the built-in "Blank Screen" saver. A black window over the whole screen with the pointer
// hidden; the sixth mouse move or a key that types a character ends it. Out of the window manager's hands,
// so that no action of the window manager hides or minimises it.

#include <QDialog>

namespace wh {

class BlankSaver final : public QDialog {
    Q_OBJECT
  public:
    explicit BlankSaver(QWidget* owner = nullptr);
    ~BlankSaver() override;

    // Shows the saver over the whole screen, modal for the whole program, and returns at once; finished()
    // follows when it has closed.
    void start();

    qint16 MouseMoveCount = 0;

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void closeSaver();
    void hideCursor();
    void showCursor();

    bool m_cursorHidden = false;
    bool m_closing = false;
};

} // namespace wh
