/*
 * Declares the dialog that changes the definable admin password. It keeps a reference to the given
 * Services, which must outlive the dialog.
 */
#pragma once
// PasswordChangeDialog: changes the definable admin password.

#include "config/Services.h"

#include <QDialog>

class QLineEdit;

namespace wh {

class PasswordChangeDialog final : public QDialog {
    Q_OBJECT
  public:
    explicit PasswordChangeDialog(const Services& ctx);

  private:
    void onOkClicked();

    const Services& m_services;
    QLineEdit* m_old = nullptr;
    QLineEdit* m_new = nullptr;
    QLineEdit* m_verify = nullptr;
};

} // namespace wh
