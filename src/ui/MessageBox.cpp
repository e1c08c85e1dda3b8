/*
 * Sends every message box and input box through two static entry points. Each call is first
 * recorded. It then takes a queued test answer if there is one, in test mode returns a refusal,
 * and only otherwise builds and runs a modal Qt dialog. The answer queue, the input queue and the
 * test-mode flag are function-local statics shared by all calls in the process. reset() empties
 * the queues and the record but leaves the test-mode flag as it is.
 */
#include "ui/MessageBox.h"

#include "lock/LockSession.h"
#include "ui/EnterKey.h"
#include "ui/PlainText.h"
#include "ui/ScreenCentre.h"

#include <QAbstractButton>
#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QQueue>

#include <cstdio>

namespace wh {

namespace {
// A function-local static is created on first use, so the order in which other files initialise
// does not matter.
QQueue<MessageBox::Answer>& answers() {
    static QQueue<MessageBox::Answer> q;
    return q;
}
QQueue<std::optional<QString>>& inputs() {
    static QQueue<std::optional<QString>> q;
    return q;
}
bool& testMode() {
    static bool on = false;
    return on;
}

// Maps each button set to Qt's standard buttons; the return after the switch only covers a value
// outside the enum.
QMessageBox::StandardButtons toStandard(MessageBox::Buttons b) {
    switch (b) {
    case MessageBox::Buttons::Ok:
        return QMessageBox::Ok;
    case MessageBox::Buttons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MessageBox::Buttons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MessageBox::Buttons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MessageBox::Buttons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MessageBox::Buttons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

// Any code not matched here, Cancel included, becomes Cancel.
MessageBox::Answer fromStandard(int b) {
    switch (b) {
    case QMessageBox::Ok:
        return MessageBox::Answer::Ok;
    case QMessageBox::Yes:
        return MessageBox::Answer::Yes;
    case QMessageBox::No:
        return MessageBox::Answer::No;
    case QMessageBox::Retry:
        return MessageBox::Answer::Retry;
    case QMessageBox::Abort:
        return MessageBox::Answer::Abort;
    case QMessageBox::Ignore:
        return MessageBox::Answer::Ignore;
    default:
        return MessageBox::Answer::Cancel;
    }
}

// The answer an unanswered box gives in test mode is the most cautious button of its set: Ok for
// Ok, No for YesNo, Abort for AbortRetryIgnore and Cancel for OkCancel, YesNoCancel and
// RetryCancel.
MessageBox::Answer refusal(MessageBox::Buttons b) {
    switch (b) {
    case MessageBox::Buttons::Ok:
        return MessageBox::Answer::Ok;
    case MessageBox::Buttons::YesNo:
        return MessageBox::Answer::No;
    case MessageBox::Buttons::AbortRetryIgnore:
        return MessageBox::Answer::Abort;
    default:
        return MessageBox::Answer::Cancel;
    }
}
} // namespace

MessageBox::Answer MessageBox::show(QWidget* parent, const QString& text, const QString& title, Icon icon,
                                    Buttons buttons, LockSession* session) {
    // The call is recorded before any queued answer is taken, so tests see every call, whether it
    // was answered or not.
    shown().append(title + QLatin1Char('|') + text);
    // Queued answers are taken in order whatever the button set, so an answer that is not among
    // the buttons shown is still returned.
    if (!answers().isEmpty())
        return answers().dequeue();
    if (testMode()) {
        // An Ok-only box needs no answer; anything else unanswered is a fault in the test.
        if (buttons != Buttons::Ok)
            std::fprintf(stderr, "MessageBox: no queued answer for \"%s\"\n", qPrintable(text));
        return refusal(buttons);
    }
    // The box lives on the stack, so exec() blocks until the user answers and the box is destroyed
    // on return.
    QMessageBox box(parent);
    box.setWindowTitle(title);
    // The text is shown as it stands: a file name that looks like markup stays those characters.
    box.setTextFormat(Qt::PlainText);
    box.setTextInteractionFlags(Qt::NoTextInteraction);
    box.setText(text);
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    box.setStandardButtons(toStandard(buttons));
    // Covers every label inside the box, not only its main text.
    showLabelsAsPlainText(&box);
    // Enter presses whichever button has focus, not only the default one.
    for (QAbstractButton* b : box.buttons())
        enterPressesWhenFocused(b);
    keepCentredOnScreen(&box);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // The guard lives until the function returns, so it covers the whole of exec().
    const WindowOnTop onTop(session, &box);
    return fromStandard(box.exec());
}

std::optional<QString> MessageBox::inputBox(QWidget* parent, const QString& prompt, const QString& title,
                                            const QString& defaultText, LockSession* session) {
    shown().append(title + QLatin1Char('|') + prompt);
    // As in show(), a queued input is taken before test mode is checked; a queued nullopt stands
    // for a cancelled box.
    if (!inputs().isEmpty())
        return inputs().dequeue();
    if (testMode()) {
        std::fprintf(stderr, "MessageBox: no queued input for \"%s\"\n", qPrintable(prompt));
        // In test mode a missing input never blocks and reads as a cancelled box.
        return std::nullopt;
    }
    QInputDialog dlg(parent);
    dlg.setWindowTitle(title);
    // The prompt is shown as it stands: an "&" in it marks no access key.
    dlg.setLabelText(QString(prompt).replace(QLatin1Char('&'), QLatin1String("&&")));
    showLabelsAsPlainText(&dlg);
    dlg.setTextValue(defaultText);
    dlg.setWindowFlag(Qt::WindowStaysOnTopHint);
    keepCentredOnScreen(&dlg);
    const WindowOnTop onTop(session, &dlg);
    // Anything other than acceptance gives no value, so an empty text that was accepted stays
    // distinct from a cancel.
    if (dlg.exec() != QDialog::Accepted)
        return std::nullopt;
    return dlg.textValue();
}

void MessageBox::setNextAnswer(Answer answer) {
    answers().enqueue(answer);
}
void MessageBox::setNextInput(const std::optional<QString>& input) {
    inputs().enqueue(input);
}
QStringList& MessageBox::shown() {
    static QStringList list;
    return list;
}
// Test mode is left untouched; a test switches it off with setTestMode(false).
void MessageBox::reset() {
    answers().clear();
    inputs().clear();
    shown().clear();
}
void MessageBox::setTestMode(bool on) {
    testMode() = on;
}

} // namespace wh
