#pragma once
// The log viewer's listing, put together line by line as it is shown: a log of a hundred thousand entries,
// one of them thousands of characters long, takes about the file's own size.

#include <QByteArray>
#include <QString>

#include <vector>

class QIODevice;

namespace wh {

// Lines of text as a text box shows them, each asked for only as it is drawn or copied.
class TextLines {
  public:
    virtual ~TextLines() = default;
    // Lines as a text box counts them: a text that ends with a line break has an empty last line, and an
    // empty text has one empty line.
    virtual int count() const = 0;
    virtual int length(int line) const = 0;
    // The characters from column `from` on, at most `n` of them (all when n is negative).
    virtual QString text(int line, int from = 0, int n = -1) const = 0;
    // Characters in the longest line.
    virtual int longest() const = 0;
};

// A plain text, kept once with the start of every line.
class PlainTextLines final : public TextLines {
  public:
    explicit PlainTextLines(QString text = {});
    int count() const override { return static_cast<int>(m_starts.size()); }
    int length(int line) const override;
    QString text(int line, int from = 0, int n = -1) const override;
    int longest() const override { return m_longest; }

  private:
    QString m_text;
    std::vector<qsizetype> m_starts{0}; // where each line begins in m_text
    int m_longest = 0;
};

// The listing of a log: for each entry the code, two blanks, the event text padded with blanks to the
// longest event text + 2, and the timestamp, each line ended by a line break. The entries are those the
// file actually holds, read as the log reader reads them. The three fields are kept once, as the file's
// 8-bit characters; the blanks between them are worked out for each line as it is asked for.
class LogListing final : public TextLines {
  public:
    LogListing() = default;
    explicit LogListing(const QByteArray& contents);
    // Reads the device front to back, holding no more of it than the entry it is on.
    explicit LogListing(QIODevice& device);

    qsizetype entryCount() const { return static_cast<qsizetype>(m_entries.size()); }
    // Without the final line break the last entry's line is the last line.
    void dropFinalLineBreak() { m_finalLineBreak = false; }

    int count() const override;
    int length(int line) const override;
    QString text(int line, int from = 0, int n = -1) const override;
    int longest() const override { return m_longest; }
    // The whole listing as one text.
    QString wholeText() const;

  private:
    template <typename Scanner> void read(Scanner& scan);

    struct Entry {
        qsizetype begin = 0; // the code in m_fields, followed by the text and the timestamp
        int code = 0;
        int text = 0;
        int timestamp = 0;
    };
    QByteArray m_fields;
    std::vector<Entry> m_entries;
    int m_textWidth = 0; // the longest event text + 2
    int m_longest = 0;
    bool m_finalLineBreak = true;
};

// The whole listing of a log file's contents.
QString logListing(const QByteArray& contents);

} // namespace wh
