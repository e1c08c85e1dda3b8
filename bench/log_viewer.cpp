// Opening the log viewer on logs of 10,000 and 100,000 entries: the time until the listing is shown
// (the window built, its "Viewed Log" entry written, the file read and listed, the window painted), and
// the peak resident memory of the process while it opens. The last case has 100,000 entries of which one
// carries a user name of 32,767 characters, as a failed user log-in once wrote: the listing must not grow
// with the entries times that entry's length. Goal for both 100,000-entry cases: under 300 ms and under
// 80 MiB. The summary at the end says whether it holds (non-zero exit when it does not).

#include "OffscreenBench.h"
#include "admin/EventLogViewer.h"
#include "config/ItemFile.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"
#include "platform/fake/FakePlatform.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <utility>

using namespace wh;

namespace {

constexpr int kLongNameLength = 32767;

// Event texts of every length the program writes, with the caller texts that some codes carry; with
// longEntry, the entry in the middle is a failed user log-in with a very long user name.
QByteArray makeLog(int entries, bool longEntry = false) {
    ItemWriter w;
    w.number(entries);
    const QDateTime start(QDate(2001, 1, 1), QTime(8, 0));
    const QString callerTexts[] = {QStringLiteral("Notepad"), QStringLiteral("&Games, cards and puzzles"),
                                   QStringLiteral("bob"), QString()};
    for (int i = 0; i < entries; ++i) {
        if (longEntry && i == entries / 2) {
            w.quoted(eventCodeField(EventCode::UserLoginFailed));
            w.quoted(eventText(EventCode::UserLoginFailed) + QString(kLongNameLength, QLatin1Char('x')) +
                     QStringLiteral(" / ****"));
            w.quoted(logTimestamp(start.addSecs(i * 37)));
            continue;
        }
        const auto code = static_cast<EventCode>(i % 26);
        w.quoted(eventCodeField(code));
        w.quoted(eventText(code) + callerTexts[i % 4]);
        w.quoted(logTimestamp(start.addSecs(i * 37)));
    }
    return w.data();
}

// Peak resident memory of the process in KiB (VmHWM), and a reset of that peak to the current size.
long peakKiB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            long kib = 0;
            status >> kib;
            return kib;
        }
        status.ignore(4096, '\n');
    }
    return -1;
}

void resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
}

struct Result {
    double ms = 0;
    double peakMiB = 0;
};
// By entry count and whether one entry is very long.
std::map<std::pair<int, bool>, Result>& Results() {
    static std::map<std::pair<int, bool>, Result> r;
    return r;
}

void BM_OpenLogViewer(benchmark::State& state) {
    const int entries = static_cast<int>(state.range(0));
    const bool longEntry = state.range(1) != 0;
    QTemporaryDir dir;
    MemorySettingsStore store;
    Settings settings{store};
    FakePlatform platform;
    FakeClock clock;
    Services ctx;
    EventLog eventLog{dir.path() + QLatin1Char('/'), &settings, &clock};
    ctx.store = &store;
    ctx.settings = &settings;
    ctx.platform = &platform;
    ctx.clock = &clock;
    ctx.dataFolder = dir.path() + QLatin1Char('/');
    ctx.log = &eventLog;
    store.save(Key::RecordLog, QStringLiteral("1")); // the viewer records its opening, as in use
    {
        const QByteArray log = makeLog(entries, longEntry);
        QFile f(ctx.dataFile(QStringLiteral("usage.log")));
        if (!f.open(QIODevice::WriteOnly) || f.write(log) != log.size()) {
            state.SkipWithError("cannot write the log");
            return;
        }
    }

    double totalMs = 0;
    long worstPeak = 0;
    qsizetype lines = 0;
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counts iterations
        resetPeak();
        const auto t0 = std::chrono::steady_clock::now();
        auto* viewer = new EventLogViewer(ctx);
        viewer->show();
        QCoreApplication::processEvents(); // laid out and painted
        const auto t1 = std::chrono::steady_clock::now();
        worstPeak = std::max(worstPeak, peakKiB());
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        state.PauseTiming();
        lines = viewer->findChild<LogTextBox*>()->lineCount();
        viewer->setAttribute(Qt::WA_DeleteOnClose, false);
        viewer->hide();
        delete viewer;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double ms = totalMs / static_cast<double>(state.iterations());
    const double peakMiB = static_cast<double>(worstPeak) / 1024.0;
    state.counters["ms_to_listing"] = ms;
    state.counters["peak_MiB"] = peakMiB;
    state.counters["lines"] = static_cast<double>(lines);
    Results()[{entries, longEntry}] = {ms, peakMiB};
}

// The parts: building the listing text from the file's bytes, and handing it to a text box.
void BM_ListingOnly(benchmark::State& state) {
    const QByteArray log = makeLog(static_cast<int>(state.range(0)));
    for (auto _ : state) // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counts iterations
        benchmark::DoNotOptimize(logListing(log));
}
BENCHMARK(BM_ListingOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

void BM_TextBoxOnly(benchmark::State& state) {
    const QString listing = logListing(makeLog(static_cast<int>(state.range(0))));
    for (auto _ : state) { // NOLINT(clang-analyzer-deadcode.DeadStores): the loop counts iterations
        LogTextBox box;
        box.setPlainText(listing);
        box.show();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_TextBoxOnly)->Arg(100000)->Unit(benchmark::kMillisecond);

BENCHMARK(BM_OpenLogViewer)
    ->ArgNames({"entries", "long_entry"})
    ->Args({10000, 0})
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (!runOffscreenBenchmarks(argc, argv))
        return 1;

    bool ok = true;
    bool any = false;
    for (const bool longEntry : {false, true}) {
        const auto it = Results().find({100000, longEntry});
        if (it == Results().end())
            continue; // filtered out
        any = true;
        const bool met = it->second.ms < 300 && it->second.peakMiB < 80;
        ok = ok && met;
        std::printf("log viewer, 100,000 entries%s: %.1f ms to the listing (goal < 300), peak %.1f MiB "
                    "(goal < 80): %s\n",
                    longEntry ? ", one of 32,767 characters" : "", it->second.ms, it->second.peakMiB,
                    met ? "met" : "NOT met");
    }
    return !any || ok ? 0 : 1;
}
