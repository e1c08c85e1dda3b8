#pragma once
// The shell's side of the channel to wardenhouse-guard, the small program the kiosk session runs and that
// starts the shell. The guard passes a pipe (WARDENHOUSE_GUARD_FD), its cover's window
// (WARDENHOUSE_GUARD_COVER) and, when it restarts a shell that died, the cause (WARDENHOUSE_RESTARTED_AFTER).
// All are taken from the environment once, before any program is
// started, so that no program inherits them. Without a guard every call does nothing.

#include <QString>

class QObject;

namespace wh::guardlink {

// Takes the channel and the cause from the environment (the first call only).
void take();
// True when a guard started this shell.
bool present();
// Tells the guard one word ("ready", "exit", "alive"); see wardenhouse-guard.
void say(const char* word);
// The guard's cover window (an X window id), which stays directly beneath the lock screen; 0 without a guard.
unsigned long coverWindow();
// Says "alive" every second from the event loop of owner's thread, for as long as owner lives: a shell whose
// loop stops (SIGSTOP, a hang) falls silent and the guard replaces it. Nothing without a guard.
void startHeartbeat(QObject* owner);
// The end of the shell before this one ("killed by signal 9"), when the guard restarted it; else "".
QString restartCause();

} // namespace wh::guardlink
