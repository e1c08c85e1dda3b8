#pragma once
// SpecialActions: what a button whose path starts with "&" does on the lock screen: the admin log-in,
// the command window, the user log-out, Floppy Explorer, shutdown and restart (config/SpecialPaths names
// them).

#include <QObject>
#include <QString>

namespace wh {

class LockScreen;

// "CommandShell", else the default terminal, else the one every X installation has.
QString commandWindowProgram(const QString& commandShell);

class SpecialActions final : public QObject {
    Q_OBJECT
  public:
    // A helper of the screen (its child): it lives as long as the screen.
    explicit SpecialActions(LockScreen& screen);

    // Runs the special action a path names ("&Admin", "&ShutDown", …), or nothing.
    void run(const QString& path);

  signals:
    // The admin password was given and the lock let go.
    void adminUnlocked();

  private:
    void runAdminLogIn();
    void runCommandWindow();
    void logOut();
    void runFloppyExplorer();
    void runPowerAction(bool shutdown);

    LockScreen& m_screen;
};

} // namespace wh
