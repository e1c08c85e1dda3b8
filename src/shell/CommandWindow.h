#pragma once
// The command window a "&MS-DOS" button opens: the prompt that tells how to leave it, then the terminal
// the deployment names.

#include <QString>

#include <optional>

class QWidget;

namespace wh {

struct AppContext;
class LockSession;

// Logs the request and asks over the lock; the command line to run after OK, none after Cancel (or when
// the owner went away while the prompt was up).
std::optional<QString> askCommandWindow(AppContext& ctx, QWidget* owner, LockSession* session);

// "CommandShell", else the default terminal, else the one every X installation has.
QString commandWindowProgram(const QString& commandShell);

} // namespace wh
