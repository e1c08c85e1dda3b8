#pragma once
// LoginPanel: the user log-in panel of the lock screen ("Log In", user name, password, "Log In" and "Shut
// Down"). It checks the name and password itself and says when a user has logged in.

#include "config/LoginAttempts.h"

#include <QWidget>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace wh {

struct Services;
class LockSession;

class LoginPanel final : public QWidget {
    Q_OBJECT
  public:
    // Over the lock (a session given) its message is shown on top of the lock.
    LoginPanel(const Services& ctx, LockSession* session, QWidget* parent);

    // Shows the panel on top of its siblings, its user name box ready for typing.
    void showPanel();
    // The "Log In" button: checks the name and password against users.lst (read afresh) and the root
    // account. A match is logged and hides the panel; a miss is logged and told. After repeated failures
    // (LoginAttempts) the panel takes no attempt until the wait is over: the Log In button counts the
    // seconds down, disabled, and the boxes take no typing.
    void logIn();

    QLabel* logInLabel() const { return m_logInLabel; }
    QLabel* userNameLabel() const { return m_userNameLabel; }
    QLineEdit* userNameBox() const { return m_userNameBox; }
    QLabel* passwordLabel() const { return m_passwordLabel; }
    QLineEdit* passwordBox() const { return m_passwordBox; }
    QPushButton* logInButton() const { return m_logInButton; }
    QPushButton* shutDownButton() const { return m_shutDownButton; }
    // The boxes and buttons, whose keys and mouse moves the lock screen watches.
    QList<QWidget*> inputs() const;

  signals:
    void loggedIn(const QString& name);
    void shutDownRequested();

  private:
    // The pictures come from the icon theme, whose search is slow: they are looked up when the panel is
    // first shown, not while the lock screen is being put up.
    void loadIcons();
    // Starts the countdown when a wait is due; true while it runs.
    bool startCountdown();
    void updateCountdown();

    const Services& m_services;
    LockSession* m_session;
    bool m_iconsLoaded = false;
    QTimer* m_countdown = nullptr;
    LoginDelay m_delay;

    QLabel* m_logInLabel = nullptr;
    QLabel* m_userNameLabel = nullptr;
    QLineEdit* m_userNameBox = nullptr;
    QLabel* m_passwordLabel = nullptr;
    QLineEdit* m_passwordBox = nullptr;
    QPushButton* m_logInButton = nullptr;
    QPushButton* m_shutDownButton = nullptr;
};

} // namespace wh
