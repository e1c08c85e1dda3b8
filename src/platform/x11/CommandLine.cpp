/*
 * Splits a command line into a program and its arguments, preferring the longest leading part that
 * names a program so that blanks inside paths survive. It also maps a ".scr" path in the screen
 * saver folder to the executable of the same name without the suffix.
 */
#include "platform/x11/CommandLine.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

namespace wh {

namespace {
bool isBlank(QChar c) {
    return c == QLatin1Char(' ') || c == QLatin1Char('\t');
}
} // namespace

ProgramCall splitProgramCommand(const QString& commandLine,
                                const std::function<bool(const QString&)>& namesProgram) {
    const QString line = commandLine.trimmed();
    auto byWords = [](const QString& text) {
        ProgramCall call;
        QStringList words = QProcess::splitCommand(text);
        if (!words.isEmpty())
            call.program = words.takeFirst();
        call.arguments = words;
        return call;
    };
    // A quoted line, or one with no predicate, gets only the plain word split.
    if (line.isEmpty() || line.startsWith(QLatin1Char('"')) || !namesProgram)
        return byWords(line);
    // The whole line first, then each shorter part ending before a blank.
    for (qsizetype end = line.size(); end > 0;) {
        const QString part = line.left(end);
        if (part.contains(QLatin1Char('/')) && namesProgram(part)) {
            ProgramCall call;
            call.program = part;
            call.arguments = QProcess::splitCommand(line.mid(end));
            return call;
        }
        // The next blank to the left, and the last character before it and its neighbours.
        qsizetype blank = end - 1;
        // Walks left past the current word, then past the blanks before it, so a part never ends
        // in a blank: after "/opt/My Games/run -x" comes "/opt/My Games/run".
        while (blank >= 0 && !isBlank(line.at(blank)))
            --blank;
        while (blank > 0 && isBlank(line.at(blank - 1)))
            --blank;
        // When no blank is left, end becomes -1, which ends the search and falls back to words.
        end = blank;
    }
    return byWords(line);
}

QString systemSaverFor(const QString& program, const QString& saverFolder, const QString& workingFolder) {
    if (saverFolder.isEmpty() || !program.endsWith(QLatin1String(".scr")))
        return {};
    const QFileInfo given(QDir(workingFolder.isEmpty() ? QDir::currentPath() : workingFolder), program);
    // Compares canonical paths, so links and ".." resolve to the folder they reach; a missing
    // folder gives an empty path and no match.
    const QString folder = QFileInfo(saverFolder).canonicalFilePath();
    if (folder.isEmpty() || given.absoluteDir().canonicalPath() != folder)
        return {};
    // Drops ".scr": "savers/foo.scr" gives "foo", and a bare ".scr" gives an empty name.
    const QString name = given.fileName().chopped(4);
    if (name.isEmpty())
        return {};
    const QFileInfo hack(folder + QLatin1Char('/') + name);
    return hack.isFile() && hack.isExecutable() ? hack.absoluteFilePath() : QString();
}

} // namespace wh
