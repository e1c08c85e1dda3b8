#pragma once
// The open-file dialog in one call, behind a test seam (tests queue the next chosen path).

#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

class QWidget;

namespace wh {

// Splits a path at its last "/": the folder up to and including it, and the file name after it. A path
// without a "/" gives the whole text as folder and an empty file name.
std::pair<QString, QString> splitPath(const QString& path);

struct FileFilter {
    QString description; // "All Files (*.*)"
    QString pattern;     // "*.*", several masks separated by ";"
    // Lists only the files this user may run (and the folders to reach them), whatever their names: Linux
    // programs carry no telling extension.
    bool programsOnly = false;
};

// Shows the open-file dialog modal to the owner. Returns the full path of the chosen file, or an empty text
// when the user cancels.
QString showOpenDialog(QWidget* owner, const QString& initialFileName, const QString& initialFolder,
                       const std::vector<FileFilter>& filters, int filterIndex,
                       const QString& defaultExtension, const QString& title, int flags = 0);

// Test seam: the next ShowOpenDialog returns this path without opening a window ("" = cancelled), and
// records its arguments (title|folder|file|filter descriptions joined by ";").
void setNextOpenFileName(const QString& path);
QStringList& openDialogCalls();

} // namespace wh
