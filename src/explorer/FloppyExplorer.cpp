/*
 * Runs the modal explorer for drive A: a folder tree, a file list, a toolbar, menus and a status
 * line. showFloppyExplorer builds the window and calls load, which waits for the drive and then
 * applies the permitted commands. It then runs a local event loop until the window closes. Toolbar
 * buttons and menu items go through runCommand; the Delete key goes to guarded key handlers; both
 * check the permissions read at load. File operations go through DriveAFiles, log failures with
 * warnFailed, and then reread the tree or list and rewrite the status. Layout is worked out in
 * twips by the explorer rules and converted to pixels.
 */
#include "explorer/FloppyExplorer.h"

#include "config/LogCategories.h"
#include "config/Services.h"
#include "explorer/DriveAFiles.h"
#include "explorer/ExplorerIcons.h"
#include "explorer/FileList.h"
#include "explorer/FolderTree.h"
#include "explorer/MoveFileDialog.h"
#include "lock/LockSession.h"
#include "ui/MessageBox.h"
#include "ui/PlainText.h"
#include "ui/Twips.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <QToolButton>

namespace wh {

namespace {

// Indexed by ExplorerCommand. The same texts serve as the buttons' tooltips and accessible names.
const char* const kToolTips[kExplorerCommandCount] = {
    "Refresh", "Exit", "New Folder", "Delete Folder", "Copy File", "Delete File", "Rename File", "Move File"};
constexpr int kToolbarButtonTop = 24;
constexpr int kToolbarButtonSize = 372;
constexpr int kStatusLabelLeft = 60;

// Converts as Latin-1, which matches the ASCII literals passed in this file.
QString Text(const char* s) {
    return QString::fromLatin1(s);
}

// The one warning line of a file operation that failed: what, on which path, and why.
void warnFailed(const char* what, const QString& path, const QString& reason) {
    // With noquote, paths print bare, as in "cannot delete A:\X.TXT - reason".
    qCWarning(lcExplorer).noquote() << "cannot" << what << path << "-" << reason;
}

} // namespace

void showFloppyExplorer(const Services& ctx, QWidget* owner, LockSession* session) {
    QPointer<FloppyExplorer> window = new FloppyExplorer(ctx, owner, session);
    // With this flag off, close() only hides the window and emits closed; this function deletes
    // the object itself once the loop returns.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    window->setWindowModality(Qt::ApplicationModal);
    // Cancel at "A: drive not ready." has closed it before it was ever shown: back to the owner at once.
    if (!window->load() || !window) {
        delete window.data();
        return;
    }
    QEventLoop loop;
    QObject::connect(window.data(), &FloppyExplorer::closed, &loop, &QEventLoop::quit);
    // If the object is destroyed, closed never comes, so destruction also ends the loop.
    QObject::connect(window.data(), &QObject::destroyed, &loop, &QEventLoop::quit);
    window->show();
    window->raise();
    window->activateWindow();
    {
        // Over the lock it is the window on top, with the grabs, until it closes.
        const WindowOnTop onTop(session, window.data());
        loop.exec();
    }
    // Deletes through the QPointer, which is null if the window is already gone.
    delete window.data();
}

// Creates the children in Tab order, then wires the tree, the list and the pop-up menus together
// and sizes the window. Permissions are not read here; load does that.
FloppyExplorer::FloppyExplorer(const Services& ctx, QWidget* owner, LockSession* session)
    : QWidget(owner, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                         Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint | Qt::WindowStaysOnTopHint),
      m_services(ctx), m_session(session), m_drive(ctx.conf.DriveA) {
    setObjectName(QStringLiteral("frmExplorer"));
    setWindowTitle(QStringLiteral("Floppy Explorer"));

    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("mnuBar"));
    // Kept as a child widget so that layoutControls can place it at the top and take its height
    // off the client area.
    m_menuBar->setNativeMenuBar(false);
    m_client = new QWidget(this);
    m_client->setObjectName(QStringLiteral("picClient"));

    m_toolbarStrip = new QFrame(m_client);
    m_toolbarStrip->setObjectName(QStringLiteral("picToolbar"));
    // Made before the folders and files, so that Tab goes as the window reads: the toolbar above first.
    buildToolbar();

    m_folderTree = new FolderTree(m_client);
    m_folderTree->setObjectName(QStringLiteral("Dir1"));
    m_folderTree->setAccessibleName(QStringLiteral("Folders"));
    m_folderTree->setDrive(&m_drive);
    m_fileList = new FileList(m_client);
    m_fileList->setObjectName(QStringLiteral("File1"));
    m_fileList->setAccessibleName(QStringLiteral("Files"));
    m_fileList->setDrive(&m_drive);

