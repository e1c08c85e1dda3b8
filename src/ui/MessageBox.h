#pragma once
// Every message box and input box of the program goes through here. Tests queue the next answers and
// read back what was asked, so no widget test ever blocks on a real dialog.

#include <QString>
#include <QStringList>

#include <optional>

class QWidget;

namespace wh {

class LockSession;

// Over the lock (a session given) each box is the session's window on top, with the grabs, while it is up.
class MessageBox {
  public:
    enum class Icon { None, Information, Question, Warning, Critical };
    enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
    enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

    // Shows a modal message box: the text (lines joined by "\n"), the title, an icon and buttons.
    static Answer show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                       Buttons buttons = Buttons::Ok, LockSession* session = nullptr);

    // An input box: the prompt, the title and the default text. No value when it was cancelled.
    static std::optional<QString> inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                           const QString& defaultText = {}, LockSession* session = nullptr);

    // Test seam. While answers are queued, show() and inputBox() take the next one instead of opening a
    // window. Each call, real or not, is recorded as "title|text".
    static void setNextAnswer(Answer answer);
    static void setNextInput(const std::optional<QString>& input);
    static QStringList& shown();
    static void reset();
    // When set, a call without a queued answer fails the test instead of blocking (gives Cancel/No/empty).
    static void setTestMode(bool on);
};

} // namespace wh
