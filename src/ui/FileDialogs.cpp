#include "ui/FileDialogs.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QQueue>
#include <QSortFilterProxyModel>

namespace wh {

namespace {
QQueue<QString>& nextNames() {
    static QQueue<QString> q;
    return q;
}

// The dialog matches masks itself: "*.*" means every file, also the many Linux programs without a dot.
QString QtPattern(const QString& pattern) {
    QStringList masks;
    for (const QString& m : pattern.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const QString mask = m.trimmed();
        masks.append(mask == QLatin1String("*.*") ? QStringLiteral("*") : mask);
    }
    return masks.join(QLatin1Char(' '));
}
// Hides the files that cannot be run while a programs filter is chosen; folders always stay.
class ProgramFilter final : public QSortFilterProxyModel {
  public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

    void setProgramsOnly(bool on) {
        if (on == m_programsOnly)
            return;
        m_programsOnly = on;
        invalidateFilter();
    }

  protected:
    bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (!m_programsOnly || !files)
            return true;
        const QModelIndex index = files->index(row, 0, parent);
        if (files->isDir(index))
            return true;
        const QFileInfo info = files->fileInfo(index);
        return info.isFile() && info.isExecutable();
    }

  private:
    bool m_programsOnly = false;
};

} // namespace

std::pair<QString, QString> splitPath(const QString& path) {
    const qsizetype slash = path.lastIndexOf(QLatin1Char('/'));
    if (slash < 0)
        return {path, QString()};
    return {path.left(slash + 1), path.mid(slash + 1)};
}

QString showOpenDialog(QWidget* owner, const QString& initialFileName, const QString& initialFolder,
                       const std::vector<FileFilter>& filters, int filterIndex,
                       const QString& defaultExtension, const QString& title, int flags) {
    Q_UNUSED(flags); // both callers ask for no options
    QStringList descriptions;
    QStringList nameFilters;
    for (const FileFilter& f : filters) {
        descriptions.append(f.description);
        // The description is shown as given; the masks in the trailing parentheses are hidden again below.
        nameFilters.append(f.description + QStringLiteral(" (") + QtPattern(f.pattern) + QLatin1Char(')'));
    }

    if (!nextNames().isEmpty()) {
        openDialogCalls().append(
            QStringList{title, initialFolder, initialFileName, descriptions.join(QLatin1Char(';'))}.join(
                QLatin1Char('|')));
        return nextNames().dequeue();
    }

    QFileDialog dlg(owner, title);
    dlg.setOption(QFileDialog::DontUseNativeDialog, true);
    dlg.setOption(QFileDialog::HideNameFilterDetails, true);
    dlg.setAcceptMode(QFileDialog::AcceptOpen);
    dlg.setFileMode(QFileDialog::AnyFile);
    dlg.setWindowModality(Qt::WindowModal);
    // The views show the files through this filter, set before the folder so its listing passes through it.
    auto* programFilter = new ProgramFilter(&dlg);
    dlg.setProxyModel(programFilter);
    const auto followChosenFilter = [&dlg, &filters, &nameFilters, programFilter] {
        const QString chosen = dlg.selectedNameFilter(); // shown without its masks
        bool programsOnly = false;
        for (size_t i = 0; i < filters.size(); ++i)
            if (chosen == filters[i].description || chosen == nameFilters.at(static_cast<qsizetype>(i)))
                programsOnly = filters[i].programsOnly;
        programFilter->setProgramsOnly(programsOnly);
    };
    if (!initialFolder.isEmpty() && QFileInfo(initialFolder).isDir())
        dlg.setDirectory(initialFolder);
    if (!nameFilters.isEmpty()) {
        dlg.setNameFilters(nameFilters);
        const int index = filterIndex >= 1 && filterIndex <= nameFilters.size() ? filterIndex - 1 : 0;
        dlg.selectNameFilter(nameFilters.at(index));
    }
    followChosenFilter();
    // The filter box, whether the user or the program changes it.
    QObject::connect(&dlg, &QFileDialog::filterSelected, programFilter, followChosenFilter);
    if (auto* filterBox = dlg.findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
        QObject::connect(filterBox, &QComboBox::currentIndexChanged, programFilter, followChosenFilter);
    if (!initialFileName.isEmpty())
        dlg.selectFile(initialFileName);
    if (dlg.exec() != QDialog::Accepted)
        return QString();
    const QStringList chosen = dlg.selectedFiles();
    if (chosen.isEmpty())
        return QString();
    QString path = chosen.first();
    // The default extension completes a typed name that names no file as it stands; a file that exists is
    // returned unchanged, so a program without an extension can be chosen.
    if (!defaultExtension.isEmpty() && !QFileInfo::exists(path)) {
        const QString ext = defaultExtension.startsWith(QLatin1Char('.'))
                                ? defaultExtension
                                : QLatin1Char('.') + defaultExtension;
        if (QFileInfo::exists(path + ext))
            path += ext;
    }
    return path;
}

void setNextOpenFileName(const QString& path) {
    nextNames().enqueue(path);
}

QStringList& openDialogCalls() {
    static QStringList calls;
    return calls;
}

} // namespace wh
