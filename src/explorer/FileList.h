#pragma once
// FileList: the files of one folder of drive A: ("File1"), hidden files included.

#include <QListWidget>
#include <QString>

namespace wh {

class DriveA;

class FileList final : public QListWidget {
    Q_OBJECT
  public:
    explicit FileList(QWidget* parent = nullptr);

    void setDrive(const DriveA* drive);

    // Shows the files of a folder given as "A:\…" path. The path is taken in any case; a folder that cannot
    // be read (gone, or the drive not ready) shows no files, and the answer is then false.
    bool setPath(const QString& shownPath);
    QString path() const { return m_path; }

    // Reads the folder again; the selected file stays selected while it is there.
    void refresh();

    // The selected file's name; empty when none is selected.
    QString selectedFileName() const;

  signals:
    // A file was clicked or chosen with the keyboard.
    void fileClicked();
    void rightButtonPressed(const QPoint& pos); // in this widget's coordinates
    void deletePressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    void fill(const QString& keepSelected);

    const DriveA* m_drive = nullptr;
    QString m_path;
    bool m_filling = false; // the list is being read: selecting a kept file is no click
};

} // namespace wh
