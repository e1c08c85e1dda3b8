#pragma once
// The auto-load file from the command line, for setting up a row of machines with any fleet tool:
// `--export-autoload FILE [--include LIST]` writes this machine's configuration as an auto-load file, and
// `--install-autoload FILE` installs one without a question. Neither needs a display.

#include "autoload/AutoLoadFile.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace wh {

// The short names of --include, one per check box of the disk dialog, in the dialog's order:
// shortcut, background, buttonfont, buttons, explorer, password, recordlog, saver, title, users.
QStringList autoLoadIncludeNames();

// A comma-separated list of those names ("all" for every one). No value, and `error` says why, for an
// unknown name or an empty list.
std::optional<AutoLoadSelection> parseAutoLoadInclude(const QString& list, QString* error);

// Exit codes of the two commands.
enum AutoLoadCommandExit {
    CommandDone = 0,
    CommandFailed = 1,  // the file could not be read or written, or it was refused
    CommandRefused = 4, // neither root nor the data folder's owner ran it
};

// Run by root or the data folder's owner; root acts as the owner (the owner's settings store, files the
// owner keeps). Each prints one line saying what it did, or why it did not, and returns the exit code.
int exportAutoLoadCommand(const QString& dataFolder, const QString& fileName,
                          const AutoLoadSelection& selection);
int installAutoLoadCommand(const QString& dataFolder, const QString& fileName);

} // namespace wh
