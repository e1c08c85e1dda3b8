#pragma once
// BlankSaver: the built-in "Blank Screen" saver. A black window over the whole screen with the pointer
// hidden; the sixth mouse move or a key that types a character ends it.

#include <QDialog>

namespace wh {

class BlankSaver final : public QDialog {
    Q_OBJECT
  public:
    explicit BlankSaver(QWidget* owner = nullptr);
    ~BlankSaver() override;

    // Shows the saver modally over its owner; returns when it has closed.
    int exec() override;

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
