#pragma once
// The one reader of usage.log's layout, shared by the log writer's repair and the log viewer: it walks the
// entries a file's contents actually hold, whatever the count line says, without copying them.

#include <QByteArray>
#include <QByteArrayView>

namespace wh {

// One entry's three fields, as views into the contents the scanner walks (valid as long as they are).
struct LogFields {
    QByteArrayView code;
    QByteArrayView text;
    QByteArrayView timestamp;
};

// Line ends may be CR LF or LF, and the last line may lack one. The first line is the count line unless
// it is quoted (a log that lost its count line starts with an entry). Blank lines at the very end are no
// entry. A quoted field is what lies between its opening quote and the last quote of its line; a line cut
// short keeps everything after its opening quote; an unquoted line is taken whole, less its outer blanks.
// A last entry cut short keeps the fields it has; the missing ones are empty.
class LogScanner {
  public:
    explicit LogScanner(const QByteArray& data);

    // The next entry; false when no entry is left.
    bool next(LogFields& fields);

  private:
    QByteArrayView nextLine();

    const QByteArray& m_data;
    qsizetype m_pos = 0;
    qsizetype m_limit = 0; // lines that start at or after this are the blank tail
};

} // namespace wh
