#pragma once
// The events the log records. Each is written to usage.log as its two-digit number ("00" … "26"), so the
// numbers are part of the file format and never change.

namespace wh {

enum class EventCode {
    ResetLog = 0,              // "Reset Log"
    Accessed = 1,              // "Accessed"
    ShutdownRequested = 2,     // "Attempted Shutdown"
    ShutdownCompleted = 3,     // "Completed Shutdown"
    RestartRequested = 4,      // "Attempted Restart"
    RestartCompleted = 5,      // "Completed Restart"
    AdminLoginAttempted = 6,   // "Attempted Admin Login"
    AdminLoginFailed = 7,      // "Failed Admin Login - " + what was typed
    AdminLogin = 8,            // "Completed Admin Login - Admin"
    ProgramRun = 9,            // "Run Program - " + the button's caption
    AdminPasswordChanged = 10, // "Admin Password Change - Admin"
    RootPasswordChanged = 11,  // "Admin Password Change - Root"
    SettingsChanged = 12,      // "Settings Changed"
    ButtonAdded = 13,          // "Added Button - " + the caption
    ButtonEdited = 14,         // "Edited Button - " + the caption
    LogViewed = 15,            // "Viewed Log"
    RootLogin = 16,            // "Completed Admin Login - Root"
    DosModeEntered = 17,       // "Entered MS-DOS Mode"
    ScreenSaverStarted = 18,   // "Started Screen Saver"
    ScreenSaverExited = 19,    // "Exited Screen Saver"
    UserLogin = 20,            // "Completed User Login - " + the user name
    UserLoginFailed = 21,      // "Failed User Login - " + name and masked password
    LoggedOut = 22,            // "Logged Out"
    AutoLoadInstalled = 23,    // "Auto-Load File Installed"
    AutoLoadCreated = 24,      // "Auto-Load File Created"
    FloppyExplorerOpened = 25, // "Floppy Explorer Opened"
    ShellRestarted = 26,       // "Shell Restarted - " + how the shell before ended (wardenhouse-guard)
};

} // namespace wh
