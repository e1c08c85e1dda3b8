#pragma once
// How a command line becomes a program and its arguments, without a shell.

#include <QString>
#include <QStringList>

#include <functional>

namespace wh {

struct ProgramCall {
    QString program;
    QStringList arguments;
    bool operator==(const ProgramCall&) const = default;
};

// A line that begins with a double quote is split into words (double quotes group words). Otherwise the
// longest leading part that ends before a blank, holds a "/" and names a program (namesProgram) is the
// program, blanks and all, and the rest is split into arguments: "/opt/My Games/run -x" starts
// "/opt/My Games/run" with "-x", as the lines the administrator typed never needed quotes. When no such
// part names a program the line is split into words. An empty line gives an empty program.
ProgramCall splitProgramCommand(const QString& commandLine,
                                const std::function<bool(const QString&)>& namesProgram);

// The system's screen saver program that "FOLDER/NAME.scr" stands for, where FOLDER is the screen saver
// folder given and FOLDER/NAME an executable file; empty for any other path. Relative paths are taken
// from the working folder.
QString systemSaverFor(const QString& program, const QString& saverFolder, const QString& workingFolder);

} // namespace wh
