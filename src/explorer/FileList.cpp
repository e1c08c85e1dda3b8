#include "explorer/FileList.h"

#include "explorer/DriveA.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QSignalBlocker>
#include <QStyle>

namespace wh {

FileList::FileList(QWidget* parent) : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    connect(this, &QListWidget::itemClicked, this, [this] { emit fileClicked(); });
    // Choosing a file with the arrow keys counts as a click, as in any list box.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (!m_filling && !selectedItems().isEmpty())
            emit fileClicked();
    });
}

void FileList::setDrive(const DriveA* drive) {
    m_drive = drive;
}

bool FileList::setPath(const QString& shownPath) {
    // The list always stands for the folder it was given, even one it cannot read now: a list left on the
    // folder before would offer its files for commands meant for this one.
    const auto shown = m_drive ? m_drive->folderPath(shownPath) : std::nullopt;
    m_path = shown ? *shown : shownPath;
    fill({});
    return shown.has_value();
}

void FileList::refresh() {
    fill(selectedFileName());
}

void FileList::fill(const QString& keepSelected) {
    const bool wasFilling = m_filling;
    m_filling = true;
    clear();
    if (m_drive && !m_path.isEmpty()) {
        // A full disk holds thousands of files: they go in as one insertion, not one each.
        insertItems(0, m_drive->fileNames(m_path));
        {
            // The icons are set before the list is next laid out, so nobody needs telling of each.
            const QSignalBlocker quiet(model());
            const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
            for (int i = 0; i < count(); ++i)
                item(i)->setIcon(icon);
        }
        if (!keepSelected.isEmpty())
            for (QListWidgetItem* kept : findItems(keepSelected, Qt::MatchExactly | Qt::MatchCaseSensitive))
                setCurrentItem(kept);
    }
    m_filling = wasFilling;
}

QString FileList::selectedFileName() const {
    const QList<QListWidgetItem*> items = selectedItems();
    return items.isEmpty() ? QString() : items.first()->text();
}

void FileList::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Delete) {
        emit deletePressed();
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}

void FileList::mousePressEvent(QMouseEvent* event) {
    QListWidget::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit rightButtonPressed(viewport()->mapTo(this, event->position().toPoint()));
}

} // namespace wh
