#pragma once
// FolderTree: the folder tree list of drive A: ("Dir1"). Its path is the folder opened in it: selecting a
// folder opens it. Subfolders are read when their folder is expanded.

#include <QString>
#include <QTreeWidget>

namespace wh {

class DriveA;

class FolderTree final : public QTreeWidget {
    Q_OBJECT
  public:
    explicit FolderTree(QWidget* parent = nullptr);

    void setDrive(const DriveA* drive);

    // Opens a folder given as "A:\…" path. False, with nothing changed, when the drive is not ready or the
    // path is no folder of it. Emits pathChanged when the path differs from the current one.
    bool setPath(const QString& shownPath);
    // "A:\" for the root, "A:\DOCS\SUB" below it; empty before the first setPath.
    QString path() const { return m_path; }

    // Reads the tree again, keeping the expanded folders; when the current folder is gone, its nearest
    // remaining parent is opened.
    void refresh();

  signals:
    void pathChanged(const QString& path); // another folder has been opened
    void folderClicked();
    void rightButtonPressed(const QPoint& pos); // in this widget's coordinates
    void deletePressed();

  protected:
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

  private:
    // An item not yet in the tree.
    static QTreeWidgetItem* makeFolder(const QString& shownPath, const QString& text, const QIcon& icon,
                                       bool hasFolders);
    void populate(QTreeWidgetItem* item);
    QTreeWidgetItem* findItem(const QString& shownPath);
    void onCurrentItemChanged(QTreeWidgetItem* current);
    void rebuild();

    const DriveA* m_drive = nullptr;
    QString m_path;
    bool m_quiet = false; // set while the tree is filled from code
};

} // namespace wh
