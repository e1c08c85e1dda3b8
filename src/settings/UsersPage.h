#pragma once
// The Users page: whether users log in, and the user list itself. The list is edited in place: every change
// is written to users.lst at once (through the user list routines), whichever way the dialog closes.

#include "config/UserList.h"
#include "settings/SettingsPage.h"

#include <vector>

class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace wh {

struct Services;
class Settings;

class UsersPage final : public SettingsPage {
    Q_OBJECT

  public:
    UsersPage(QWidget* dialog, const Services& ctx, const bool& loadingFlag);

    // The check box first, then the list read from users.lst (created holding no users when missing).
    void load(const Settings& s);
    void commit(Settings& s) const;
    // Settles a rename still being typed in the name box (the dialog calls it before it closes).
    void finishNameEdit();

  private:
    void setUpUsers();
    void setScrollBar(int count);
    void showUser(int index);
    void setUserLabel();
    void setUserControls(bool any);
    void applyEnableUsersRule();
    void enableUsersClicked();
    void userNameEdited(const QString& text);
    void userPasswordEdited(const QString& text);
    void addUser();
    void deleteUser();
    // Tells the user when users.lst could not be written (it then keeps what it held); passes `written` on.
    bool saved(bool written);
    bool refuseUserText(const QString& text, const QString& title);

    const Services& m_services;
    int m_userCount = 0;             // the users of the list shown
    std::vector<UserRecord> m_users; // users.lst as last read, sorted by name; user n is m_users[n - 1]
    int m_shownUser = 0;             // the user whose name and password the boxes hold
    QString m_typedName;             // the name box's last accepted text
    bool m_nameEditPending = false;  // the name box holds a rename not yet settled

    QCheckBox* m_enableUsersCheck = nullptr;
    QGroupBox* m_usersGroup = nullptr;
    QLineEdit* m_userNameBox = nullptr;
    QLineEdit* m_userPasswordBox = nullptr;
    QScrollBar* m_userScrollBar = nullptr;
    QLabel* m_userCountLabel = nullptr;
    QPushButton* m_addUserButton = nullptr;
    QPushButton* m_deleteUserButton = nullptr;
};

} // namespace wh
