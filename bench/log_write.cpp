// The cost of writing one entry into usage.log, for logs of 1,000, 10,000 and 100,000 entries:
//  - WriteLog: the writer as the program runs it (the log already checked once in this run);
//  - WriteLogFirstInRun: the first entry of a run, which reads the whole log once to check its count;
//  - ReferenceWriteLog: the old way, copying the whole log to temp.tmp and back for every entry.
// Goal: WriteLog stays flat (100,000 within 2x of 1,000) and at 100,000 entries is at least 50x faster
// than the reference. The summary at the end says whether it holds (non-zero exit when it does not).

#include "config/ItemFile.h"
#include "config/SettingsStore.h"
#include "log/EventLog.h"
#include "platform/fake/FakePlatform.h"

#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

using namespace wh;

namespace {

QByteArray makeLog(int entries) {
    static std::map<int, QByteArray> made;
    auto it = made.find(entries);
    if (it != made.end())
        return it->second;
    ItemWriter w;
    w.number(entries);
    const QDateTime start(QDate(2001, 1, 1), QTime(8, 0));
    for (int i = 0; i < entries; ++i) {
        const auto code = static_cast<EventCode>(i % 26);
        w.quoted(eventCodeField(code));
        w.quoted(eventText(code) + (code == EventCode::ProgramRun ? QStringLiteral("Notepad") : QString()));
        w.quoted(logTimestamp(start.addSecs(i * 37)));
    }
    return made[entries] = w.data();
}

void Store(const QString& path, const QByteArray& data) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// A log as the writer itself writes one whole: the count line in a write of its own, then the entries
// (see ReplaceLog in the writer: a file written in one piece keeps its count line inside a large page-cache
// folio, where every in-place count update costs more).
void storeLog(const QString& path, const QByteArray& data) {
    const qsizetype head = data.indexOf('\n') + 1;
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered) ||
        f.write(data.left(head)) != head || f.write(data.mid(head)) != data.size() - head)
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
}

// The old writer: the count and every entry copied into temp.tmp with the new entry after them, then
// temp.tmp copied back over usage.log, both through the item reader and writer.
void referenceWriteLog(const QString& folder, EventCode code, const QString& text, const QDateTime& now) {
    const QString log = folder + QStringLiteral("usage.log");
    const QString temp = folder + QStringLiteral("temp.tmp");
    QString entryText = eventText(code);
    const int number = static_cast<int>(code);
    if (number == 7 || number == 9 || number == 13 || number == 14 || number == 20 || number == 21)
        entryText += text;
    if (!QFile::exists(log))
        Store(log, ItemWriter().number(0).data());

    auto in = ItemReader::open(log);
    ItemWriter out;
    const qint64 count = in ? roundHalfEven(in->readNumber().value_or(0)) : 0;
    out.number(count + 1);
    for (qint64 i = 0; i < count * 3; ++i)
        out.quoted(in->readText().value_or(QString()));
    out.quoted(eventCodeField(code)).quoted(entryText).quoted(logTimestamp(now));
    Store(temp, out.data());

    auto back = ItemReader::open(temp);
    ItemWriter again;
    const qint64 n = back ? roundHalfEven(back->readNumber().value_or(0)) : 0;
    again.number(n);
    for (qint64 i = 0; i < n * 3; ++i)
        again.quoted(back->readText().value_or(QString()));
    Store(log, again.data());
    QFile::remove(temp);
}

struct Folder {
    QTemporaryDir dir;
    MemorySettingsStore store;
    Settings settings{store};
    FakeClock clock;
    Services ctx;
    EventLog eventLog{dir.path() + QLatin1Char('/'), &settings, &clock};
    Folder() {
        ctx.store = &store;
        ctx.settings = &settings;
        ctx.clock = &clock;
        ctx.dataFolder = dir.path() + QLatin1Char('/');
        ctx.log = &eventLog;
    }
    QString log() const { return ctx.dataFile(QStringLiteral("usage.log")); }
};

void BM_WriteLog(benchmark::State& state) {
    Folder f;
    storeLog(f.log(), makeLog(static_cast<int>(state.range(0))));
    eventLog(f.ctx).write(EventCode::Accessed); // the run's first entry checks the log once
    for (auto _ : state)
        eventLog(f.ctx).write(EventCode::ProgramRun, QStringLiteral("Notepad"));
    state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_WriteLogFirstInRun(benchmark::State& state) {
    Folder f;
    const QByteArray base = makeLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        storeLog(f.log(), base); // a log this run has not seen yet
        state.ResumeTiming();
        eventLog(f.ctx).write(EventCode::ProgramRun, QStringLiteral("Notepad"));
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}

void BM_ReferenceWriteLog(benchmark::State& state) {
    Folder f;
    const QByteArray base = makeLog(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        storeLog(f.log(), base); // the same log size for every iteration
        state.ResumeTiming();
        referenceWriteLog(f.ctx.dataFolder, EventCode::ProgramRun, QStringLiteral("Notepad"), f.clock.now());
    }
    state.counters["entries"] = static_cast<double>(state.range(0));
}

// The log grows by one entry per iteration; 3 x 1,000 iterations keep each log within its size class.
// The machine may be busy: the summary takes the median of three runs.
BENCHMARK(BM_WriteLog)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(1000)
    ->Repetitions(3)
    ->DisplayAggregatesOnly(true)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_WriteLogFirstInRun)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ReferenceWriteLog)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseRealTime()
    ->Unit(benchmark::kMicrosecond);

// Passes every run on to the console and keeps the time per entry (in microseconds) for the summary:
// the median where a benchmark is repeated.
class SummaryReporter final : public benchmark::ConsoleReporter {
  public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            if (r.run_type == Run::RT_Iteration || r.aggregate_name == "median")
                micros[r.run_name.function_name + '/' + r.run_name.args] = r.GetAdjustedRealTime();
        }
    }
    std::map<std::string, double> micros;
};

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    const auto& t = reporter.micros;
    const auto small = t.find("BM_WriteLog/1000");
    const auto large = t.find("BM_WriteLog/100000");
    const auto reference = t.find("BM_ReferenceWriteLog/100000");
    if (small == t.end() || large == t.end() || reference == t.end())
        return 0; // a filtered run: nothing to compare
    const double flat = large->second / small->second;
    const double speedup = reference->second / large->second;
    const bool met = flat <= 2.0 && speedup >= 50.0;
    std::printf("\nusage.log, one entry: %.1f us at 1,000 entries, %.1f us at 100,000 (x%.2f, goal <= 2); "
                "old way at 100,000: %.0f us (%.0fx slower, goal >= 50): %s\n",
                small->second, large->second, flat, reference->second, speedup,
                met ? "goal met" : "GOAL NOT MET");
    return met ? 0 : 1;
}
