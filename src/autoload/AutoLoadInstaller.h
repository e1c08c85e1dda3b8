#pragma once
// The offer, made while the main screen loads, to install an auto-load file found on drive A:.

#include <functional>

class QWidget;

namespace wh {

struct Services;
class LockSession;

// Looks for "A:\autoload.whd" and, when there is one, asks whether to install it (the prompt dialog),
// then asks for the administrator's password, checks the whole file and installs it with a progress
// window. applySettings runs after a successful installation, before the success message, to put the
// installed background, button font and title on the main screen. Returns true when something was
// installed; false when there was no file, the offer was declined, the password was wrong or the file was
// refused — nothing has changed then. The file is checked whole before the password is asked, and the
// password prompt shows what it would change. Over the lock (a session given) every window it shows is the
// session's window on top, with the grabs, while it is up.
bool installAutoLoadFile(const Services& ctx, QWidget* mainScreen,
                         const std::function<void()>& applySettings = {}, LockSession* session = nullptr);

} // namespace wh