    m_statusStrip = new QFrame(m_client);
    m_statusStrip->setObjectName(QStringLiteral("picStatus"));
    m_statusStrip->setFrameShape(QFrame::Panel);
    m_statusStrip->setFrameShadow(QFrame::Sunken);
    m_statusLabel = plainLabel(DriveA::root(), m_statusStrip);
    m_statusLabel->setObjectName(QStringLiteral("lblStatus"));

    buildMenus();

    // The list follows the tree's new folder. The status reads the tree's path rather than the
    // signal's argument.
    connect(m_folderTree, &FolderTree::pathChanged, this, [this](const QString& path) {
        m_fileList->setPath(path);
        setStatus(m_folderTree->path());
    });
    connect(m_folderTree, &FolderTree::folderClicked, this, [this] { setStatus(m_folderTree->path()); });
    // For folder "A:\DOCS" and file "X.TXT" the status reads "A:\DOCS\X.TXT"; at the root "A:\"
    // withBackslash adds no second backslash.
    connect(m_fileList, &FileList::fileClicked, this,
            [this] { setStatus(withBackslash(m_fileList->path()) + m_fileList->selectedFileName()); });
    connect(m_folderTree, &FolderTree::rightButtonPressed, this,
            [this](const QPoint& pos) { m_folderMenu->popup(m_folderTree->mapToGlobal(pos)); });
    connect(m_fileList, &FileList::rightButtonPressed, this,
            [this](const QPoint& pos) { m_fileMenu->popup(m_fileList->mapToGlobal(pos)); });
    // The Delete key reuses the command handlers, passing Key_Delete so their guards pass.
    connect(m_folderTree, &FolderTree::deletePressed, this, [this] { deleteFolderKey(Qt::Key_Delete); });
    connect(m_fileList, &FileList::deletePressed, this, [this] { deleteFileKey(Qt::Key_Delete); });

    // The client area of the window's outer size; the menu bar comes on top of it.
    resize(twipsToPixels(kExplorerWidth - kFrameWidth),
           twipsToPixels(kExplorerHeight - kFrameHeight) + m_menuBar->sizeHint().height());
    // Centres on the owner's screen, or the primary one. With no screen at all, the window keeps
    // the position Qt gives it.
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    if (screen)
        move(screen->geometry().center() - QPoint(width() / 2, height() / 2));
    // Places the parts once now; later size changes come through resizeEvent.
    layoutControls();
}

