#pragma once
// ButtonEditor: the button editor of layout editing. It edits one on-screen button (its record is one below);
// its owner (the main screen's layout editing) brings the on-screen buttons up to date after it closes.

#include "config/Services.h"
#include "config/SpecialPaths.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace wh {

class ButtonEditor final : public QDialog {
    Q_OBJECT
  public:
    // How the editor was closed (the result of exec()).
    enum Outcome { Cancelled = QDialog::Rejected, Applied = QDialog::Accepted, Deleted = 2, LayoutEnded = 3 };

    // index: the on-screen button edited (1 for the first).
    ButtonEditor(const Services& ctx, int index, QWidget* owner);

    QPushButton* sample() const { return m_sample; }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void onButtonNameChanged();
    void onButtonSizeChanged();
    void onSpecialClicked();
    void onBrowsePathClicked();
    void onOkClicked();
    void onDeleteClicked();
    void onExitClicked();

    const Services& m_services;
    int m_index = 0;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_path = nullptr;
    QLineEdit* m_width = nullptr;
    QLineEdit* m_height = nullptr;
    QPushButton* m_sample = nullptr;
};

// Why a caption or path cannot be stored in the button list as it stands ("" when it can): the file
// holds no double quote, no line break and only Windows-1252 characters. what: "A button name".
QString unstorableTextMessage(const QString& text, const QString& what);

} // namespace wh
