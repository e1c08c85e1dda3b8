#pragma once
// The rules of the Floppy Explorer window that need no widgets: which commands the settings permit, which
// menu separators show, where the toolbar buttons stand, and how the controls follow the window's size.
// Places and sizes are in twips.

#include <QRect>
#include <QString>

#include <array>

namespace wh {

class Settings;

// Indexed like the toolbar buttons.
enum ExplorerCommand {
    CmdRefresh = 0,
    CmdExit = 1,
    CmdNewFolder = 2,
    CmdDeleteFolder = 3,
    CmdCopyFile = 4,
    CmdDeleteFile = 5,
    CmdRenameFile = 6,
    CmdMoveFile = 7,
};
constexpr int kExplorerCommandCount = 8;

using ExplorerPermissions = std::array<bool, kExplorerCommandCount>;

// Refresh and Exit always; each other command when its key reads as a whole number other than 0.
ExplorerPermissions readExplorerPermissions(const Settings& settings);

// The separators and the "&Edit" menu, shown or hidden after the permitted commands.
struct ExplorerMenuState {
    bool editSeparator = true;       // between the folder and file commands of "&Edit"
    bool folderMenuSeparator = true; // before "&Refresh" in the folder pop-up menu
    bool fileMenuSeparator = true;   // before "&Refresh" in the file pop-up menu
    bool editMenu = true;
};
ExplorerMenuState explorerMenus(const ExplorerPermissions& permitted);

// Left edges of the eight toolbar buttons after the hidden ones have closed up.
std::array<int, kExplorerCommandCount> toolbarLefts(const ExplorerPermissions& permitted);

// Places of the window's four parts.
struct ExplorerGeometry {
    QRect toolbar{0, 20, 6030, 420};
    QRect status{0, 5270, 6030, 252};
    QRect folders{0, 480, 3012, 4824};
    QRect files{3000, 480, 3012, 4680};
};
// Follows a new outer window size W × H; a size whose condition fails keeps its previous value.
void resizeExplorer(ExplorerGeometry& g, int outerWidth, int outerHeight);

// The window's outer size, its client area and the strip of a Windows frame around it (borders, caption
// and menu bar): the layout rules are written for the outer size.
constexpr int kExplorerWidth = 6036;
constexpr int kExplorerHeight = 5520;
constexpr int kFrameWidth = 120;
constexpr int kFrameHeight = 718;

// The path with a "\" appended when it does not already end with one.
QString withBackslash(const QString& path);

} // namespace wh
