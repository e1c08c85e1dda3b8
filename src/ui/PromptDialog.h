#pragma once
// PromptDialog: the small prompt dialog of the lock shell. The caller sets it up completely (caption, text,
// one picture, button captions, the text box), shows it and reads the answer from DialogResult.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace wh {

struct AppContext;

class PromptDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit PromptDialog(AppContext& ctx, QWidget* owner = nullptr);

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

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    void onOkClicked();
    void onCancelClicked();

    AppContext& m_ctx;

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

// The five ways the lock shell uses the dialog. Each sets DialogResult to the empty text, shows a freshly
// built dialog modally over the owner and returns when it has closed: QDialog::Accepted after OK,
// QDialog::Rejected after Cancel or a close by other means.
enum class DialogUse { AdminPassword, ShutDown, Restart, MsDos, InstallAutoLoad };
int showPromptDialog(AppContext& ctx, QWidget* owner, DialogUse use, const QString& text = {});
// Sets up a new dialog for one of the uses (caption, picture, text, buttons, text box) without showing it.
void configurePromptDialog(PromptDialog& dialog, DialogUse use, const QString& text = {});

} // namespace wh
