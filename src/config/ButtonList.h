#pragma once
// butticon.lst: the button list file, read into and written from the context's ButtonTable.

#include "config/AppContext.h"

namespace wh {

// Writes ButtonCount and entries 1..ButtonCount to AppPath + "butticon.lst", replacing the file atomically.
void saveButtonList(const AppContext& ctx);
// The contents of a button list file holding these entries.
QByteArray buttonListFileBytes(const std::vector<ButtonRecord>& buttons);
// Reads the file into ButtonCount and ButtonTable and keeps every entry on a screen of the given size
// (twips). A missing or unreadable file leaves ButtonCount as it was.
void readButtonList(AppContext& ctx, int screenWidthTwips, int screenHeightTwips);
// Reads only the count; ButtonTable is left unchanged.
void readButtonCount(AppContext& ctx);
// The entries a button list file holds, uncorrected, up to its count: a file that ends before its count
// gives the entries present. Empty for a missing file.
std::vector<ButtonRecord> readButtonEntries(const QString& fileName);

} // namespace wh
