#include "autoload/AutoLoadInstaller.h"

#include "config/LogCategories.h"

#include "autoload/AutoLoadFile.h"
#include "config/Services.h"
#include "lock/LockSession.h"
#include "log/EventLog.h"
#include "ui/AdminPasswordPrompt.h"
#include "ui/MessageBox.h"
#include "ui/PromptDialog.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <memory>

namespace wh {

namespace {

const QString kErrorTitle = QStringLiteral("Install Auto-Load - Error");

// The prompt dialog without buttons, kept up while the file is read and installed.
class ProgressWindow {
  public:
    ProgressWindow(QWidget* owner, LockSession* session)
        : m_dialog(new PromptDialog(owner)), m_session(session) {
        configurePromptDialog(*m_dialog, DialogUse::InstallAutoLoad,
                              QStringLiteral("Reading date and checksum..."));
        m_dialog->okButton()->hide();
        m_dialog->cancelButton()->hide();
        m_dialog->show();
        // Over the lock it is the window on top until it closes.
        if (m_session)
            m_session->pushWindow(m_dialog.data());
        settle();
    }
    ~ProgressWindow() { close(); }

    void setText(const QString& text) {
        if (!m_dialog)
            return;
        m_dialog->textLabel()->setText(text);
        m_dialog->textLabel()->adjustSize();
        settle();
    }

    void close() {
        if (m_dialog) {
            if (m_session)
                m_session->popWindow(m_dialog.data());
            m_dialog->close();
            delete m_dialog.data();
        }
    }

  private:
    // Lets the window paint; a person's input waits until the installation is over.
    static void settle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    QPointer<PromptDialog> m_dialog;
    LockSession* m_session;
};

} // namespace

bool installAutoLoadFile(const Services& ctx, QWidget* mainScreen, const std::function<void()>& applySettings,
                         LockSession* session) {
    // No disk, no file, or a drive that cannot be read: the main screen loads without the offer.
    const std::optional<QByteArray> bytes = readAutoLoadBytes(ctx);
    if (!bytes)
        return false;

    if (!askPrompt(mainScreen, DialogUse::InstallAutoLoad, autoLoadQuestion(*bytes), session).accepted())
        return false;

    // The whole file is checked before the password is asked, so the administrator sees what it would do.
    AutoLoadParse parse = parseAutoLoadFile(*bytes);
    checkAutoLoadContents(ctx, parse);
    if (parse.problem != AutoLoadProblem::None) {
        // Only the kind of damage: the file's own lines may hold user passwords.
        qCWarning(lcAutoLoad) << "auto-load file not installed:"
                              << (parse.problem == AutoLoadProblem::Checksum ? "checksum corrupted"
                                                                             : "refused");
        MessageBox::show(mainScreen, autoLoadProblemMessage(parse), kErrorTitle, MessageBox::Icon::None,
                         MessageBox::Buttons::Ok, session);
        return false;
    }

    // Anyone at the lock screen can answer the offer: only the administrator may install.
    if (!askAdminPassword(ctx, mainScreen, CancelledPrompt::Refused, session,
                          autoLoadReview(ctx, parse.contents)))
        return false;

    auto progress = std::make_unique<ProgressWindow>(mainScreen, session);
    // Logged as logging was before the file's own "RecordLog" takes effect, so a file cannot hide its own
    // installation; when logging was off and the file switches it on, it is logged once that holds.
    const bool wasLogging = ctx.settings->recordLog();
    const AutoLoadInstallOutcome outcome = checkAndInstallAutoLoad(
        ctx, *bytes, [&progress](const QString& text) { progress->setText(text); },
        [&ctx] { eventLog(ctx).record(EventCode::AutoLoadInstalled); });
    progress.reset();
    if (outcome.result == AutoLoadInstallResult::Refused) {
        MessageBox::show(mainScreen, autoLoadProblemMessage(outcome.parse), kErrorTitle,
                         MessageBox::Icon::None, MessageBox::Buttons::Ok, session);
        return false;
    }
    if (outcome.result == AutoLoadInstallResult::NotWritten) {
        // The file that could not be written has had its warning line.
        MessageBox::show(mainScreen,
                         QStringLiteral("The button list or the user list could not be written.\n"
                                        "Nothing was installed."),
                         kErrorTitle, MessageBox::Icon::None, MessageBox::Buttons::Ok, session);
        return false;
    }

    if (!wasLogging)
        eventLog(ctx).record(EventCode::AutoLoadInstalled);
    if (applySettings)
        applySettings();
    MessageBox::show(mainScreen, QStringLiteral("Auto-load file installation successful!"),
                     QStringLiteral("Install Auto-Load - Success"), MessageBox::Icon::None,
                     MessageBox::Buttons::Ok, session);
    return true;
}

} // namespace wh
