// Permissions, menu separators, toolbar close-up and resize rules of Floppy Explorer.
#include "explorer/ExplorerRules.h"
#include "config/Settings.h"

#include <gtest/gtest.h>

using namespace wh;

namespace {

// Builds the permission array the reader is expected to return. Refresh and Exit are set in every
// result, including Only({}), because the reader grants them even from an empty store. Each listed
// command index is then switched on.
ExplorerPermissions Only(std::initializer_list<int> commands) {
    ExplorerPermissions p{};
    p[CmdRefresh] = p[CmdExit] = true;
    for (int c : commands)
        p[c] = true;
    return p;
}

TEST(ExplorerPermissions, ReadFromTheSixKeys) {
    // Each case stores one value under the rename key and reads it back. The cases show that 1, 2,
    // -1, 0.6 and 1.5 permit the command. The values 0, 0.4, 0.5, 40000, True, text and the empty
    // string forbid it.
    struct Case {
        const char* value;
        bool permitted;
    } cases[] = {{"1", true},    {"0", false},  {"2", true},      {"-1", true},
                 {"abc", false}, {"", false},   {"0.4", false},   {"0.6", true},
                 {"0.5", false}, {"1.5", true}, {"40000", false}, {"True", false}};
    for (const Case& c : cases) {
        MemorySettingsStore store;
        writeDefaultSettings(store);
        // Only the rename key differs from the defaults. The check below confirms that a bad value
        // there leaves Refresh, Exit, New Folder and Move File permitted.
        store.save(Key::FERenameFile, QString::fromUtf8(c.value));
        const ExplorerPermissions p = readExplorerPermissions(Settings(store));
        EXPECT_EQ(p[CmdRenameFile], c.permitted) << c.value;
        EXPECT_TRUE(p[CmdRefresh] && p[CmdExit] && p[CmdNewFolder] && p[CmdMoveFile]) << c.value;
    }
    MemorySettingsStore empty; // nothing stored at all: everything but Refresh and Exit is forbidden
    EXPECT_EQ(readExplorerPermissions(Settings(empty)), Only({}));
    MemorySettingsStore defaults;
    writeDefaultSettings(defaults);
    // The default settings permit every command from index 2 to 7.
    EXPECT_EQ(readExplorerPermissions(Settings(defaults)), Only({2, 3, 4, 5, 6, 7}));
}

TEST(ExplorerToolbar, ButtonsCloseUpInIndexOrder) {
    using L = std::array<int, 8>;
    // Visible buttons step 360 apart, with a 600 step before the first one past index 1 and before
    // the first one from 4 up when 2 or 3 shows. For example, Only({2,4,5,6,7}) gives 0, 360, then
    // 960 for button 2, then 1560 for button 4 and 360 more for each button after it.
    struct Case {
        ExplorerPermissions p;
        L visibleLefts; // lefts of permitted buttons; hidden ones are ignored
    } cases[] = {
        {Only({2, 3, 4, 5, 6, 7}), {0, 360, 960, 1320, 1920, 2280, 2640, 3000}},
        {Only({7}), {0, 360, 0, 0, 0, 0, 0, 960}},
        {Only({4, 5, 6, 7}), {0, 360, 0, 0, 960, 1320, 1680, 2040}},
        {Only({2, 4, 5, 6, 7}), {0, 360, 960, 0, 1560, 1920, 2280, 2640}},
        {Only({3, 6}), {0, 360, 0, 960, 0, 0, 1560, 0}},
        {Only({2, 3}), {0, 360, 960, 1320, 0, 0, 0, 0}},
        {Only({5}), {0, 360, 0, 0, 0, 960, 0, 0}},
    };
    for (const Case& c : cases) {
        const auto lefts = toolbarLefts(c.p);
        for (int i = 0; i < 8; ++i) {
            if (c.p[i]) {
                EXPECT_EQ(lefts[i], c.visibleLefts[i]) << "button " << i;
            }
        }
    }
}

// With only Refresh and Exit, every flag is off. With Only({2}), the edit menu shows while its own
// separator stays hidden.
TEST(ExplorerMenus, SeparatorsAndTheEditMenuFollowThePermissions) {
    struct Case {
        ExplorerPermissions p;
        bool edit, folder, file, menu;
    } cases[] = {
        {Only({2, 3, 4, 5, 6, 7}), true, true, true, true},
        {Only({7}), false, false, true, true},
        {Only({}), false, false, false, false},
        {Only({2}), false, true, false, true},
        {Only({3, 4}), true, true, true, true},
        {Only({6}), false, false, true, true},
    };
    for (const Case& c : cases) {
        const ExplorerMenuState m = explorerMenus(c.p);
        EXPECT_EQ(m.editSeparator, c.edit);
        EXPECT_EQ(m.folderMenuSeparator, c.folder);
        EXPECT_EQ(m.fileMenuSeparator, c.file);
        EXPECT_EQ(m.editMenu, c.menu);
    }
}

TEST(ExplorerLayout, FollowsTheWindowSizeAndKeepsFailedSizes) {
    // The first call fills every rectangle from the full window size. The smaller sizes below fall
    // back to these values.
    ExplorerGeometry g;
    resizeExplorer(g, kExplorerWidth, kExplorerHeight);
    EXPECT_EQ(g.toolbar, QRect(0, 20, 5934, 420));
    EXPECT_EQ(g.status, QRect(0, 4550, 5934, 252));
    EXPECT_EQ(g.folders, QRect(0, 480, 2964, 4152));
    EXPECT_EQ(g.files, QRect(2952, 480, 2964, 4152));

    // Too small: every size whose condition fails keeps its last value.
    resizeExplorer(g, 100, 900);
    EXPECT_EQ(g.toolbar, QRect(0, 20, 5934, 420));
    EXPECT_EQ(g.status, QRect(0, 4550, 5934, 252));
    EXPECT_EQ(g.folders, QRect(0, 480, 2964, 4152));
    EXPECT_EQ(g.files, QRect(2952, 480, 2964, 4152));

    // Between the thresholds: widths follow, heights keep.
    resizeExplorer(g, 120, 1000);
    EXPECT_EQ(g.toolbar.width(), 18);
    EXPECT_EQ(g.status.top(), 30);
    EXPECT_EQ(g.folders.width(), 6);
    EXPECT_EQ(g.folders.height(), 4152);
    // This holds the full-size left edge while the width follows the 120-wide window.
    EXPECT_EQ(g.files.left(), 2952); // W ≤ 134
    EXPECT_EQ(g.files.width(), 6);
}

// A backslash is appended only when the path lacks one. An empty path yields a lone backslash.
TEST(ExplorerPaths, WithBackslash) {
    EXPECT_EQ(withBackslash(QStringLiteral("A:\\")), QStringLiteral("A:\\"));
    EXPECT_EQ(withBackslash(QStringLiteral("A:\\DOCS")), QStringLiteral("A:\\DOCS\\"));
    EXPECT_EQ(withBackslash(QString()), QStringLiteral("\\"));
}

} // namespace
