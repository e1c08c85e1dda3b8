/*
 * Keeps a tree of drive A:'s folders in step with one opened path, reading the folders lazily.
 * Each item holds its shown path and a flag telling whether its subfolders have been read.
 * populate reads one level, findItem walks a path down level by level and reads unread levels on
 * the way, and rebuild reads again from the root while restoring the expanded folders. setPath,
 * refresh and the current-item handler emit pathChanged only when m_path really changes. m_quiet
 * keeps selection moves made from code from being taken as the user opening a folder.
 */
#include "explorer/FolderTree.h"

#include "explorer/DriveA.h"
#include "explorer/ExplorerRules.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QTreeWidgetItemIterator>

#include <algorithm>

namespace wh {

namespace {
// Item data roles: the item's full shown path, and whether its subfolders have already been read
// into it.
constexpr int PathRole = Qt::UserRole;
constexpr int ReadRole = Qt::UserRole + 1;

// "A:\DOCS\SUB" → "A:\DOCS"; "A:\DOCS" → "A:\"; "A:\" → "".
QString parentOf(const QString& shown) {
    // Three characters or fewer is the root "A:\" itself, which has no parent; the empty result
    // ends the climb in refresh.
    if (shown.size() <= 3)
        return {};
    // A last backslash at index 2 belongs to the root, so "A:\DOCS" (cut 2) gives "A:\" with its
    // backslash kept, while "A:\DOCS\SUB" (cut 7) gives "A:\DOCS".
    const qsizetype cut = shown.lastIndexOf(QLatin1Char('\\'));
    return cut <= 2 ? shown.left(3) : shown.left(cut);
}
} // namespace

FolderTree::FolderTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformRowHeights(true);
    // Only the first expansion reads the folder; after that the read flag keeps the items already
    // there.
    connect(this, &QTreeWidget::itemExpanded, this, [this](QTreeWidgetItem* item) {
        if (!item->data(0, ReadRole).toBool())
            populate(item);
    });
    connect(this, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem*) { onCurrentItemChanged(current); });
    connect(this, &QTreeWidget::itemClicked, this, [this] { emit folderClicked(); });
}

void FolderTree::setDrive(const DriveA* drive) {
    m_drive = drive;
}

QTreeWidgetItem* FolderTree::makeFolder(const QString& shownPath, const QString& text, const QIcon& icon,
                                        bool hasFolders) {
    // The read flag starts false so the first expansion or findItem fills the item; until then
    // ShowIndicator gives an expand mark with no children present, which is why hasFolders must
    // come from the drive.
    auto* item = new QTreeWidgetItem;
    item->setText(0, text);
    item->setIcon(0, icon);
    item->setData(0, PathRole, shownPath);
    item->setData(0, ReadRole, false);
    item->setChildIndicatorPolicy(hasFolders ? QTreeWidgetItem::ShowIndicator
                                             : QTreeWidgetItem::DontShowIndicatorWhenChildless);
    return item;
}

void FolderTree::populate(QTreeWidgetItem* item) {
    // Saved and restored rather than cleared, because rebuild and setPath already hold m_quiet and
    // must still hold it afterwards; a current-item change caused by dropping the old children is
    // ignored.
    const bool wasQuiet = m_quiet;
    m_quiet = true;
    qDeleteAll(item->takeChildren());
    const QString path = item->data(0, PathRole).toString();
    // Only this folder is read, and of each subfolder no more than whether it holds folders (for its
    // expand mark): a folder's own subfolders are read when it is expanded. The items go in at once.
    QList<QTreeWidgetItem*> children;
    // Without a drive the item still ends up marked as read, and empty.
    if (m_drive) {
        const QIcon icon = style()->standardIcon(QStyle::SP_DirIcon);
        const QString prefix = withBackslash(path);
        for (const DriveA::Subfolder& sub : m_drive->subfolders(path))
            children << makeFolder(prefix + sub.name, sub.name, icon, sub.hasFolders);
    }
    item->addChildren(children);
    item->setData(0, ReadRole, true);
    // Once read, the mark shows only when subfolders were actually found.
    item->setChildIndicatorPolicy(QTreeWidgetItem::DontShowIndicatorWhenChildless);
    m_quiet = wasQuiet;
}

