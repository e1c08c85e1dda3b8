// The memory the first entry of a run takes when usage.log is long: that entry reads the whole log once.
// For a 1 GiB log, sound (the entry is appended in place) and written with CR line ends alone (the log is
// rewritten from its entries), a fresh process (this program, run again) writes the run's first entry, and
// its peak resident size is taken from getrusage (ru_maxrss), libraries and all; the same process writing
// nothing gives the starting point.
// Goal: every peak under 45 MiB. The summary at the end says whether it holds (non-zero exit when not).

#include "config/ItemFile.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"
#include "platform/fake/FakePlatform.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>

using namespace wh;

namespace {

constexpr qint64 kLogBytes = qint64{1} << 30;
constexpr double kGoalMiB = 45.0;

// A block of entries, one of each code, with the line end given.
QByteArray entryBlock(const char* lineEnd) {
    QByteArray out;
    const QDateTime start(QDate(2001, 1, 1), QTime(8, 0));
    for (int i = 0; i < 26; ++i) {
        const auto code = static_cast<EventCode>(i);
        const QString text =
            eventText(code) + (code == EventCode::ProgramRun ? QStringLiteral("Notepad") : QString());
        for (const QString& field : {eventCodeField(code), text, logTimestamp(start.addSecs(i * 37))})
            out.append('"').append(toCp1252(field)).append('"').append(lineEnd);
    }
    return out;
}

// Writes a log of about kLogBytes a block at a time, never holding it whole. Returns its entry count.
qint64 writeLog(const QString& path, const char* lineEnd) {
    const QByteArray block = entryBlock(lineEnd);
    const qint64 blocks = kLogBytes / block.size() + 1;
    const qint64 entries = blocks * 26;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    f.write(' ' + QByteArray::number(entries) + ' ' + lineEnd);
    for (qint64 i = 0; i < blocks; ++i)
        if (f.write(block) != block.size())
            return -1;
    return entries;
}

struct Peak {
    double mib = 0;
    double seconds = 0;
    bool ok = false;
};

// Runs this program again with the arguments given and gives that process's peak resident size.
Peak inChild(const char* self, const char* what, const QString& folder) {
    QElapsedTimer timer;
    timer.start();
    const QByteArray folderArg = QFile::encodeName(folder);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::execl(self, self, what, folderArg.constData(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (pid < 0 || ::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {static_cast<double>(usage.ru_maxrss) / 1024.0, static_cast<double>(timer.elapsed()) / 1000.0,
            true};
}

// The child: "--write FOLDER" writes the run's first entry to the log there; "--idle FOLDER" nothing.
int child(const char* what, const char* folder) {
    if (std::strcmp(what, "--write") != 0)
        return 0;
    MemorySettingsStore store;
    Settings settings{store};
    FakeClock clock;
    EventLog log(QFile::decodeName(folder), &settings, &clock);
    log.write(EventCode::Accessed);
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3)
        return child(argv[1], argv[2]);
    const char* self = "/proc/self/exe";
    QTemporaryDir dir;
    const QString folder = dir.path() + QLatin1Char('/');
    const QString path = folder + QStringLiteral("usage.log");

    const Peak idle = inChild(self, "--idle", folder);
    std::printf("starting point (the same process writing nothing): %.1f MiB\n", idle.mib);

    struct Case {
        const char* name;
        const char* lineEnd;
    };
    const Case cases[] = {{"sound, CR LF", "\r\n"}, {"CR line ends (rewritten)", "\r"}};
    bool met = idle.ok;
    for (const Case& c : cases) {
        const qint64 entries = writeLog(path, c.lineEnd);
        if (entries < 0) {
            std::printf("%s: cannot write the log\n", c.name);
            met = false;
            continue;
        }
        const qint64 size = QFile(path).size();
        const Peak peak = inChild(self, "--write", folder);
        // The first line of the log after the entry: the count, one more than before.
        QFile f(path);
        const QByteArray countLine = f.open(QIODevice::ReadOnly) ? f.readLine() : QByteArray();
        const bool counted = countLine == ' ' + QByteArray::number(entries + 1) + " \r\n";
        const bool good = peak.ok && counted && peak.mib < kGoalMiB;
        std::printf("%s, %.2f GiB, %lld entries: first entry of the run %.1f s, peak %.1f MiB (goal < %.0f "
                    "MiB)%s\n",
                    c.name, static_cast<double>(size) / static_cast<double>(kLogBytes),
                    static_cast<long long>(entries), peak.seconds, peak.mib, kGoalMiB,
                    counted ? "" : ", COUNT LINE WRONG");
        met = met && good;
        QFile::remove(path);
    }
    std::printf("\nusage.log of 1 GiB, the run's first entry: %s\n", met ? "goal met" : "GOAL NOT MET");
    return met ? 0 : 1;
}
