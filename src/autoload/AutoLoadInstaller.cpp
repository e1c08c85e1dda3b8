#include "autoload/AutoLoadInstaller.h"

#include "config/LogCategories.h"

#include "autoload/AutoLoadFile.h"
#include "config/AdminPassword.h"
#include "config/AppContext.h"
#include "log/EventLog.h"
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

// Shows the prompt dialog for one use and returns whether it was accepted (OK or Yes clicked).
bool Ask(AppContext& ctx, QWidget* owner, DialogUse use, const QString& text = {}) {
    ctx.DialogResult.clear();
    PromptDialog dialog(ctx, owner);
    configurePromptDialog(dialog, use, text);
    return dialog.exec() == QDialog::Accepted;
}

// The prompt dialog without buttons, kept up while the file is read and installed.
class ProgressWindow {
  public:
    ProgressWindow(AppContext& ctx, QWidget* owner) : m_dialog(new PromptDialog(ctx, owner)) {
        configurePromptDialog(*m_dialog, DialogUse::InstallAutoLoad,
                              QStringLiteral("Reading date and checksum..."));
        m_dialog->okButton()->hide();
        m_dialog->cancelButton()->hide();
        m_dialog->show();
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
            m_dialog->close();
            delete m_dialog.data();
        }
    }

  private:
    // Lets the window paint; a person's input waits until the installation is over.
    static void settle() { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); }

    QPointer<PromptDialog> m_dialog;
};

} // namespace

bool installAutoLoadFile(AppContext& ctx, QWidget* mainScreen, const std::function<void()>& applySettings) {
    // No disk, no file, or a drive that cannot be read: the main screen loads without the offer.
    const std::optional<QByteArray> bytes = readAutoLoadBytes(ctx);
    if (!bytes)
        return false;

    if (!Ask(ctx, mainScreen, DialogUse::InstallAutoLoad, autoLoadQuestion(*bytes)) ||
        ctx.DialogResult != QLatin1String("True"))
        return false;

    // Anyone at the lock screen can answer the offer: only the administrator may install.
    const bool entered = Ask(ctx, mainScreen, DialogUse::AdminPassword);
    const bool accepted = entered && checkAdminPassword(ctx, ctx.DialogResult).accepted();
    // As at the admin log-in, the log keeps "False" for a cancelled prompt and only the fact that
    // something was typed, never the text.
    const bool cancelled = !entered && ctx.DialogResult == QLatin1String("False");
    const QString logged = cancelled                    ? ctx.DialogResult
                           : ctx.DialogResult.isEmpty() ? QString()
                                                        : QStringLiteral("********");
    // The typed text stays in no global once it has been checked.
    ctx.DialogResult.clear();
    if (!accepted) {
        eventLog(ctx).record(EventCode::AdminLoginFailed, logged);
        MessageBox::show(mainScreen, QStringLiteral("Invalid password."), QStringLiteral("Invalid Password"),
                         MessageBox::Icon::Critical);
        return false;
    }

    auto progress = std::make_unique<ProgressWindow>(ctx, mainScreen);
    // The whole file is checked before anything is written.
    const AutoLoadParse parse = parseAutoLoadFile(*bytes);
    if (parse.problem != AutoLoadProblem::None) {
        progress.reset();
        // Only the kind of damage: the file's own lines may hold user passwords.
        qCWarning(lcAutoLoad) << "auto-load file not installed:"
                              << (parse.problem == AutoLoadProblem::Checksum ? "checksum corrupted"
                                                                             : "damaged");
        MessageBox::show(mainScreen, autoLoadProblemMessage(parse), kErrorTitle, MessageBox::Icon::None);
        return false;
    }
    const bool installed = installAutoLoadContents(
        ctx, parse.contents, [&progress](const QString& text) { progress->setText(text); });
    progress.reset();
    if (!installed) {
        qCWarning(lcAutoLoad)
            << "auto-load file not installed: the button list or the user list could not be written";
        MessageBox::show(mainScreen,
                         QStringLiteral("The button list or the user list could not be written.\n"
                                        "Nothing was installed."),
                         kErrorTitle, MessageBox::Icon::None);
        return false;
    }

    if (applySettings)
        applySettings();
    // Logged or not as the newly installed "RecordLog" says.
    eventLog(ctx).record(EventCode::AutoLoadInstalled);
    MessageBox::show(mainScreen, QStringLiteral("Auto-load file installation successful!"),
                     QStringLiteral("Install Auto-Load - Success"), MessageBox::Icon::None);
    return true;
}

} // namespace wh
