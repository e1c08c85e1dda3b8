#include "explorer/FileList.h"

#include "explorer/DriveA.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QStyle>

#include <filesystem>

namespace fs = std::filesystem;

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
    if (!m_drive)
        return false;
    const auto local = m_drive->resolve(shownPath);
    std::error_code ec;
    if (!local || !fs::is_directory(fs::symlink_status(*local, ec)) || ec)
        return false;
    const auto shown = m_drive->shownPath(*local);
    if (!shown)
        return false;
    m_path = *shown;
    fill({});
    return true;
}

void FileList::refresh() {
    fill(selectedFileName());
}

void FileList::fill(const QString& keepSelected) {
    const bool wasFilling = m_filling;
    m_filling = true;
    clear();
    if (m_drive && !m_path.isEmpty()) {
        const QIcon icon = style()->standardIcon(QStyle::SP_FileIcon);
        for (const QString& name : m_drive->fileNames(m_path)) {
            auto* item = new QListWidgetItem(icon, name, this);
            if (name == keepSelected)
                setCurrentItem(item);
        }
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
