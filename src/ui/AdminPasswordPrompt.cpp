#include "ui/AdminPasswordPrompt.h"

#include "config/Clock.h"
#include "config/LoginAttempts.h"
#include "config/Services.h"
#include "lock/LockSession.h"
#include "log/EventLog.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

namespace wh {

QString loginWaitText(int seconds) {
    return QStringLiteral("Too many failures: wait %1 s.").arg(seconds);
}

namespace {
// How often a countdown looks at the clock: often enough that the seconds shown never lag by one.
constexpr int kCountdownTickMs = 200;
// Room below the buttons for what an answer would allow.
constexpr int kReviewHeight = 180;
constexpr int kReviewMargin = 8;

// What the password would allow, shown below the buttons as plain text that scrolls when long.
void addReview(PromptDialog& dialog, const QString& review) {
    const int top = dialog.height();
    dialog.setFixedSize(dialog.width(), top + kReviewHeight + kReviewMargin);
    auto* box = new QPlainTextEdit(&dialog);
    box->setObjectName(QStringLiteral("txtReview"));
    box->setAccessibleName(QStringLiteral("What the password would allow"));
    box->setReadOnly(true);
    box->setPlainText(review);
    box->setLineWrapMode(QPlainTextEdit::NoWrap);
    box->setContextMenuPolicy(Qt::NoContextMenu);
    box->setFocusPolicy(Qt::ClickFocus);
    box->setGeometry(kReviewMargin, top, dialog.width() - 2 * kReviewMargin, kReviewHeight);
}

// Holds the prompt's input while the wait after repeated failures runs: the text shows the seconds left,
// OK is disabled and the box takes no typing; when the wait is over the prompt is as it was set up.
class PromptCountdown {
  public:
    PromptCountdown(const Services& ctx, PromptDialog& dialog)
        : m_clock(*ctx.clock), m_delay(LoginAttempts(ctx).delay()), m_dialog(dialog),
          m_text(dialog.textLabel()->text()) {
        QObject::connect(&m_timer, &QTimer::timeout, &dialog, [this] { update(); });
        if (update())
            m_timer.start(kCountdownTickMs);
    }

    // Whether the wait is still on: an answer given then is no attempt.
    bool waiting() const { return m_waiting; }

  private:
    bool update() {
        const int left = m_delay.secondsLeft(m_clock);
        m_waiting = left > 0;
        m_dialog.textLabel()->setText(m_waiting ? loginWaitText(left) : m_text);
        m_dialog.textLabel()->adjustSize();
        m_dialog.okButton()->setEnabled(!m_waiting);
        m_dialog.inputBox()->setReadOnly(m_waiting);
        if (!m_waiting) {
            m_timer.stop();
            m_dialog.inputBox()->setFocus();
        }
        return m_waiting;
    }

    const Clock& m_clock;
    const LoginDelay m_delay;
    PromptDialog& m_dialog;
    const QString m_text;
    QTimer m_timer;
    bool m_waiting = false;
};
} // namespace

std::optional<AdminPasswordCheck> askAdminPassword(const Services& ctx, QWidget* owner,
                                                   CancelledPrompt cancelled, LockSession* session,
                                                   const QString& review) {
    const QPointer<QWidget> guard(owner);
    PromptAnswer answer;
    bool closedWhileWaiting = false;
    {
        PromptDialog dialog(owner);
        configurePromptDialog(dialog, DialogUse::AdminPassword);
        if (!review.isEmpty())
            addReview(dialog, review);
        const PromptCountdown countdown(ctx, dialog);
        const WindowOnTop onTop(session, &dialog);
        dialog.exec();
        answer = dialog.answer();
        closedWhileWaiting = countdown.waiting();
    }
    // Closed before the wait was over: nothing was tried (not even "False" after Cancel).
    if ((owner && !guard) || closedWhileWaiting)
        return std::nullopt;
    AdminPasswordCheck check;
    if (answer.accepted())
        check = checkAdminPassword(ctx, *answer.text);
    else if (answer.cancelled && cancelled == CancelledPrompt::CheckedAsFalse)
        check = checkAdminPassword(ctx, QStringLiteral("False"));
    LoginAttempts attempts(ctx);
    if (check.accepted()) {
        attempts.recordSuccess();
        return check;
    }
    // Counted before the failure is told: a restart of the shell while the message is up keeps the count.
    attempts.recordFailure();
    eventLog(ctx).record(EventCode::AdminLoginFailed, answer.logged());
    MessageBox::show(owner, QStringLiteral("Invalid password."), QStringLiteral("Invalid Password"),
                     MessageBox::Icon::Critical, MessageBox::Buttons::Ok, session);
    return std::nullopt;
}

} // namespace wh
