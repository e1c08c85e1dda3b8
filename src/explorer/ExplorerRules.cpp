/*
 * Derives the explorer's permitted commands from the settings. From that table it works out which
 * separators and menus show and where the toolbar buttons stand. It also places the window's four
 * parts for a new outer size in twips. Each function is pure except for the one settings read.
 */
#include "explorer/ExplorerRules.h"

#include "config/Settings.h"

namespace wh {

ExplorerPermissions readExplorerPermissions(const Settings& settings) {
    ExplorerPermissions p{};
    // Settings only fill the entries from CmdNewFolder on, with value i landing at index 2 + i.
    p[CmdRefresh] = true;
    p[CmdExit] = true;
    const ExplorerPermissionValues values = settings.explorerPermissions();
    for (size_t i = 0; i < values.size(); ++i) {
        // A text that is not a whole number (or out of range) leaves the command forbidden.
        p[CmdNewFolder + i] = values[i].value_or(false);
    }
    return p;
}

ExplorerMenuState explorerMenus(const ExplorerPermissions& p) {
    ExplorerMenuState m;
    if (!p[CmdNewFolder] && !p[CmdDeleteFolder]) {
        m.editSeparator = false;
        m.folderMenuSeparator = false;
    }
    if (!p[CmdCopyFile] && !p[CmdDeleteFile] && !p[CmdRenameFile] && !p[CmdMoveFile]) {
        m.editSeparator = false;
        m.fileMenuSeparator = false;
    }
    if (!p[CmdMoveFile] && !p[CmdNewFolder] && !p[CmdDeleteFolder] && !p[CmdCopyFile] && !p[CmdDeleteFile] &&
        !p[CmdRenameFile])
        m.editMenu = false;
    return m;
}

std::array<int, kExplorerCommandCount> toolbarLefts(const ExplorerPermissions& p) {
    std::array<int, kExplorerCommandCount> left{0, 360, 960, 1320, 1920, 2280, 2640, 3000};
    for (int i = CmdNewFolder; i < kExplorerCommandCount; ++i) {
        if (p[i])
            continue;
        // Each hidden button pulls every later one left by one 360-twip step. With both folder
        // buttons hidden, Copy File goes from 1920 to 1920 − 720 − 240 = 960, which is 600 after
        // Exit, the usual gap between groups.
        for (int j = i + 1; j < kExplorerCommandCount; ++j)
            left[j] -= 360;
        // With both folder buttons gone the file buttons follow Exit at the gap between groups.
        if (i == CmdDeleteFolder && !p[CmdNewFolder])
            for (int j = CmdCopyFile; j < kExplorerCommandCount; ++j)
                left[j] -= 240;
    }
    return left;
}

// Each size changes only past its threshold. For W = 6036: the toolbar width is 5934, the folders
// width is (6036 − 108) / 2 = 2964, and the files move to left (6036 − 132) / 2 = 2952.
void resizeExplorer(ExplorerGeometry& g, int W, int H) {
    g.toolbar.moveTo(0, 20);
    if (W > 102)
        g.toolbar.setWidth(W - 102);
    if (H > 970)
        g.status.moveTop(H - 970);
    if (W > 102)
        g.status.setWidth(W - 102);
    g.folders.moveTo(0, 480);
    if (W > 110)
        g.folders.setWidth((W - 108) / 2);
    if (H > 1368)
        g.folders.setHeight(H - 1368);
    g.files.moveTop(480);
    if (W > 134)
        g.files.moveLeft((W - 132) / 2);
    if (W > 110)
        g.files.setWidth((W - 108) / 2);
    if (H > 1368)
        g.files.setHeight(H - 1368);
}

QString withBackslash(const QString& path) {
    return path.endsWith(QLatin1Char('\\')) ? path : path + QLatin1Char('\\');
}

} // namespace wh
