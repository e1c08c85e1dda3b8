#pragma once
// EventLogViewer: the log viewer. Lists usage.log as aligned columns, oldest entry first, and can clear it.

#include "admin/LogListing.h"
#include "config/Services.h"

#include <QAbstractScrollArea>
#include <QDialog>

#include <memory>

class QPushButton;

namespace wh {

// A read-only multi-line text box for long listings: it draws only the lines and columns in view, asking
// its lines for just those, so a listing of a hundred thousand lines opens at once. Text can be selected
// with the mouse (Shift extends), Ctrl+A selects all, Ctrl+C copies.
class LogTextBox final : public QAbstractScrollArea {
    Q_OBJECT
  public:
    explicit LogTextBox(QWidget* parent = nullptr);

    void setLines(std::unique_ptr<TextLines> lines);
    void setPlainText(QString text);
    // The whole text, the lines joined by line breaks.
    QString toPlainText() const;
    // Lines as a text box counts them: a text that ends with a line break has an empty last line.
    int lineCount() const { return m_lines->count(); }
    QString line(int index) const { return m_lines->text(index); }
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
    int lineLength(int index) const { return m_lines->length(index); }
    QString between(Pos from, Pos to) const;
    void updateScrollBars();

    std::unique_ptr<TextLines> m_lines = std::make_unique<PlainTextLines>();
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
