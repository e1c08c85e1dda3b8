#pragma once
// AutoLoadDiskDialog: the auto-load disk dialog. The administrator ticks what the disk carries and writes
// "A:\autoload.whd". Whoever opened it learns of its end from finished().

#include "autoload/AutoLoadFile.h"

#include <QDialog>

#include <array>

class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;

namespace wh {

class AutoLoadDiskDialog final : public QDialog {
    Q_OBJECT
  public:
    // Loads the dialog (deleted when closed). Show it without waiting.
    explicit AutoLoadDiskDialog(const Services& ctx, QWidget* parent = nullptr);

    // The ticked boxes as include flags.
    AutoLoadSelection selection() const;

    // The setting boxes (0..9), indexed as the include flags.
    std::array<QCheckBox*, 10>& settingChecks() { return m_settingChecks; }
    QLabel* statusLabel() const { return m_statusLabel; }
    QPushButton* okButton() const { return m_okButton; }
    QPushButton* cancelButton() const { return m_cancelButton; }

  private:
    void onSettingClicked();
    void onOkClicked();
    void setStatus(const QString& text);

    const Services& m_services;

  private:
    // Controls (their object names are those the tests look up).
    std::array<QCheckBox*, 10> m_settingChecks{};
    QGroupBox* m_includeGroup = nullptr;
    QPushButton* m_okButton = nullptr;
    QPushButton* m_cancelButton = nullptr;
    QLabel* m_statusLabel = nullptr;
};

} // namespace wh
