#pragma once
// PasswordChangeDialog: changes the definable admin password.

#include "config/AppContext.h"

#include <QDialog>

class QLineEdit;

namespace wh {

class PasswordChangeDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit PasswordChangeDialog(AppContext& ctx);

  private:
    void onOkClicked();

    AppContext& m_ctx;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_verify = nullptr;
};

} // namespace wh
