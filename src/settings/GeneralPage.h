#pragma once
// The General page: the admin shortcut and whether the event log is recorded.

#include "settings/SettingsPage.h"

#include <optional>

class QCheckBox;
class QListWidget;

namespace wh {

class Settings;

class GeneralPage final : public SettingsPage {
    Q_OBJECT

  public:
    GeneralPage(QWidget* dialog, const bool& loadingFlag);

    void loadAdminShortcut(const Settings& s);
    void loadRecordLog(const Settings& s);
    void commitAdminShortcut(Settings& s) const;
    void commitRecordLog(Settings& s) const;
    bool recordLog() const;

  private:
    QListWidget* m_adminShortcutList = nullptr;
    QCheckBox* m_recordLogCheck = nullptr;
    std::optional<bool> m_loadedRecordLog; // the box as loading left it
    QString m_storedRecordLog;             // the stored text it was loaded from
};

} // namespace wh
