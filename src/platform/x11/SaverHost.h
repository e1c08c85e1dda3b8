#pragma once
// The full-screen window a system screen saver program draws in: black, pointer hidden, keyboard and
// pointer held, ended by a key or a mouse movement.

#include <QString>
#include <QWidget>

namespace wh {

class SaverHost final : public QWidget {
    Q_OBJECT
  public:
    SaverHost();
    ~SaverHost() override;

    // Runs the saver program in this window until a key or a mouse movement, then ends it (SIGTERM to its
    // process group, SIGKILL when it does not go). False at once when the program cannot be started.
    bool run(const QString& program, const QString& workingFolder);

  signals:
    void activity();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    // An X window of its own inside this one, for the saver program to draw in (so that the program's
    // choice of events never collides with ours).
    unsigned long createDrawingWindow();
    void destroyDrawingWindow();
    void holdInput(bool on);

    void* m_display = nullptr;
    unsigned long m_drawing = 0;
    QPoint m_startPointer;
    bool m_running = false;
};

} // namespace wh
