#include "settings/GeneralPage.h"

#include "config/Settings.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QListWidget>

namespace wh {

GeneralPage::GeneralPage(QWidget* dialog, const bool& loadingFlag)
    : SettingsPage(dialog, 1, QStringLiteral("General"), loadingFlag) {
    auto* frame = named(new QGroupBox(QStringLiteral("Admin Shortcut"), this), "fraAdminShortcut");
    place(frame, 120, 900, 4332, 2940);
    m_adminShortcutList = named(new QListWidget(frame), "lstAdminButton");
    m_adminShortcutList->setToolTip(QStringLiteral("Change the unlock key combination"));
    m_adminShortcutList->setAccessibleName(frame->title());
    m_adminShortcutList->addItems(adminShortcutList());
    m_adminShortcutList->setCurrentRow(-1);
    place(m_adminShortcutList, 120, 300, 4092, 2520);
    // A selection made counts, not the focus frame the list puts on its first entry when it gets the focus.
    connect(m_adminShortcutList, &QListWidget::itemSelectionChanged, this, &SettingsPage::edited);

    m_recordLogCheck = named(new QCheckBox(QStringLiteral("&Record log"), this), "chkLog");
    m_recordLogCheck->setToolTip(QStringLiteral("Record an event log"));
    m_recordLogCheck->setChecked(true);
    place(m_recordLogCheck, 120, 4020, 4332, 300);
    connect(m_recordLogCheck, &QCheckBox::toggled, this, &SettingsPage::edited);
}

void GeneralPage::loadAdminShortcut(const Settings& s) {
    if (const auto i = s.adminShortcutIndex()) {
        if (*i >= 0 && *i < m_adminShortcutList->count()) {
            m_adminShortcutList->setCurrentRow(*i);
        } else {
            m_adminShortcutList->clearSelection(); // outside the list: no entry selected
            m_adminShortcutList->setCurrentRow(-1);
        }
    }
}

void GeneralPage::loadRecordLog(const Settings& s) {
    // The box shows whether events are recorded: only a value that reads as exactly 1 turns logging on, so
    // "2" or "1.5" show clear. What was stored is kept, to be written back while the box stays as loaded.
    m_storedRecordLog = s.recordLogText();
    m_recordLogCheck->setChecked(s.recordLog());
    m_loadedRecordLog = m_recordLogCheck->isChecked();
}

void GeneralPage::commitAdminShortcut(Settings& s) const {
    const QList<QListWidgetItem*> shortcut = m_adminShortcutList->selectedItems();
    s.setAdminShortcutIndex(shortcut.isEmpty() ? -1 : m_adminShortcutList->row(shortcut.first()));
}

void GeneralPage::commitRecordLog(Settings& s) const {
    if (m_loadedRecordLog && *m_loadedRecordLog == m_recordLogCheck->isChecked())
        s.setRecordLogText(m_storedRecordLog); // not changed here: stored again as it was
    else
        s.setRecordLog(m_recordLogCheck->isChecked());
}

bool GeneralPage::recordLog() const {
    return m_recordLogCheck->isChecked();
}

} // namespace wh
