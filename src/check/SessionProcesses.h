#pragma once
// The kiosk session as /proc shows it: the shells (`wardenhouse`) and guards (`wardenhouse-guard`) running,
// with their parents, accounts and command lines.

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace wh {

struct SessionProcess {
    int pid = 0;
    int parent = 0;
    unsigned uid = 0; // effective
    bool isGuard = false;
    QStringList arguments; // argv without argv[0]
};

// Every shell and guard under procFolder that runs a session, not a one-off command (--check, --help,
// --version, --export-autoload, --install-autoload). A shell or guard started with a --data-dir of another
// folder than dataFolder is left out; one started without --data-dir (its folder cannot be told from /proc)
// is kept.
std::vector<SessionProcess> sessionProcesses(const QString& procFolder, const QString& dataFolder);

// /proc/PID/oom_score_adj; none when it cannot be read.
std::optional<int> oomScoreAdjustment(const QString& procFolder, int pid);

} // namespace wh