void FloppyExplorer::buildMenus() {
    // Every action triggers runCommand with its index, so the menus, pop-ups and toolbar share one
    // permission check.
    auto item = [this](QMenu* menu, const char* text, const char* name, int command,
                       const QKeySequence& shortcut = {}) {
        QAction* a = menu->addAction(Text(text));
        a->setObjectName(Text(name));
        a->setShortcut(shortcut);
        connect(a, &QAction::triggered, this, [this, command] { runCommand(command); });
        return a;
    };
    auto separator = [](QMenu* menu, const char* name) {
        QAction* a = menu->addSeparator();
        a->setObjectName(Text(name));
        return a;
    };

    QMenu* file = m_menuBar->addMenu(QStringLiteral("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));
    item(file, "&Refresh", "mnuFileRefresh", CmdRefresh);
    separator(file, "mnuFileSeparator");
    item(file, "&Exit", "mnuFileExit", CmdExit, QKeySequence(Qt::CTRL | Qt::Key_X));

    m_editMenu = m_menuBar->addMenu(QStringLiteral("&Edit"));
    m_editMenu->setObjectName(QStringLiteral("mnuEdit"));
    // Entries are stored by command index so that applyPermissions can hide them. Refresh and Exit
    // get no stored entry, so loops over these arrays start at CmdNewFolder.
    m_editItem[CmdNewFolder] =
        item(m_editMenu, "&New Folder", "mnuEditNewFolder", CmdNewFolder, QKeySequence(Qt::CTRL | Qt::Key_N));
    m_editItem[CmdDeleteFolder] = item(m_editMenu, "De&lete Folder", "mnuEditDeleteFolder", CmdDeleteFolder);
    m_editSeparator = separator(m_editMenu, "mnuEditSeparator");
    m_editItem[CmdCopyFile] =
        item(m_editMenu, "&Copy File", "mnuEditCopyFile", CmdCopyFile, QKeySequence(Qt::CTRL | Qt::Key_C));
    m_editItem[CmdDeleteFile] = item(m_editMenu, "&Delete File", "mnuEditDeleteFile", CmdDeleteFile);
    m_editItem[CmdRenameFile] = item(m_editMenu, "&Rename File", "mnuEditRenameFile", CmdRenameFile,
                                     QKeySequence(Qt::CTRL | Qt::Key_R));
    m_editItem[CmdMoveFile] =
        item(m_editMenu, "&Move File", "mnuEditMoveFile", CmdMoveFile, QKeySequence(Qt::CTRL | Qt::Key_M));

    // The pop-up menus never show in the menu bar.
    m_folderMenu = new QMenu(this);
    m_folderMenu->setObjectName(QStringLiteral("ContextFolder"));
    m_popupItem[CmdNewFolder] = item(m_folderMenu, "&New Folder", "mnuCFNewFolder", CmdNewFolder);
    m_popupItem[CmdDeleteFolder] = item(m_folderMenu, "&Delete Folder", "mnuCFDeleteFolder", CmdDeleteFolder);
    m_folderSeparator = separator(m_folderMenu, "mnuCFSeparator");
    item(m_folderMenu, "&Refresh", "mnuCFRefresh", CmdRefresh);
    item(m_folderMenu, "&Exit", "mnuCFExit", CmdExit);

    m_fileMenu = new QMenu(this);
    m_fileMenu->setObjectName(QStringLiteral("ContextFile"));
    m_popupItem[CmdCopyFile] = item(m_fileMenu, "&Copy File", "mnuCFLCopyFile", CmdCopyFile);
    m_popupItem[CmdDeleteFile] = item(m_fileMenu, "&Delete File", "mnuCFLDeleteFile", CmdDeleteFile);
    m_popupItem[CmdRenameFile] = item(m_fileMenu, "&Rename File", "mnuCFLRenameFile", CmdRenameFile);
    m_popupItem[CmdMoveFile] = item(m_fileMenu, "&Move File", "mnuCFLMoveFile", CmdMoveFile);
    m_fileSeparator = separator(m_fileMenu, "mnuCFLSeparator");
    item(m_fileMenu, "&Refresh", "mnuCFLRefresh", CmdRefresh);
    item(m_fileMenu, "&Exit", "mnuCFLExit", CmdExit);
}

void FloppyExplorer::buildToolbar() {
    // Places the buttons as if every command were allowed; applyPermissions moves and hides them
    // once the settings are read.
    const auto lefts = toolbarLefts(ExplorerPermissions{true, true, true, true, true, true, true, true});
    for (int i = 0; i < kExplorerCommandCount; ++i) {
        auto* b = new QToolButton(m_toolbarStrip);
        b->setObjectName(QStringLiteral("cmdToolbar%1").arg(i));
        b->setToolTip(Text(kToolTips[i]));
        b->setAccessibleName(Text(kToolTips[i])); // a picture alone: the tooltip is what it does
        b->setIcon(explorerToolbarIcon(i));
        b->setGeometry(twipsRect(lefts[static_cast<size_t>(i)], kToolbarButtonTop, kToolbarButtonSize,
                                 kToolbarButtonSize));
        connect(b, &QToolButton::clicked, this, [this, i] { runCommand(i); });
        m_toolbar[static_cast<size_t>(i)] = b;
    }
}

bool FloppyExplorer::load() {
    // Repeats until the root folder can be read or the user picks anything other than Retry.
    while (!m_folderTree->setPath(DriveA::root())) {
        const auto answer =
            MessageBox::show(this, QStringLiteral("A: drive not ready."), QStringLiteral("Error"),
                             MessageBox::Icon::Critical, MessageBox::Buttons::RetryCancel, m_session);
        if (answer != MessageBox::Answer::Retry) {
            // With no drive there is no folder any command could work in: the explorer closes, its
            // permissions never read (every command stays unreachable).
            close();
            return false;
        }
    }
    // With no settings service, the initializer sets only the first two entries, so only Refresh
    // and Exit are allowed.
    m_permitted =
        m_services.settings ? readExplorerPermissions(*m_services.settings) : ExplorerPermissions{true, true};
    applyPermissions();
    return true;
}

void FloppyExplorer::applyPermissions() {
    // Refresh and Exit have no stored entries and always stay visible.
    for (int i = CmdNewFolder; i < kExplorerCommandCount; ++i) {
        const bool on = m_permitted[static_cast<size_t>(i)];
        m_editItem[static_cast<size_t>(i)]->setVisible(on);
        m_popupItem[static_cast<size_t>(i)]->setVisible(on);
    }
    const ExplorerMenuState menus = explorerMenus(m_permitted);
    m_editSeparator->setVisible(menus.editSeparator);
    m_folderSeparator->setVisible(menus.folderMenuSeparator);
    m_fileSeparator->setVisible(menus.fileMenuSeparator);
    // Hiding the menu's own action removes "&Edit" from the menu bar.
    m_editMenu->menuAction()->setVisible(menus.editMenu);

    // Moves every button first, then shows only the permitted ones, so the visible buttons close
    // up without gaps.
    const auto lefts = toolbarLefts(m_permitted);
    for (int i = 0; i < kExplorerCommandCount; ++i) {
        QToolButton* b = m_toolbar[static_cast<size_t>(i)];
        b->setGeometry(twipsRect(lefts[static_cast<size_t>(i)], kToolbarButtonTop, kToolbarButtonSize,
                                 kToolbarButtonSize));
        b->setVisible(m_permitted[static_cast<size_t>(i)]);
    }
}

void FloppyExplorer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    layoutControls();
}

void FloppyExplorer::layoutControls() {
    const int menuHeight = m_menuBar->sizeHint().height();
    m_menuBar->setGeometry(0, 0, width(), menuHeight);
    m_client->setGeometry(0, menuHeight, width(), std::max(0, height() - menuHeight));
    // The rules are written for the outer size of a window with a Windows frame around this client area.
    const int W = pixelsToTwips(width()) + kFrameWidth;
    const int H = pixelsToTwips(std::max(0, height() - menuHeight)) + kFrameHeight;
    resizeExplorer(m_geometry, W, H);
    auto place = [](QWidget* w, const QRect& twips) {
        w->setGeometry(twipsRect(twips.x(), twips.y(), twips.width(), twips.height()));
    };
    place(m_toolbarStrip, m_geometry.toolbar);
    place(m_statusStrip, m_geometry.status);
    place(m_folderTree, m_geometry.folders);
    place(m_fileList, m_geometry.files);
    m_statusLabel->setGeometry(twipsToPixels(kStatusLabelLeft), 0,
                               std::max(0, m_statusStrip->width() - twipsToPixels(kStatusLabelLeft)),
                               m_statusStrip->height());
    // The folders end at H − 888 twips while the status starts at H − 970. Raising the strip keeps
    // it above that 82-twip overlap.
    m_statusStrip->raise();
}

void FloppyExplorer::closeEvent(QCloseEvent* event) {
    // closed ends the loop in showFloppyExplorer; the window itself is deleted there.
    event->accept();
    emit closed();
}

QString FloppyExplorer::selectedFile() const {
    // The file commands work in the folder the tree and the status show; a list standing for any other
    // folder offers nothing to them.
    if (m_fileList->path() != m_folderTree->path())
        return {};
    return m_fileList->selectedFileName();
}

QString FloppyExplorer::status() const {
    return m_statusLabel->text();
}

void FloppyExplorer::setStatus(const QString& text) {
    m_statusLabel->setText(text);
}

bool FloppyExplorer::permitted(int command) const {
    return m_permitted[static_cast<size_t>(command)];
}

void FloppyExplorer::runCommand(int command) {
    // Every command path passes here, so a denied command does nothing however it is reached.
    if (!permitted(command))
        return;
    switch (command) {
    case CmdRefresh:
        refresh();
        break;
    case CmdExit:
        exitExplorer();
        break;
    case CmdNewFolder:
        newFolder();
        break;
    // Both delete commands reuse the key handlers by passing the Delete key.
    case CmdDeleteFolder:
        deleteFolderKey(Qt::Key_Delete);
        break;
    case CmdCopyFile:
        copyFile();
        break;
    case CmdDeleteFile:
        deleteFileKey(Qt::Key_Delete);
        break;
    case CmdRenameFile:
        renameFile();
        break;
    case CmdMoveFile:
        moveFile();
        break;
    default:
        break;
    }
}

void FloppyExplorer::refresh() {
    if (!permitted(CmdRefresh))
        return;
    setStatus(QStringLiteral("Refreshing..."));
    // Rereads the list before the tree; the list's refresh keeps the selected file if it is still
    // there.
    m_fileList->refresh();
    m_folderTree->refresh();
    setStatus(m_folderTree->path());
}

void FloppyExplorer::exitExplorer() {
    close();
}

void FloppyExplorer::newFolder() {
    if (!permitted(CmdNewFolder))
        return;
    // Cancel gives an empty name, which names the current folder itself.
    const QString name = MessageBox::inputBox(this, QStringLiteral("Enter new folder name:"),
                                              QStringLiteral("New Folder"), {}, m_session)
                             .value_or(QString());
    // The folder path ends with a backslash, so "A:\" plus "NEW" gives "A:\NEW", with no doubled
    // separator.
    const QString parent = withBackslash(m_folderTree->path());
    const QString newPath = parent + name;
    // A name that is no single entry ("..", "a\b", "x/y") is refused like a name the disk cannot hold.
    const bool plain = DriveA::isPlainName(name);
    // Only plain names are checked for an existing folder. Any other name goes straight to the
    // failure branch below.
    if (plain && DriveAFiles::folderExists(m_drive, newPath)) {
        MessageBox::show(this, QStringLiteral("Folder ") + newPath + QStringLiteral(" already exists!"),
                         QStringLiteral("New Folder Error"), MessageBox::Icon::Warning,
                         MessageBox::Buttons::Ok, m_session);
        return;
    }
    setStatus(QStringLiteral("Creating folder ") + name + QStringLiteral("..."));
    // This preset reason is logged when the name is not plain, because createFolder is then never
    // called to replace it.
    QString reason = Text("not a single folder name");
    if (plain && DriveAFiles::createFolder(m_drive, newPath, &reason)) {
        // The tree moves into the new folder, and the list is pointed at whatever path the tree
        // settled on.
        m_folderTree->setPath(newPath);
        m_folderTree->refresh();
        m_fileList->setPath(m_folderTree->path());
        setStatus(m_folderTree->path());
    } else {
        warnFailed("create the folder", newPath, reason);
        // The status returns to the parent folder, with its trailing backslash.
        setStatus(parent);
    }
}

void FloppyExplorer::deleteFolderKey(int key) {
    const QString path = m_folderTree->path();
    // Never deletes the root or an empty path. It also refuses when the "&Edit" entry for Delete
    // Folder is hidden.
    if (key != Qt::Key_Delete || path.isEmpty() || path == DriveA::root() || !permitted(CmdDeleteFolder) ||
        !m_editItem[CmdDeleteFolder]->isVisible())
        return;
    if (MessageBox::show(this,
                         QStringLiteral("Delete folder ") + path + QStringLiteral(" and all files in it?"),
                         QStringLiteral("Confirm Delete"), MessageBox::Icon::None, MessageBox::Buttons::YesNo,
                         m_session) != MessageBox::Answer::Yes)
        return;
    setStatus(QStringLiteral("Deleting ") + path + QStringLiteral("..."));
    if (QString reason; !DriveAFiles::deleteFolder(m_drive, path, &reason))
        warnFailed("delete the folder", path, reason);
    // Whether or not the delete worked, the tree goes back to the root and the list follows it.
    m_folderTree->setPath(DriveA::root());
    m_folderTree->refresh();
    m_fileList->setPath(m_folderTree->path());
    setStatus(m_folderTree->path());
}

void FloppyExplorer::copyFile() {
    if (!permitted(CmdCopyFile))
        return;
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const QString folder = withBackslash(m_folderTree->path());
    const QString source = folder + name;
    // For folder "A:\DOCS\" and file "X.TXT" the copy is "A:\DOCS\Copy of X.TXT".
    const QString destination = folder + QStringLiteral("Copy of ") + name;
    // Asks only when the copy already exists; any answer but Yes ends without copying.
    if (DriveAFiles::fileExists(m_drive, destination) &&
        MessageBox::show(this, QStringLiteral("Copy over file ") + destination + QStringLiteral("?"),
                         QStringLiteral("Verify Over-Write"), MessageBox::Icon::None,
                         MessageBox::Buttons::YesNo, m_session) != MessageBox::Answer::Yes)
        return;
    setStatus(QStringLiteral("Copying file ") + source + QStringLiteral("..."));
    if (QString reason; !DriveAFiles::copyFile(m_drive, source, destination, &reason))
        warnFailed("copy", source + QStringLiteral(" to ") + destination, reason);
    m_fileList->refresh();
    setStatus(source);
}

void FloppyExplorer::deleteFileKey(int key) {
    // The prompt shows the bare name; the full path is built only after Yes.
    const QString name = selectedFile();
    if (key != Qt::Key_Delete || name.isEmpty() || !permitted(CmdDeleteFile) ||
        !m_editItem[CmdDeleteFile]->isVisible())
        return;
    if (MessageBox::show(this, QStringLiteral("Delete file ") + name + QStringLiteral("?"),
                         QStringLiteral("Confirm Delete"), MessageBox::Icon::None, MessageBox::Buttons::YesNo,
                         m_session) != MessageBox::Answer::Yes)
        return;
    const QString path = withBackslash(m_folderTree->path()) + name;
    setStatus(QStringLiteral("Deleting ") + path + QStringLiteral("..."));
    if (QString reason; !DriveAFiles::deleteFile(m_drive, path, &reason))
        warnFailed("delete", path, reason);
    m_fileList->refresh();
    setStatus(m_folderTree->path());
}

void FloppyExplorer::renameFile() {
    if (!permitted(CmdRenameFile))
        return;
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    const QString newName =
        MessageBox::inputBox(this, QStringLiteral("Enter new file name for ") + name + QStringLiteral(":"),
                             QStringLiteral("Rename File"), {}, m_session)
            .value_or(QString());
    const QString folder = withBackslash(m_folderTree->path());
    const QString source = folder + name;
    const QString destination = folder + newName;
    const bool plain = DriveA::isPlainName(newName);
    // Asks before replacing an existing file; any answer but Yes leaves both files untouched.
    if (plain && DriveAFiles::fileExists(m_drive, destination) &&
        MessageBox::show(this, QStringLiteral("Copy over file ") + newName + QStringLiteral("?"),
                         QStringLiteral("Verify Over-Write"), MessageBox::Icon::None,
                         MessageBox::Buttons::YesNo, m_session) != MessageBox::Answer::Yes)
        return;
    setStatus(QStringLiteral("Renaming ") + name + QStringLiteral(" to ") + newName + QStringLiteral("..."));
    // The source goes only once its copy is made.
    QString reason = Text("not a single file name");
    // A rename is a copy followed by deleting the source, and the source is only deleted after the
    // copy succeeds.
    const bool copied = plain && DriveAFiles::copyFile(m_drive, source, destination, &reason);
    // Cancel gives an empty name, which names the file itself: nothing was asked for, nothing failed.
    if (!copied && !newName.isEmpty())
        warnFailed("rename", source + QStringLiteral(" to ") + destination, reason);
    m_fileList->refresh();
    // A second reread drops the removed source from the list.
    if (copied) {
        if (!DriveAFiles::deleteFile(m_drive, source, &reason))
            warnFailed("remove the renamed", source, reason);
        m_fileList->refresh();
    }
    setStatus(destination);
}

void FloppyExplorer::moveFile() {
    if (!permitted(CmdMoveFile))
        return;
    const QString name = selectedFile();
    if (name.isEmpty())
        return;
    {
        // The dialog reports its choice through MoveDestination.
        MoveFileDialog dialog(m_drive, this);
        dialog.setPath(m_folderTree->path());
        // Cleared before the dialog runs, so that a value left by an earlier move cannot be taken
        // as this dialog's answer.
        MoveDestination.clear();
        // While the dialog runs, it is the window on top over the lock; this ends when the scope
        // closes.
        const WindowOnTop onTop(m_session, &dialog);
        dialog.exec();
    }
    // Without a window manager the keyboard would stay with the closed dialog.
    activateWindow();
    // Cancel or no folder chosen means nothing moves.
    if (MoveDestination == kMoveCancelled || MoveDestination.isEmpty())
        return;
    setStatus(QStringLiteral("Moving file ") + name + QStringLiteral(" to folder ") + MoveDestination +
              QStringLiteral("..."));
    const QString source = withBackslash(m_folderTree->path()) + name;
    // The file keeps its name in the chosen folder: "A:\B" and "X.TXT" give "A:\B\X.TXT".
    const QString destination = withBackslash(MoveDestination) + name;
    // The source is deleted only after the copy succeeds; a failed copy leaves the source where it
    // was.
    if (QString reason; !DriveAFiles::copyFile(m_drive, source, destination, &reason))
        warnFailed("move", source + QStringLiteral(" to ") + destination, reason);
    else if (!DriveAFiles::deleteFile(m_drive, source, &reason))
        warnFailed("remove the moved", source, reason);
    m_fileList->refresh();
    setStatus(m_folderTree->path());
}

} // namespace wh
