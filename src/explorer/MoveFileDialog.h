#pragma once
// MoveFileDialog: asks for the folder of drive A: a file is moved to. It answers through
// MoveDestination: the chosen folder's path after OK, the cancel marker after Cancel or Esc, and nothing
// (it stays empty) when the dialog is closed with its close box.

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace wh {

class DriveA;
class FolderTree;

// The answer of the last move dialog; the caller empties it before showing the dialog.
extern QString MoveDestination;
// What MoveDestination holds after Cancel.
inline const QString kMoveCancelled = QStringLiteral("/\\Cancel/\\");

class MoveFileDialog final : public QDialog {
    Q_OBJECT
  public:
    MoveFileDialog(const DriveA& drive, QWidget* owner);

    // The folder the tree opens at; false when it is no folder of the drive.
    bool setPath(const QString& shownPath);
    FolderTree* folderTree() const { return m_dir; }

  protected:
    void keyPressEvent(QKeyEvent* event) override;

  private:
    QLabel* m_label;
    FolderTree* m_dir;
    QPushButton* m_ok;
    QPushButton* m_cancel;
};

} // namespace wh
