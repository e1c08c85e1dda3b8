/*
 * The Floppy Explorer page: eight check boxes, where index 0 (folders) and index 3 (files) are
 * group boxes, each followed by its members, 1–2 and 4–7. load() sets the six member boxes from
 * the settings and checks each group box when any of its members is on. checkClicked() enables the
 * members of a checked group and clears and disables the members of an unchecked one. commit()
 * writes back only the six member states, so the group boxes themselves are never stored.
 */
#include "settings/ExplorerPage.h"

#include "config/Settings.h"
#include "ui/PlainText.h"

#include <QCheckBox>
#include <QLabel>

namespace wh {

ExplorerPage::ExplorerPage(QWidget* dialog, const bool& loadingFlag)
    : SettingsPage(dialog, 6, QStringLiteral("Floppy Explorer"), loadingFlag) {
    auto* text = named(plainLabel(this), "lblFloppyExplorer");
    text->setText(QStringLiteral(
        "Floppy Explorer is a built-in utility similar to Windows Explorer. The only two differences are "
        "that FE "
        "only allows viewing files on the A: drive, and that its capability are very limited and can be "
        "controlled by the administrator.  To activate or deactivate features of Floppy Explorer, click the "
        "checkboxes below:"));
    text->setWordWrap(true);
    text->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    place(text, 120, 780, 4332, 1500);

    struct Box {
        const char* caption;
        const char* tooltip;
    };
    // The order of this table fixes the indexes that load, checkClicked and commit rely on.
    static const Box boxes[8] = {{"&Folder Options", "Enable/disable folder options"},
                                 {"&Create Folder", "Enable/disable Create Folder option"},
                                 {"&Delete Folder", "Enable/disable Delete Folder option"},
                                 {"Fi&le Options", "Enable/disable file options"},
                                 {"Co&py File", "Enable/disable Copy File option"},
                                 {"D&elete File", "Enable/disable Delete File option"},
                                 {"&Rename File", "Enable/disable Rename File option"},
                                 {"&Move File", "Enable/disable Move File option"}};
    int y = 2340;
    for (int i = 0; i < 8; ++i) {
        auto* c = new QCheckBox(QLatin1String(boxes[i].caption), this);
        c->setObjectName(QStringLiteral("chkFE_%1").arg(i));
        c->setToolTip(QLatin1String(boxes[i].tooltip));
        const bool group = i == 0 || i == 3;
        // The files group gets an extra 120-unit gap above it. The rows fall at y 2340, 2640 and
        // 2940, then 3360, 3660, 3960, 4260 and 4560.
        if (group && i == 3)
            y += 120;
        // The member boxes are indented by 360 and made 360 narrower, so every box ends at the
        // same right edge, 4452.
        place(c, group ? 120 : 480, y, group ? 4332 : 3972, 300);
        y += 300;
        c->setEnabled(group); // the members wait for their group
        connect(c, &QCheckBox::toggled, this, &ExplorerPage::checkClicked);
        m_checks[i] = c;
    }
}

void ExplorerPage::load(const Settings& s) {
    // The check boxes of the six permissions; 0 and 3 are the two group boxes.
    constexpr std::array<int, 6> boxes{1, 2, 4, 5, 6, 7};
    const ExplorerPermissionValues permitted = s.explorerPermissions();
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (const auto v = permitted[i])
            m_checks[boxes[i]]->setChecked(*v);
    }
    // checkClicked returns early while loading, so the toggles raised by these setChecked calls do
    // nothing. This function therefore sets the group boxes and the enabled states itself.
    const bool folders = m_checks[1]->isChecked() || m_checks[2]->isChecked();
    m_checks[0]->setChecked(folders);
    m_checks[1]->setEnabled(folders);
    m_checks[2]->setEnabled(folders);
    bool files = false;
    for (int i = 4; i <= 7; ++i)
        files = files || m_checks[i]->isChecked();
    m_checks[3]->setChecked(files);
    for (int i = 4; i <= 7; ++i)
        m_checks[i]->setEnabled(files);
}

void ExplorerPage::checkClicked() {
    // During a load, every toggle raised by setting the boxes is ignored here.
    if (loading())
        return;
    // Clearing a member from here raises its own click, which comes back here with the same outcome.
    const bool folders = m_checks[0]->isChecked();
    for (int i = 1; i <= 2; ++i) {
        m_checks[i]->setEnabled(folders);
        if (!folders)
            m_checks[i]->setChecked(false);
    }
    const bool files = m_checks[3]->isChecked();
    for (int i = 4; i <= 7; ++i) {
        m_checks[i]->setEnabled(files);
        if (!files)
            m_checks[i]->setChecked(false);
    }
    // When a group is unchecked, every member that gets cleared re-enters this function, so one
    // click can emit edited several times.
    emit edited();
}

void ExplorerPage::commit(Settings& s) const {
    // The two group boxes are left out; they are derived again on every load.
    s.setExplorerPermissions({m_checks[1]->isChecked(), m_checks[2]->isChecked(), m_checks[4]->isChecked(),
                              m_checks[5]->isChecked(), m_checks[6]->isChecked(), m_checks[7]->isChecked()});
}

} // namespace wh
