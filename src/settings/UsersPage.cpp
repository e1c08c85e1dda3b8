/*
 * Shows the user list on the Users page of the settings dialog and edits it in place. The list is
 * read into m_users, and the scroll bar picks which user the name and password boxes show. Each
 * change is saved to the list file at once, and the page goes back to the old value when the write
 * fails. A rename is held while it is typed and settled by finishNameEdit, which the scroll bar,
 * Add and Delete all run first. Only the check box goes through load and commit, and the loading
 * flag keeps the scroll bar and the boxes from reacting while the dialog fills them.
 */
#include "settings/UsersPage.h"

#include "config/ItemFile.h"
#include "config/Services.h"
#include "config/Settings.h"
#include "ui/MessageBox.h"
#include "ui/PlainText.h"
#include "ui/SaveFailure.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>

#include <algorithm>

namespace wh {

// This is page 5 of the dialog. The scroll bar starts at range 0 to 0 and the label reads "User 0
// of 0" until load runs setUpUsers.
UsersPage::UsersPage(QWidget* dialog, const Services& ctx, const bool& loadingFlag)
    : SettingsPage(dialog, 5, QStringLiteral("Users"), loadingFlag), m_services(ctx) {
    m_enableUsersCheck = named(new QCheckBox(QStringLiteral("&Enable User Login"), this), "chkEnableUsers");
    m_enableUsersCheck->setToolTip(QStringLiteral("Enable/disable multiple user logins"));
    place(m_enableUsersCheck, 120, 840, 4332, 300);
    // toggled fires only when the state actually changes, so a load that sets the state already
    // shown raises no edited.
    connect(m_enableUsersCheck, &QCheckBox::toggled, this, &UsersPage::enableUsersClicked);

    m_usersGroup = named(new QGroupBox(QStringLiteral("Current User List"), this), "fraUsers");
    place(m_usersGroup, 120, 1260, 4332, 2160);
    auto* nameLabel = plainLabel(QStringLiteral("User Name:"), m_usersGroup);
    place(nameLabel, 120, 320, 1500, 300);
    m_userNameBox = named(new QLineEdit(m_usersGroup), "txtUserName");
    m_userNameBox->setToolTip(QStringLiteral("Edit this box to change"));
    place(m_userNameBox, 1680, 300, 2532, 330);
    // textEdited fires only for typing, not for setText, so showUser and the restores below never
    // come back here.
    connect(m_userNameBox, &QLineEdit::textEdited, this, &UsersPage::userNameEdited);
    connect(m_userNameBox, &QLineEdit::editingFinished, this, &UsersPage::finishNameEdit);
    auto* pwLabel = plainLabel(QStringLiteral("User Password:"), m_usersGroup);
    place(pwLabel, 120, 740, 1500, 300);
    m_userPasswordBox = named(new QLineEdit(m_usersGroup), "txtUserPassword");
    m_userPasswordBox->setToolTip(QStringLiteral("Edit this box to change"));
    place(m_userPasswordBox, 1680, 720, 2532, 330);
    // Each keystroke in the password box is saved at once; unlike the name, the password has no
    // pending state.
    connect(m_userPasswordBox, &QLineEdit::textEdited, this, &UsersPage::userPasswordEdited);
    m_userScrollBar = named(new QScrollBar(Qt::Horizontal, m_usersGroup), "hscUsers");
    m_userScrollBar->setRange(0, 0);
    place(m_userScrollBar, 120, 1200, 4092, 255);
    // finishNameEdit may reload the re-sorted list and move the bar with its signals blocked, so v
    // is put back afterwards. For example, showing user 2, renaming it so it sorts to 4, then
    // stepping right to 3: the bar is moved to 4, reset to 3, and user 3 of the new order is
    // shown.
    connect(m_userScrollBar, &QScrollBar::valueChanged, this, [this](int v) {
        if (loading())
            return;
        // A rename typed for the user shown so far is settled before another one is shown.
        finishNameEdit();
        if (m_userScrollBar->value() != v) {
            const QSignalBlocker block(m_userScrollBar);
            m_userScrollBar->setValue(v);
        }
        showUser(v);
    });
    m_userCountLabel = named(plainLabel(QStringLiteral("User 0 of 0"), m_usersGroup), "lblUsers");
    m_userCountLabel->setAlignment(Qt::AlignCenter);
    place(m_userCountLabel, 120, 1560, 4092, 300);

    m_addUserButton = named(new QPushButton(QStringLiteral("&Add User"), this), "cmdAddUser");
    m_addUserButton->setToolTip(QStringLiteral("Add a new user"));
    place(m_addUserButton, 120, 3540, 2100, 420);
    connect(m_addUserButton, &QPushButton::clicked, this, &UsersPage::addUser);
    m_deleteUserButton = named(new QPushButton(QStringLiteral("&Delete User"), this), "cmdDeleteUser");
    m_deleteUserButton->setToolTip(QStringLiteral("Delete the current user"));
    place(m_deleteUserButton, 2352, 3540, 2100, 420);
    connect(m_deleteUserButton, &QPushButton::clicked, this, &UsersPage::deleteUser);
}

void UsersPage::load(const Settings& s) {
    // EnableUsers is a flag like every other reader takes it, so "True" (as an auto-load file may carry it)
    // shows checked and is not turned off by the next OK.
    if (const auto v = s.usersEnabled())
        m_enableUsersCheck->setChecked(*v);
    // This runs after the check box is set, because applyEnableUsersRule at its end reads the box.
    setUpUsers();
}

void UsersPage::commit(Settings& s) const {
    // The list itself is not written here; each edit has already written it.
    s.setUsersEnabled(m_enableUsersCheck->isChecked());
}

void UsersPage::setUserControls(bool any) {
    m_deleteUserButton->setEnabled(any);
    m_userNameBox->setEnabled(any);
    m_userPasswordBox->setEnabled(any);
}

void UsersPage::setScrollBar(int count) {
    // Signals are blocked so that setting the range and value does not run the scroll handler.
    const QSignalBlocker block(m_userScrollBar);
    if (count > 0) {
        m_userScrollBar->setRange(1, count);
        m_userScrollBar->setSingleStep(1);
        // The page step is a fifth of the count plus one: 12 users give 3, and 4 users give 1.
        m_userScrollBar->setPageStep(count / 5 + 1);
        m_userScrollBar->setValue(1);
    } else {
        m_userScrollBar->setRange(0, 0);
    }
}

void UsersPage::setUserLabel() {
    m_userCountLabel->setText(
        QStringLiteral("User %1 of %2").arg(m_userScrollBar->value()).arg(m_userScrollBar->maximum()));
}

void UsersPage::showUser(int index) {
    // An index outside the count or the vector leaves the boxes and the pending rename alone, but
    // the label is refreshed either way.
    if (m_userCount > 0 && index >= 1 && index <= static_cast<int>(m_users.size())) {
        const UserRecord& u = m_users[index - 1];
        // Showing a user is not an edit: setText raises no edit, so nothing is written.
        if (m_userNameBox->text() != u.UserName)
            m_userNameBox->setText(u.UserName);
        if (m_userPasswordBox->text() != u.UserPassword)
            m_userPasswordBox->setText(u.UserPassword);
        m_shownUser = index;
        m_typedName = u.UserName;
        // Showing a user drops an unsettled rename without saving it, which is why callers settle
        // it first.
        m_nameEditPending = false;
    }
    setUserLabel();
}

bool UsersPage::saved(bool written) {
    if (!written)
        reportSaveFailure(window(), QStringLiteral("The user list"),
                          m_services.dataFile(QStringLiteral("users.lst")));
    return written;
}

void UsersPage::setUpUsers() {
    // A failure to create the file is reported, but the list is still read; a negative count from
    // loadUserTable counts as no users.
    saved(ensureUserFile(m_services));
    const int n = loadUserTable(m_services, m_users);
    m_userCount = std::max(n, 0);
    setScrollBar(m_userCount);
    const bool any = m_userCount > 0;
    if (any)
        showUser(1);
    setUserControls(any);
    setUserLabel();
    // This runs last, so the check box can disable what the count just enabled.
    applyEnableUsersRule();
}

void UsersPage::applyEnableUsersRule() {
    const bool on = m_enableUsersCheck->isChecked();
    // The name and password boxes sit inside the group and are disabled with it; the Delete button
    // sits outside, so it is disabled separately.
    m_usersGroup->setEnabled(on);
    m_addUserButton->setEnabled(on);
    if (on) {
        const bool any = m_userCount != 0;
        setUserControls(any);
    } else {
        m_deleteUserButton->setEnabled(false);
    }
}

void UsersPage::enableUsersClicked() {
    applyEnableUsersRule();
    // edited marks a change that OK writes, here the check box value through commit.
    emit edited();
}

bool UsersPage::refuseUserText(const QString& text, const QString& title) {
    // users.lst quotes every value and has no escape, and holds Windows-1252 text only.
    if (isStorableItemText(text) && toCp1252Strict(text))
        return false;
    MessageBox::show(
        window(),
        QStringLiteral("A user name or password cannot contain a double quote (\") or a line break, "
                       "and only characters of the Western European (Windows-1252) character set "
                       "can be stored."),
        title, MessageBox::Icon::Critical);
    return true;
}

void UsersPage::userNameEdited(const QString& text) {
    if (loading() || m_userCount <= 0 || m_shownUser < 1)
        return;
    if (refuseUserText(text, QStringLiteral("Edit User - Error"))) {
        // A refused keystroke puts back the last accepted text rather than the stored name, so the
        // rename typed so far is kept.
        m_userNameBox->setText(m_typedName);
        return;
    }
    // Held in the box until the edit is finished (Enter, leaving the box, another user shown, the dialog
    // closed): a name passing through another user's name on its way must not meet that user.
    m_typedName = text;
    m_nameEditPending = true;
}

void UsersPage::finishNameEdit() {
    if (!m_nameEditPending)
        return;
    // The flag is cleared before any check, so a nested call returns at once and a rename that
    // fails a guard is dropped.
    m_nameEditPending = false;
    // The user is taken from m_shownUser rather than the scroll bar, because by the time the
    // scroll handler calls this, the bar already holds the new value.
    const int v = m_shownUser;
    if (loading() || m_userCount <= 0 || v < 1 || v > static_cast<int>(m_users.size()))
        return;
    const QString text = m_userNameBox->text();
    const QString old = m_users[v - 1].UserName;
    if (text == old)
        return;
    // Case is ignored: "BOB" is refused while another user is "bob". Changing only the case of the
    // user's own name passes, because the user itself is skipped.
    for (int i = 1; i <= m_userCount && i <= static_cast<int>(m_users.size()); ++i) {
        if (i != v && m_users[i - 1].UserName.compare(text, Qt::CaseInsensitive) == 0) {
            m_userNameBox->setText(old);
            m_typedName = old;
            MessageBox::show(window(), QStringLiteral("Username already taken!"),
                             QStringLiteral("Edit User - Error"), MessageBox::Icon::Critical);
            return;
        }
    }
    m_users[v - 1].UserName = text;
    // The record is copied because the reload below replaces m_users, and the user is then found
    // again by name and password.
    const UserRecord edited = m_users[v - 1];
    if (!saved(saveUserTable(m_services, m_users, m_userCount))) {
        // The file keeps the old name, and so does the page.
        m_users[v - 1].UserName = old;
        m_userNameBox->setText(old);
        m_typedName = old;
        return;
    }
    const int n = loadUserTable(m_services, m_users);
    if (n <= 0)
        return;
    // The edited user stays shown at its new sorted place.
    int found = 0;
    // The last record equal in both name and password wins; when none matches, the bar and boxes
    // stay as they were.
    for (int i = 1; i <= n && i <= static_cast<int>(m_users.size()); ++i) {
        if (m_users[i - 1].UserName == edited.UserName && m_users[i - 1].UserPassword == edited.UserPassword)
            found = i;
    }
    if (found > 0) {
        // Blocked so that moving the bar to the renamed user does not run the scroll handler.
        const QSignalBlocker block(m_userScrollBar);
        m_userScrollBar->setValue(found);
        showUser(found);
    }
}

void UsersPage::userPasswordEdited(const QString& text) {
    if (loading() || m_userCount <= 0)
        return;
    // The user is taken from the scroll bar value, which showUser and setScrollBar keep on the
    // shown user.
    const int v = m_userScrollBar->value();
    if (v < 1 || v > static_cast<int>(m_users.size()))
        return;
    if (refuseUserText(text, QStringLiteral("Edit User - Error"))) {
        // Since every keystroke is saved, the stored password is the text from before this
        // keystroke.
        m_userPasswordBox->setText(m_users[v - 1].UserPassword);
        return;
    }
    const QString old = m_users[v - 1].UserPassword;
    m_users[v - 1].UserPassword = text;
    if (!saved(saveUserTable(m_services, m_users, m_userCount))) {
        m_users[v - 1].UserPassword = old;
        m_userPasswordBox->setText(old);
    }
}

void UsersPage::addUser() {
    // The rename is settled first, because the reload below replaces m_users and showUser(1) would
    // drop it.
    finishNameEdit();
    const QString title = QStringLiteral("New User");
    const auto name = MessageBox::inputBox(window(), QStringLiteral("Enter new user name:"), title);
    // A cancelled or empty answer stops without a message, and each answer is checked for storable
    // text before the next question is asked.
    if (!name || name->isEmpty())
        return;
    if (refuseUserText(*name, QStringLiteral("New User - Error")))
        return;
    const auto password = MessageBox::inputBox(window(), QStringLiteral("Enter new user password:"), title);
    if (!password || password->isEmpty())
        return;
    if (refuseUserText(*password, QStringLiteral("New User - Error")))
        return;
    for (int i = 1; i <= m_userCount && i <= static_cast<int>(m_users.size()); ++i) {
        if (m_users[i - 1].UserName.compare(*name, Qt::CaseInsensitive) == 0) {
            MessageBox::show(window(), QStringLiteral("Username already taken!"),
                             QStringLiteral("New User - Error"), MessageBox::Icon::Critical);
            return;
        }
    }
    if (!saved(appendUser(m_services, *name, *password)))
        return;
    // The list is read back rather than the record being inserted, so it takes the file's sorted
    // order, and the first user is shown, not the new one.
    const int n = loadUserTable(m_services, m_users);
    m_userCount = std::max(n, 0);
    setScrollBar(m_userCount);
    if (m_userCount > 0)
        showUser(1);
    setUserLabel();
    emit edited();
    // A user that failed to reach the file is not in the list: nothing to edit or delete then.
    const bool any = m_userCount > 0;
    setUserControls(any);
    MessageBox::show(window(), QStringLiteral("User addition successful!"),
                     QStringLiteral("New User - Success"), MessageBox::Icon::Information);
}

void UsersPage::deleteUser() {
    // Settled first so that the name in the question and the list to be written are current.
    finishNameEdit();
    if (m_userCount <= 0)
        return;
    const auto answer = MessageBox::show(window(),
                                         QStringLiteral("Are you sure you want to delete the user ") +
                                             m_userNameBox->text() + QLatin1Char('?'),
                                         QStringLiteral("Delete User?"), MessageBox::Icon::Question,
                                         MessageBox::Buttons::YesNo);
    if (answer != MessageBox::Answer::Yes)
        return;
    // The list is written first: a user that stays in the file stays on the page.
    std::vector<UserRecord> remaining = m_users;
    const int v = m_userScrollBar->value();
    // With a single user nothing is erased here; the count passed to saveUserTable is what
    // shrinks, from 1 to 0.
    if (m_userCount > 1 && v >= 1 && v <= static_cast<int>(remaining.size()))
        remaining.erase(remaining.begin() + (v - 1));
    if (!saved(saveUserTable(m_services, remaining, m_userCount - 1)))
        return;
    if (m_userCount == 1) {
        // The page keeps one blank record with a count of 0. The count checks in showUser and in
        // the edit handlers keep it from being shown or edited, and clear raises no textEdited.
        m_users.assign(1, UserRecord{});
        m_userCount = 0;
        setScrollBar(0);
        setUserControls(false);
        m_shownUser = 0;
        m_userNameBox->clear();
        m_userPasswordBox->clear();
        setUserLabel();
    } else {
        m_users = std::move(remaining);
        m_userCount -= 1;
        setScrollBar(m_userCount);
        // The first user is shown, whichever one was deleted.
        showUser(1);
    }
    emit edited();
    MessageBox::show(window(), QStringLiteral("User deletion successful!"),
                     QStringLiteral("Delete User - Success"), MessageBox::Icon::Information);
}

} // namespace wh
