#pragma once
// AdminTimeout: how long admin mode may go without input before it locks itself ("AdminTimeout" minutes of
// wardenhouse.conf; 0 never). While it runs, every key press, mouse move, click or wheel turn in any of the
// program's windows starts the count again; `expired` says the time is up.

#include <QObject>

#include <chrono>

class QTimer;

namespace wh {

class AdminTimeout final : public QObject {
    Q_OBJECT
  public:
    // No time-out at all when minutes is 0 or less: start() does nothing then.
    explicit AdminTimeout(int minutes, QObject* parent = nullptr);

    bool isEnabled() const { return m_enabled; }
    // Admin mode begins or goes on: the count starts from now.
    void start();
    void stop();
    bool isActive() const;
    // Tests count in milliseconds instead of minutes.
    void setInterval(std::chrono::milliseconds interval);

  signals:
    void expired();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    QTimer* m_timer;
    bool m_enabled;
};

} // namespace wh
