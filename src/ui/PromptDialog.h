#pragma once
// PromptDialog: the small prompt dialog of the lock shell. The caller sets it up completely (caption, text,
// one picture, button captions, the text box), shows it and reads its answer.

#include <QDialog>
#include <QString>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wh {

class LockSession;

// How a prompt was closed. OK gives the typed text (no text box: the text is empty); Cancel (or Esc) and a
// close by other means give none, and only Cancel says so.
struct PromptAnswer {
    std::optional<QString> text;
    bool cancelled = false;

    bool accepted() const { return text.has_value(); }
    // The answer as the event log keeps it: "False" after Cancel, "********" for a typed text (never the
    // text itself), empty after a close by other means or an empty text.
    QString logged() const;
};

class PromptDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit PromptDialog(QWidget* owner = nullptr);

    // Password character of m_inputBox: '*' shows a star for every character, a null character shows the
    // text.
    void setPasswordChar(QChar c);

    QLabel* textLabel() const { return m_textLabel; }
    QLineEdit* inputBox() const { return m_inputBox; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }
    QLabel* adminIcon() const { return m_adminIcon; }
    QLabel* shutDownIcon() const { return m_shutDownIcon; }
    QLabel* logOffIcon() const { return m_logOffIcon; }
    QLabel* msDosIcon() const { return m_msDosIcon; }
    QLabel* diskIcon() const { return m_diskIcon; }

    // The answer of the last close (a close by other means while open: no text, not cancelled).
    const PromptAnswer& answer() const { return m_answer; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void onOkClicked();
    void onCancelClicked();

    PromptAnswer m_answer;

  private:
    // Controls (their object names are those the tests look up).
    QLabel* m_textLabel = nullptr;
    QLineEdit* m_inputBox = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_adminIcon = nullptr;
    QLabel* m_shutDownIcon = nullptr;
    QLabel* m_logOffIcon = nullptr;
    QLabel* m_msDosIcon = nullptr;
    QLabel* m_diskIcon = nullptr;
};

// The five ways the lock shell uses the dialog. Each shows a freshly built dialog modally over the owner
// and returns its answer when it has closed; over the lock (a session given) the dialog is the session's
// window on top, with the grabs, while it is up.
enum class DialogUse { AdminPassword, ShutDown, Restart, MsDos, InstallAutoLoad };
PromptAnswer askPrompt(QWidget* owner, DialogUse use, const QString& text = {},
                       LockSession* session = nullptr);
// Sets up a new dialog for one of the uses (caption, picture, text, buttons, text box) without showing it.
void configurePromptDialog(PromptDialog& dialog, DialogUse use, const QString& text = {});

} // namespace wh
