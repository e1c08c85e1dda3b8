#include "platform/fake/FakePlatform.h"

namespace wh {

void FakePlatform::lockShell(QWindow* w) {
    ++lockCount;
    locked = true;
    grabbed = true;
    cover = w;
}

void FakePlatform::unlockShell() {
    ++unlockCount;
    locked = false;
    grabbed = false;
}

bool FakePlatform::runProgram(const QString& commandLine, const QString& workingFolder) {
    programs.append(commandLine);
    workingFolders.append(workingFolder);
    if (programStarts && onRunProgram)
        onRunProgram(commandLine);
    return programStarts;
}

void FakePlatform::createAssociation(const QString& extension, const QString& typeName,
                                     const QString& openCommand, const QString& description,
                                     const QString& iconFile, int iconIndex) {
    associations.append(
        QStringList{extension, typeName, openCommand, description, iconFile, QString::number(iconIndex)}.join(
            QLatin1Char('|')));
}

} // namespace wh
