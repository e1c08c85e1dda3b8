#pragma once
// Where a program named without a folder is found: the data folder first, where the programs a kiosk
// offers are kept beside its lists, then the folders of PATH.

#include <QString>

namespace wh {

// The program a command's first word names. A name with a "/" is a path and is returned as it stands; a
// bare name becomes the executable file of that name in dataFolder, else the one PATH finds, else it is
// returned unchanged (starting it then fails and says so).
QString findProgram(const QString& name, const QString& dataFolder);

} // namespace wh
