/*
 * Installs a static handler on construction and restores the earlier one on destruction; meanwhile
 * warnings and criticals go to one process-wide list, and other message types are dropped rather
 * than passed on.
 */
#pragma once
// Collects the warnings logged while it lives, with their categories, in place of printing them.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <vector>

namespace wh::test {

struct LoggedWarning {
    QByteArray category;
    QString text;
};

class WarningCapture {
  public:
    WarningCapture() : m_previous(qInstallMessageHandler(&WarningCapture::handle)) { warnings().clear(); }
    ~WarningCapture() { qInstallMessageHandler(m_previous); }
    WarningCapture(const WarningCapture&) = delete;
    WarningCapture& operator=(const WarningCapture&) = delete;

    const std::vector<LoggedWarning>& logged() const { return warnings(); }

  private:
    // A function-local static lets the plain-function handler reach the list; each constructor
    // clears it, so a second capture wipes the first one's entries.
    static std::vector<LoggedWarning>& warnings() {
        static std::vector<LoggedWarning> all;
        return all;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        if (type == QtWarningMsg || type == QtCriticalMsg)
            warnings().push_back({QByteArray(context.category ? context.category : ""), text});
    }

    QtMessageHandler m_previous;
};

} // namespace wh::test
