#pragma once
// frmLog: the log viewer. Lists usage.log as aligned columns, oldest entry first, and can clear it.

#include "config/AppContext.h"

#include <QByteArray>
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace wh {

// The listing of a log file's contents: for each entry the code, two blanks, the event text padded with
// blanks to the longest event text + 2, and the timestamp, each line ended by a line break. The entries
// are those the file actually holds, read as the log reader reads them.
QString LogListing(const QByteArray& contents);

class frmLog final : public QDialog {
    Q_OBJECT
public:
    explicit frmLog(AppContext& ctx);

    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void cmdClear_Click();
    void FillListing();

    AppContext& m_ctx;
    QPlainTextEdit* m_log = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_close = nullptr;
    bool m_adminShown = false;
};

} // namespace wh
