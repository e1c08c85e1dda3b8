/*
 * Builds the lock screen's log-in panel and checks the names and passwords typed into it. The
 * constructor lays the labels, boxes and buttons out in twips and leaves the panel hidden.
 * showPanel loads the icons, shows the panel and starts the countdown. logIn checks the typed
 * pair, records the attempt with LoginAttempts and writes it to the event log. LoginAttempts also
 * sets the wait that startCountdown and updateCountdown enforce: while it lasts, the Log In button
 * shows the seconds left and the boxes take no typing.
 */
#include "shell/LoginPanel.h"

#include "config/Clock.h"
#include "config/Services.h"
#include "config/UserList.h"
#include "log/EventLog.h"
#include "ui/CaptionFit.h"
#include "ui/EnterKey.h"
#include "ui/MessageBox.h"
#include "ui/PictureButton.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTimer>

namespace wh {

namespace {
// What a log-in box takes: a typed name goes into usage.log, so it may not be of any length.
constexpr int kMaxLogInText = 255;
// How often the countdown looks at the clock.
constexpr int kCountdownTickMs = 200;
// Shared by the constructor and updateCountdown, which puts this caption back once a wait is over.
const QString kLogInCaption = QStringLiteral("&Log In");

// Prefers the icon theme's picture; a theme without that name falls back to the style's standard
// pixmap.
QIcon themeIcon(const char* name, QStyle::StandardPixmap fallback, const QStyle* style) {
    QIcon icon = QIcon::fromTheme(QLatin1String(name));
    return icon.isNull() ? style->standardIcon(fallback) : icon;
}

// A typed password as the log keeps it: the fact that something was typed, never the text.
QString maskedSecret(const QString& typed) {
    // An empty password stays empty, so the log still shows that nothing was typed; anything else
    // becomes the same eight asterisks, so its length is not kept either.
    return typed.isEmpty() ? QString() : QStringLiteral("********");
}
} // namespace

LoginPanel::LoginPanel(const Services& ctx, LockSession* session, QWidget* parent)
    : QWidget(parent), m_services(ctx), m_session(session) {
    setObjectName(QStringLiteral("pctLogIn"));
    // The size matches the children: the boxes end at 960 + 1452 = 2412 twips across, and the
    // buttons at 1320 + 852 = 2172 twips down.
    resize(twipsToPixels(2412), twipsToPixels(2172));
    setAutoFillBackground(true);
    // Stays hidden until showPanel; logIn ignores clicks while it is hidden.
    hide();

    m_logInLabel = plainLabel(QStringLiteral("Log In"), this);
    m_logInLabel->setObjectName(QStringLiteral("lblLogIn"));
    QFont big(QStringLiteral("MS Sans Serif"));
    big.setPointSizeF(24);
    big.setBold(false);
    m_logInLabel->setFont(big);
    m_logInLabel->move(0, 0);
    m_logInLabel->adjustSize();

    m_userNameLabel = plainLabel(QStringLiteral("&Username:"), this);
    m_userNameLabel->setObjectName(QStringLiteral("lblUsername"));
    m_userNameLabel->move(0, twipsToPixels(600));
    m_userNameLabel->adjustSize();
    m_userNameBox = new QLineEdit(this);
    m_userNameBox->setObjectName(QStringLiteral("txtUsername"));
    m_userNameBox->setToolTip(QStringLiteral("Enter user name"));
    m_userNameBox->setGeometry(twipsRect(960, 600, 1452, 288));
    m_userNameBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_userNameBox->setMaxLength(kMaxLogInText);
    m_userNameLabel->setBuddy(m_userNameBox);

    m_passwordLabel = plainLabel(QStringLiteral("&Password:"), this);
    m_passwordLabel->setObjectName(QStringLiteral("lblPassword"));
    m_passwordLabel->move(0, twipsToPixels(960));
    m_passwordLabel->adjustSize();
    m_passwordBox = new QLineEdit(this);
    m_passwordBox->setObjectName(QStringLiteral("txtPassword"));
    m_passwordBox->setToolTip(QStringLiteral("Enter user password"));
    m_passwordBox->setGeometry(twipsRect(960, 924, 1452, 288));
    m_passwordBox->setEchoMode(QLineEdit::Password);
    m_passwordBox->setMaxLength(kMaxLogInText);
    // Sets the password echo character by its Unicode value, here 42 for '*'.
    m_passwordBox->setStyleSheet(
        QStringLiteral("lineedit-password-character: %1").arg(QChar(u'*').unicode()));
    m_passwordBox->setContextMenuPolicy(Qt::NoContextMenu);
    m_passwordLabel->setBuddy(m_passwordBox);

    m_logInButton = new PictureButton(kLogInCaption, QIcon(), this);
    m_logInButton->setObjectName(QStringLiteral("cmdLogIn"));
    m_logInButton->setToolTip(QStringLiteral("Log in with this user name and password"));
    m_logInButton->setGeometry(twipsRect(0, 1320, 1092, 852));
    m_logInButton->setDefault(true);
    m_shutDownButton = new PictureButton(QStringLiteral("&Shut Down"), QIcon(), this);
    m_shutDownButton->setObjectName(QStringLiteral("cmdShutDown"));
    m_shutDownButton->setToolTip(QStringLiteral("Shut down the computer"));
    m_shutDownButton->setGeometry(twipsRect(1320, 1320, 1092, 852));

    // Enter on a focused button presses it; Enter in either box presses the default button.
    enterPressesWhenFocused(m_logInButton);
    enterPressesWhenFocused(m_shutDownButton);
    // Enter in a box goes through the button's click, so it passes the same hidden and wait checks
    // in logIn as a mouse click.
    connect(m_userNameBox, &QLineEdit::returnPressed, m_logInButton, &QPushButton::click);
    connect(m_passwordBox, &QLineEdit::returnPressed, m_logInButton, &QPushButton::click);
    connect(m_logInButton, &QPushButton::clicked, this, &LoginPanel::logIn);
    connect(m_shutDownButton, &QPushButton::clicked, this, &LoginPanel::shutDownRequested);
    // Run after both buttons exist, so their captions are fitted too.
    fitCaptions(this);

    // Not started here: updateCountdown starts it only when a wait is due.
    m_countdown = new QTimer(this);
    m_countdown->setInterval(kCountdownTickMs);
    connect(m_countdown, &QTimer::timeout, this, &LoginPanel::updateCountdown);
}

bool LoginPanel::startCountdown() {
    // The delay is read afresh on every call, so a failure recorded just before is taken into
    // account. The return value is the timer's state after the update, so it is true only while
    // seconds remain.
    m_delay = LoginAttempts(m_services).delay();
    updateCountdown();
    return m_countdown->isActive();
}

void LoginPanel::updateCountdown() {
    // For example, with 3 seconds left the button reads "Wait 3 s" and is disabled, and both boxes
    // become read-only. At 0 the caption goes back to "&Log In" and the timer stops. The 200 ms
    // ticks keep the shown count less than a fifth of a second behind the clock.
    const int left = m_delay.secondsLeft(*m_services.clock);
    const bool waiting = left > 0;
    m_logInButton->setText(waiting ? QStringLiteral("Wait %1 s").arg(left) : kLogInCaption);
    m_logInButton->setEnabled(!waiting);
    m_userNameBox->setReadOnly(waiting);
    m_passwordBox->setReadOnly(waiting);
    // Started only when idle, so each tick does not restart the interval.
    if (waiting && !m_countdown->isActive())
        m_countdown->start();
    else if (!waiting)
        m_countdown->stop();
}

QList<QWidget*> LoginPanel::inputs() const {
    return {m_userNameBox, m_passwordBox, m_logInButton, m_shutDownButton};
}

void LoginPanel::loadIcons() {
    if (m_iconsLoaded)
        return;
    m_iconsLoaded = true;
    m_logInButton->setIcon(themeIcon("system-log-out", QStyle::SP_DialogOkButton, style()));
    m_shutDownButton->setIcon(themeIcon("system-shutdown", QStyle::SP_BrowserStop, style()));
}

void LoginPanel::showPanel() {
    loadIcons();
    show();
    raise();
    m_userNameBox->setFocus();
    startCountdown();
}

void LoginPanel::logIn() {
    // A hidden panel, or one still in a wait, takes no attempt. startCountdown also refreshes the
    // button and the boxes in that case.
    if (isHidden() || startCountdown())
        return;
    const QString name = m_userNameBox->text();
    const QString password = m_passwordBox->text();
    // users.lst is read afresh at every attempt; the root account works whatever it holds.
    const bool match = userMatches(m_services, name, password) ||
                       (m_services.conf.isRootUser(name) && m_services.conf.isRootPassword(password));
    LoginAttempts attempts(m_services);
    if (!match) {
        // Counted before the failure is told: a restart of the shell while the message is up keeps it.
        attempts.recordFailure();
        eventLog(m_services)
            .record(EventCode::UserLoginFailed, name + QStringLiteral(", ") + maskedSecret(password));
        MessageBox::show(window(), QStringLiteral("Invalid username and/or password!"),
                         QStringLiteral("Error"), MessageBox::Icon::Critical, MessageBox::Buttons::Ok,
                         m_session);
        // A failure may have brought a new wait; this starts it right after the message is closed.
        startCountdown();
        return;
    }
    attempts.recordSuccess();
    eventLog(m_services).record(EventCode::UserLogin, name);
    // Hidden before the signal, so receivers see the panel already gone.
    hide();
    emit loggedIn(name);
}

} // namespace wh
