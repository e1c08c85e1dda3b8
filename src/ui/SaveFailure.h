#pragma once
// What the user is told when a file of the program cannot be written. The file then keeps what it held (every
// save writes a new file and puts it in place only when it is whole), and the window that saved says so
// instead of reporting a success that did not happen.

#include <QString>

class QWidget;

namespace wh {

class LockSession;
struct Services;

// One message box, title "Error": what could not be saved and the file that keeps its old contents.
void reportSaveFailure(QWidget* parent, const QString& what, const QString& fileName,
                       LockSession* session = nullptr);

// Saves the button list; when it cannot be written, reports it and answers false.
bool saveButtonList(const Services& services, QWidget* parent);

} // namespace wh
