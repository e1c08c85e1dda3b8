#pragma once
// The Floppy Explorer page: which of its file and folder commands Floppy Explorer offers. Two group boxes
// (folder options, file options) each enable their members; clearing a group clears its members.

#include "settings/SettingsPage.h"

#include <array>

class QCheckBox;

namespace wh {

class Settings;

class ExplorerPage final : public SettingsPage {
    Q_OBJECT

  public:
    ExplorerPage(QWidget* dialog, const bool& loadingFlag);

    void load(const Settings& s);
    void commit(Settings& s) const;

  private:
    void checkClicked();

    // 0 and 3 are the two group boxes, 1-2 and 4-7 their members.
    std::array<QCheckBox*, 8> m_checks{};
};

} // namespace wh
