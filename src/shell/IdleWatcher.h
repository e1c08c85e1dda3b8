#pragma once
// IdleWatcher: the lock screen's one-second timer. It counts the seconds without activity (stopping at
// 32767), says when the screen saver is due and when the clock has a new minute to show.

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>

class QEvent;
class QTimer;
class QWidget;

namespace wh {

class Clock;
class Settings;

// Input a person made (a key press, a mouse move, a click, a wheel turn), as opposed to events the program
// sends itself. The one definition of activity for the lock screen's idle count and admin mode's time-out.
bool isPersonInput(const QEvent& event);

class IdleWatcher final : public QObject {
    Q_OBJECT
  public:
    // The clock may be null (the system time is read then).
    IdleWatcher(const Settings& settings, const Clock* clock, QObject* parent = nullptr);

    QTimer* timer() const { return m_timer; }
    void start();
    void stop();
    bool isActive() const;
    // Stops the timer for good: a tick in progress ends where it is.
    void finish();

    qint16 idleSeconds() const { return m_idleSeconds; }
    void setIdleSeconds(qint16 seconds) { m_idleSeconds = seconds; }
    // Activity: the count starts again from 0.
    void reset() { m_idleSeconds = 0; }

    // Key presses, mouse moves, clicks and wheel turns a person makes in every other window of the
    // application (Floppy Explorer, a prompt, a message) count as activity too while the timer runs;
    // `home`'s own input is left to its own rules.
    void watchInputOutside(const QWidget* home);

    QDateTime now() const;
    // The minute the clock shows from now on.
    void setShownMinute(const QDateTime& time);

    // One tick: counts the idle second, asks for the screen saver at the delay ("ScreenSaverDelay"), and
    // for the clock at each full minute.
    void tick();

  signals:
    // The idle count reached the delay and "ScreenSaverPath" names a saver.
    void saverDue(const QString& saver);
    void minuteChanged();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    const Settings& m_settings;
    const Clock* m_clock;
    QTimer* m_timer;
    qint16 m_idleSeconds = 0;
    QDateTime m_shownMinute;
    bool m_finished = false;
    QPointer<const QWidget> m_home; // set while input elsewhere is watched
};

} // namespace wh