QTreeWidgetItem* FolderTree::findItem(const QString& shownPath) {
    QTreeWidgetItem* item = topLevelItem(0);
    if (!item || shownPath.size() < 3)
        return nullptr;
    // Parts are matched from the root down: "A:\DOCS\SUB" drops "A:\", then looks for a child
    // "DOCS" and below it "SUB". A trailing backslash is ignored. Null comes back when there is no
    // top item, the path is shorter than three characters, or a part is missing.
    QString rest = shownPath.mid(3);
    if (rest.endsWith(QLatin1Char('\\')))
        rest.chop(1);
    if (rest.isEmpty())
        return item;
    for (const QString& part : rest.split(QLatin1Char('\\'))) {
        if (!item->data(0, ReadRole).toBool())
            populate(item);
        QTreeWidgetItem* next = nullptr;
        for (int i = 0; i < item->childCount() && !next; ++i)
            if (item->child(i)->text(0) == part)
                next = item->child(i);
        if (!next)
            return nullptr;
        item = next;
    }
    return item;
}

void FolderTree::rebuild() {
    // The paths are gathered before clear() deletes the items they come from.
    QStringList expanded;
    for (QTreeWidgetItemIterator it(this); *it; ++it)
        if ((*it)->isExpanded())
            expanded << (*it)->data(0, PathRole).toString();
    // Shorter paths first, so each parent is expanded before its subfolders.
    std::sort(expanded.begin(), expanded.end(),
              [](const QString& a, const QString& b) { return a.size() < b.size(); });

    // Quiet through the whole rebuild: clearing and refilling move the current item, and these
    // moves must not open a folder.
    m_quiet = true;
    clear();
    // The root is read at once, so its own expand mark is settled there.
    QTreeWidgetItem* root =
        makeFolder(DriveA::root(), DriveA::root(), style()->standardIcon(QStyle::SP_DriveFDIcon), false);
    addTopLevelItem(root);
    populate(root);
    root->setExpanded(true);
    // Folders that no longer exist are not found and are skipped.
    for (const QString& path : expanded)
        if (QTreeWidgetItem* item = findItem(path))
            item->setExpanded(true);
    m_quiet = false;
}

bool FolderTree::setPath(const QString& shownPath) {
    if (!m_drive)
        return false;
    // The value folderPath returns, not the given text, is what is searched for and stored.
    const auto shown = m_drive->folderPath(shownPath);
    if (!shown)
        return false;

    if (topLevelItemCount() == 0)
        rebuild();
    QTreeWidgetItem* item = findItem(*shown);
    // A missing item means the tree is older than the drive, so it is rebuilt once before giving
    // up.
    if (!item) { // made since the tree was last read
        rebuild();
        item = findItem(*shown);
    }
    if (!item)
        return false;

    // Parents are expanded, which reads them if needed, and the item is made current while quiet,
    // so pathChanged comes only once, from the comparison below.
    m_quiet = true;
    for (QTreeWidgetItem* p = item->parent(); p; p = p->parent())
        p->setExpanded(true);
    setCurrentItem(item);
    scrollToItem(item);
    m_quiet = false;
    if (*shown != m_path) {
        m_path = *shown;
        emit pathChanged(m_path);
    }
    return true;
}

void FolderTree::refresh() {
    rebuild();
    QString path = m_path;
    QTreeWidgetItem* item = nullptr;
    // Climbs from the old path toward the root: if "A:\DOCS\SUB" is gone, "A:\DOCS" is tried, then
    // "A:\". With m_path empty the loop never runs and nothing is selected.
    while (!path.isEmpty()) {
        item = findItem(path);
        if (item)
            break;
        path = parentOf(path);
    }
    if (!item)
        return;
    m_quiet = true;
    setCurrentItem(item);
    scrollToItem(item);
    m_quiet = false;
    if (path != m_path) {
        m_path = path;
        emit pathChanged(m_path);
    }
}

void FolderTree::onCurrentItemChanged(QTreeWidgetItem* current) {
    // Only changes made by the user get past m_quiet.
    if (m_quiet || !current)
        return;
    const QString path = current->data(0, PathRole).toString();
    if (path == m_path)
        return;
    if (!m_drive || !m_drive->folderPath(path)) {
        // Gone since the tree was read: read it again once this signal is over.
        QTimer::singleShot(0, this, &FolderTree::refresh);
        return;
    }
    m_path = path;
    emit pathChanged(m_path);
}

void FolderTree::keyPressEvent(QKeyEvent* event) {
    // Delete never reaches the tree's own key handling; the owner decides what it does through the
    // signal.
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        event->accept();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void FolderTree::mousePressEvent(QMouseEvent* event) {
    // The base class runs first, so a right click has already moved the current item when the
    // signal is sent. The position is mapped from viewport coordinates, as the signal's
    // declaration promises.
    QTreeWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed(viewport()->mapTo(this, event->position().toPoint()));
}

} // namespace wh
