/*
 * Turns a failed save into one critical message box that names the file with native separators.
 * saveButtonList couples this to the button model's save, so a caller only has to check its true
 * or false answer.
 */
#include "ui/SaveFailure.h"

#include "config/ButtonModel.h"
#include "config/Services.h"
#include "ui/MessageBox.h"

#include <QDir>

namespace wh {

void reportSaveFailure(QWidget* parent, const QString& what, const QString& fileName, LockSession* session) {
    MessageBox::show(
        parent,
        QStringLiteral("%1 could not be saved: %2 cannot be written.\nIt keeps what it held before.")
            .arg(what, QDir::toNativeSeparators(fileName)),
        QStringLiteral("Error"), MessageBox::Icon::Critical, MessageBox::Buttons::Ok, session);
}

bool saveButtonList(const Services& services, QWidget* parent) {
    if (services.buttons->save())
        return true;
    // No session is passed, so the message box gets the default null session.
    reportSaveFailure(parent, QStringLiteral("The button list"), services.buttons->fileName());
    return false;
}

} // namespace wh
