/*
 * Turns a bare program name into an executable path: the data folder first, then PATH, else the
 * name itself.
 */
#include "platform/ProgramLookup.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace wh {

QString findProgram(const QString& name, const QString& dataFolder) {
    if (name.isEmpty() || name.contains(QLatin1Char('/')))
        return name;
    if (!dataFolder.isEmpty()) {
        const QFileInfo local(QDir(dataFolder), name);
        // Only an executable regular file counts; a folder of that name falls through to PATH.
        if (local.isFile() && local.isExecutable())
            return local.absoluteFilePath();
    }
    const QString onPath = QStandardPaths::findExecutable(name);
    return onPath.isEmpty() ? name : onPath;
}

} // namespace wh
