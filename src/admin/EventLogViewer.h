#pragma once
// EventLogViewer: the log viewer. Lists usage.log as aligned columns, oldest entry first, and can clear it.

#include "config/Services.h"

#include <QAbstractScrollArea>
#include <QByteArray>
#include <QDialog>

#include <vector>

class QPushButton;

namespace wh {

// The listing of a log file's contents: for each entry the code, two blanks, the event text padded with
// blanks to the longest event text + 2, and the timestamp, each line ended by a line break. The entries
// are those the file actually holds, read as the log reader reads them.
QString logListing(const QByteArray& contents);

// A read-only multi-line text box for long listings: it keeps the text once, with the start of every line,
// and draws only the lines in view, so a listing of a hundred thousand lines opens at once. Text can be
// selected with the mouse (Shift extends), Ctrl+A selects all, Ctrl+C copies.
class LogTextBox final : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit LogTextBox(QWidget* parent = nullptr);

    void setPlainText(QString text);
    const QString& toPlainText() const { return m_text; }
    // Lines as a text box counts them: a text that ends with a line break has an empty last line.
    int lineCount() const { return static_cast<int>(m_starts.size()); }
    QString line(int index) const;
    QString selectedText() const;
    void selectAll();
    void copy() const;
    // The first line in view.
    int firstVisibleLine() const;

  protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;

  private:
    struct Pos {
        int line = 0;
        int column = 0;
        auto operator<=>(const Pos&) const = default;
    };
    Pos posAt(QPoint viewportPoint) const;
    int lineLength(int index) const;
    void updateScrollBars();

    QString m_text;
    std::vector<qsizetype> m_starts{0}; // where each line begins in m_text
    int m_longest = 0;                  // characters in the longest line
    Pos m_anchor;
    Pos m_cursor;
};

class EventLogViewer final : public QDialog {
    Q_OBJECT
  public:
    explicit EventLogViewer(const Services& ctx);

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    void onClearClicked();
    void fillListing();

    const Services& m_services;
    LogTextBox* m_log = nullptr;
    QPushButton* m_clear = nullptr;
    QPushButton* m_close = nullptr;
};

} // namespace wh
