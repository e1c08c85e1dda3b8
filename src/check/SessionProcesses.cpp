/*
 * Finds the running shells and guards of one data folder by walking a /proc-style folder and
 * reading each process's cmdline and status. sessionProcesses keeps a process only if its argv[0]
 * file name is one of the two programs. It then drops one-off commands and processes whose
 * absolute --data-dir names another folder, and reads the parent pid and effective uid from
 * status. oomScoreAdjustment reads one pid's oom_score_adj on its own.
 */
#include "check/SessionProcesses.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace wh {

namespace {

QByteArray readAll(const QString& fileName) {
    QFile f(fileName);
    // A file that cannot be opened, for example because the process has exited, yields an empty
    // array. The callers read that as "no value".
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "Name:\tvalue" of /proc/PID/status.
QByteArray statusField(const QByteArray& status, const QByteArray& name) {
    // Returns the trimmed value of the first line that starts with the name and its colon. The
    // value is empty when no line matches.
    for (const QByteArray& line : status.split('\n')) {
        if (line.startsWith(name + ':'))
            return line.mid(name.size() + 1).trimmed();
    }
    return {};
}

QString folderOf(const QStringList& arguments) {
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        // The first --data-dir wins. A --data-dir that is the last argument has no value and is
        // passed over.
        if (arguments.at(i) == QLatin1String("--data-dir") && i + 1 < arguments.size())
            return arguments.at(i + 1);
        // mid(11) skips the 11 characters of "--data-dir=", so "--data-dir=/srv/wh" yields
        // "/srv/wh".
        if (arguments.at(i).startsWith(QLatin1String("--data-dir=")))
            return arguments.at(i).mid(11);
    }
    return {};
}

bool isOneOffCommand(const QStringList& arguments) {
    for (const QString& a : arguments) {
        for (const char* option :
             {"--check", "--help", "-h", "--version", "--export-autoload", "--install-autoload"}) {
            // An option also matches with an attached value, such as "--check=...".
            if (a == QLatin1String(option) || a.startsWith(QLatin1String(option) + QLatin1Char('=')))
                return true;
        }
    }
    return false;
}

QString folderKey(const QString& folder) {
    // cleanPath drops a trailing slash and collapses "//" and "..". The appended "/" then makes
    // "/var/lib/wh" and "/var/lib/wh/" give the same key. Symbolic links are not resolved, so two
    // spellings through a link still differ.
    return QDir::cleanPath(folder) + QLatin1Char('/');
}

} // namespace

std::vector<SessionProcess> sessionProcesses(const QString& procFolder, const QString& dataFolder) {
    std::vector<SessionProcess> found;
    const QDir proc(procFolder);
    for (const QString& entry : proc.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool numeric = false;
        const int pid = entry.toInt(&numeric);
        // Only positive numeric entries are processes; names such as "self" are skipped.
        if (!numeric || pid <= 0)
            continue;
        // cmdline holds argv as NUL-separated strings, so splitting on '\0' gives argv[0] first.
        const QList<QByteArray> argv = readAll(proc.filePath(entry + QStringLiteral("/cmdline"))).split('\0');
        if (argv.isEmpty() || argv.first().isEmpty())
            continue; // a kernel thread, or gone
        const QString name = QFileInfo(QString::fromLocal8Bit(argv.first())).fileName();
        // Only the file name of argv[0] is compared, so "/usr/bin/wardenhouse" and "wardenhouse"
        // both count.
        const bool guard = name == QLatin1String("wardenhouse-guard");
        if (!guard && name != QLatin1String("wardenhouse"))
            continue;
        SessionProcess p;
        p.pid = pid;
        p.isGuard = guard;
        for (qsizetype i = 1; i < argv.size(); ++i) {
            // The command line ends with a NUL, which leaves one empty field after it.
            if (i == argv.size() - 1 && argv.at(i).isEmpty())
                break;
            p.arguments << QString::fromLocal8Bit(argv.at(i));
        }
        // One-off commands are dropped before their folder is looked at, whatever --data-dir they
        // carry.
        if (isOneOffCommand(p.arguments))
            continue;
        const QString folder = folderOf(p.arguments);
        // A missing or relative --data-dir cannot be matched against dataFolder, so the process
        // stays in the list.
        if (!folder.isEmpty() && QDir::isAbsolutePath(folder) && folderKey(folder) != folderKey(dataFolder))
            continue;
        const QByteArray status = readAll(proc.filePath(entry + QStringLiteral("/status")));
        // If status cannot be read, both the parent and the uid come out as 0.
        p.parent = statusField(status, "PPid").toInt();
        // Uid: real, effective, saved, file system.
        const QList<QByteArray> uids = statusField(status, "Uid").simplified().split(' ');
        // Example: "1000\t1000\t1000\t1000" simplifies to four space-separated fields, and index 1
        // is the effective uid. A single field falls back to index 0.
        p.uid = uids.value(uids.size() > 1 ? 1 : 0).toUInt();
        found.push_back(p);
    }
    return found;
}

std::optional<int> oomScoreAdjustment(const QString& procFolder, int pid) {
    bool ok = false;
    const int value =
        readAll(QDir(procFolder).filePath(QString::number(pid) + QStringLiteral("/oom_score_adj")))
            .trimmed()
            .toInt(&ok);
    // Empty or non-numeric text makes toInt fail and gives none. Negative adjustments such as
    // "-500" parse normally.
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace wh
