#pragma once
// The item files every data file shares: 8-bit Windows-1252 text, CR LF line ends, one item per line.
// Number items are " 2 " / "-5 "; text items bare or in double quotes.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <optional>

namespace wh {

// Windows-1252 conversions. A character the code page cannot hold is written as "?".
QByteArray toCp1252(const QString& text);
QString fromCp1252(const QByteArray& bytes);
// True when every character of the text has a Windows-1252 code; gives its code (0–255) one by one.
std::optional<QByteArray> toCp1252Strict(const QString& text);

// The line ends every reader of the data files takes, whoever wrote the file: CR LF, LF, or a CR alone.
// The last line of a file may have none.
//
// The length of the line end that starts at `at`: 2 for CR LF, 1 for LF or a CR alone, 0 for none. A CR
// that is the last byte of `data` counts as a CR alone; a reader that holds only part of a file looks at the
// next byte first.
qsizetype lineEndLength(QByteArrayView data, qsizetype at);
// Where the first line end at or after `from` starts; data.size() when there is none.
qsizetype nextLineEnd(QByteArrayView data, qsizetype from);

// Reads items front to back from the whole contents of a file.
class ItemReader {
  public:
    explicit ItemReader(QByteArray contents);
    static std::optional<ItemReader> open(const QString& fileName); // no value when the file cannot be read

    bool atEnd() const { return m_pos >= m_data.size(); }
    // The next item as text; no value when reading past the end of the file.
    std::optional<QString> readText();
    // The next item as a number; an empty item counts as 0. No value past the end or for text that is
    // not a number.
    std::optional<double> readNumber();
    std::optional<qint16> readInteger(); // rounded halves to even, signed 16-bit
    // The whole next line, unchanged (for the few places that read raw lines).
    std::optional<QString> readLine();
    qsizetype position() const { return m_pos; }

  private:
    QByteArray m_data;
    qsizetype m_pos = 0;
};

// Builds the contents of an item file; lines end with CR LF.
class ItemWriter {
  public:
    // A text in double quotes. The format cannot hold a double quote or a line break inside a value:
    // a double quote becomes an apostrophe and a line break a blank.
    ItemWriter& quoted(const QString& text);
    // A text as it stands (a header or a key name).
    ItemWriter& bare(const QString& text);
    // A number item: " 27 " or "-5 ".
    ItemWriter& number(qint64 value);
    const QByteArray& data() const { return m_data; }

  private:
    QByteArray m_data;
};

// The text a quoted item can hold: double quotes become apostrophes, line breaks blanks.
QString sanitizeItemText(const QString& text);
// True when the text can be stored as a quoted item as it stands.
bool isStorableItemText(const QString& text);

// Replaces a file atomically (temporary file in the same folder, flush, rename) with mode 0600. On failure
// the old file stays and, when asked for, `reason` says why (for the caller's warning).
bool writeFileAtomically(const QString& fileName, const QByteArray& contents, QString* reason = nullptr);

} // namespace wh
