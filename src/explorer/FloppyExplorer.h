#pragma once
// FloppyExplorer: Floppy Explorer, the small file manager confined to drive A:. The commands the settings
// forbid cannot be reached by any route (toolbar, menus, pop-up menus, shortcuts, the Delete key).

#include "explorer/DriveA.h"
#include "explorer/ExplorerRules.h"

#include <QWidget>

#include <array>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QMenuBar;
class QToolButton;

namespace wh {

struct Services;
class LockSession;
class FileList;
class FolderTree;

// Shows Floppy Explorer modally over its owner and returns when it has been closed; over a lock (session
// given) it is shown on top of the lock, with the grabs.
void showFloppyExplorer(const Services& ctx, QWidget* owner, LockSession* session = nullptr);

class FloppyExplorer final : public QWidget {
    Q_OBJECT
  public:
    // Over a lock (session given) its message boxes and dialogs are shown on top of the lock, with the grabs.
    FloppyExplorer(const Services& ctx, QWidget* owner = nullptr, LockSession* session = nullptr);

    // The opening: drive A: (with Retry/Cancel while it is not ready), the permissions, the menus and the
    // toolbar. False when the user cancelled at "A: drive not ready.": the window has then been closed (its
    // closed signal emitted) and is not to be shown.
    bool load();

    // The commands.
    void refresh();
    void exitExplorer();
    void newFolder();
    void deleteFolderKey(int key); // the folder list's Delete-key handler
    void copyFile();
    void deleteFileKey(int key); // the file list's Delete-key handler
    void renameFile();
    void moveFile();

    const ExplorerPermissions& permissions() const { return m_permitted; }
    FolderTree* folderTree() const { return m_folderTree; }
    FileList* fileList() const { return m_fileList; }
    QString status() const;
    QMenu* folderMenu() const { return m_folderMenu; }
    QMenu* fileMenu() const { return m_fileMenu; }
    QMenuBar* menuBar() const { return m_menuBar; }
    QToolButton* toolbarButton(int i) const { return m_toolbar[static_cast<size_t>(i)]; }
    const DriveA& drive() const { return m_drive; }

  signals:
    void closed();

  protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

  private:
    void buildMenus();
    void buildToolbar();
    void runCommand(int command);
    bool permitted(int command) const;
    // The selected file of the current folder; empty when there is none.
    QString selectedFile() const;
    void setStatus(const QString& text);
    void applyPermissions();
    void layoutControls();

    const Services& m_services;
    LockSession* m_session;
    DriveA m_drive;
    ExplorerPermissions m_permitted{};
    ExplorerGeometry m_geometry;

    QMenuBar* m_menuBar = nullptr;
    QWidget* m_client = nullptr;
    QFrame* m_toolbarStrip = nullptr;
    std::array<QToolButton*, kExplorerCommandCount> m_toolbar{};
    FolderTree* m_folderTree = nullptr;
    FileList* m_fileList = nullptr;
    QFrame* m_statusStrip = nullptr;
    QLabel* m_statusLabel = nullptr;

    QMenu* m_editMenu = nullptr;
    QAction* m_editSeparator = nullptr;
    QMenu* m_folderMenu = nullptr;
    QAction* m_folderSeparator = nullptr;
    QMenu* m_fileMenu = nullptr;
    QAction* m_fileSeparator = nullptr;
    // Per command: its "&Edit" item and its pop-up menu item (none for Refresh and Exit in "&Edit").
    std::array<QAction*, kExplorerCommandCount> m_editItem{};
    std::array<QAction*, kExplorerCommandCount> m_popupItem{};
};

} // namespace wh
