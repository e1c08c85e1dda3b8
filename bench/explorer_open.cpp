// Opening Floppy Explorer on a full stick of 3,000 folders and 20,000 files: the time until the window is
// usable (built, drive A: read, the folder tree and the file list filled, the window shown and painted).
// Two layouts of the same stick:
//  - flat: every folder and every file directly in the root, the most the opening has to show;
//  - nested: 30 folders in the root with 99 folders each, 2,000 files in the root and six in each folder.
// Goal for both: under 300 ms. The summary at the end says whether it holds; the figure depends on how busy
// the machine is, so a miss is printed, not turned into a failure.

#include "OffscreenBench.h"
#include "config/Services.h"
#include "config/SettingsStore.h"
#include "explorer/DriveA.h"
#include "explorer/FileList.h"
#include "explorer/FloppyExplorer.h"
#include "explorer/FolderTree.h"
#include "platform/fake/FakePlatform.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

using namespace wh;
namespace fs = std::filesystem;

namespace {

constexpr int kFolders = 3000;
constexpr int kFiles = 20000;

enum Layout : int64_t { Flat = 0, Nested = 1 };

const char* layoutName(int64_t layout) {
    return layout == Flat ? "flat" : "nested";
}

void touch(const fs::path& file) {
    std::ofstream(file) << "x";
}

// Fills the drive folder; false when the disk would not take it.
bool makeStick(const fs::path& drive, int64_t layout) {
    std::error_code ec;
    fs::create_directories(drive, ec);
    if (ec)
        return false;
    char name[32];
    if (layout == Flat) {
        for (int i = 0; i < kFolders; ++i) {
            std::snprintf(name, sizeof name, "Folder %04d", i);
            fs::create_directory(drive / name, ec);
        }
        for (int i = 0; i < kFiles; ++i) {
            std::snprintf(name, sizeof name, "file %05d.txt", i);
            touch(drive / name);
        }
    } else {
        constexpr int top = 30;
        constexpr int below = kFolders / top - 1; // 99 under each, 3,000 folders in all
        constexpr int rootFiles = 2000;
        constexpr int perFolder = (kFiles - rootFiles) / kFolders; // 6
        for (int i = 0; i < rootFiles; ++i) {
            std::snprintf(name, sizeof name, "file %05d.txt", i);
            touch(drive / name);
        }
        int file = rootFiles;
        auto fill = [&](const fs::path& folder) {
            for (int k = 0; k < perFolder; ++k) {
                std::snprintf(name, sizeof name, "file %05d.txt", file++);
                touch(folder / name);
            }
        };
        for (int i = 0; i < top; ++i) {
            std::snprintf(name, sizeof name, "Folder %02d", i);
            const fs::path t = drive / name;
            fs::create_directory(t, ec);
            fill(t);
            for (int j = 0; j < below; ++j) {
                std::snprintf(name, sizeof name, "Sub %03d", j);
                fs::create_directory(t / name, ec);
                fill(t / name);
            }
        }
    }
    return !ec;
}

std::map<int64_t, double>& Results() {
    static std::map<int64_t, double> r;
    return r;
}

void BM_OpenExplorer(benchmark::State& state) {
    const int64_t layout = state.range(0);
    QTemporaryDir dir;
    MemorySettingsStore store;
    writeDefaultSettings(store);
    Settings settings{store};
    FakePlatform platform;
    Services ctx;
    ctx.store = &store;
    ctx.settings = &settings;
    ctx.platform = &platform;
    ctx.dataFolder = dir.path() + QLatin1Char('/');
    ctx.conf.DriveA = dir.path() + QStringLiteral("/floppy");
    if (!makeStick(toLocalPath(ctx.conf.DriveA), layout)) {
        state.SkipWithError("cannot fill the drive folder");
        return;
    }

    double totalMs = 0;
    int files = 0;
    int folders = 0;
    while (state.KeepRunning()) {
        const auto t0 = std::chrono::steady_clock::now();
        auto* explorer = new FloppyExplorer(ctx);
        const bool loaded = explorer->load();
        explorer->show();
        QCoreApplication::processEvents(); // laid out and painted
        const auto t1 = std::chrono::steady_clock::now();
        totalMs += std::chrono::duration<double, std::milli>(t1 - t0).count();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());

        state.PauseTiming();
        if (!loaded)
            state.SkipWithError("drive A: not ready");
        files = explorer->fileList()->count();
        folders = explorer->folderTree()->topLevelItemCount() == 1
                      ? explorer->folderTree()->topLevelItem(0)->childCount()
                      : 0;
        explorer->hide();
        delete explorer;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    const double ms = totalMs / static_cast<double>(state.iterations());
    state.SetLabel(layoutName(layout));
    state.counters["ms_to_window"] = ms;
    state.counters["root_files"] = files;
    state.counters["root_folders"] = folders;
    Results()[layout] = ms;
}

BENCHMARK(BM_OpenExplorer)
    ->Arg(Flat)
    ->Arg(Nested)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(5);

} // namespace

int main(int argc, char** argv) {
    if (!runOffscreenBenchmarks(argc, argv))
        return 1;

    for (const auto& [layout, ms] : Results()) {
        const bool met = ms < 300;
        std::printf("Floppy Explorer, 3,000 folders and 20,000 files (%s): %.1f ms to a usable window (goal "
                    "< 300): %s\n",
                    layoutName(layout), ms, met ? "met" : "NOT met");
    }
    return 0;
}
