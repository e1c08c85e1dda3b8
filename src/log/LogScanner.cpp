#include "log/LogScanner.h"

namespace wh {

namespace {

bool isSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

QByteArrayView fieldOf(QByteArrayView line) {
    qsizetype begin = 0;
    while (begin < line.size() && isBlank(line[begin]))
        ++begin;
    qsizetype end = line.size();
    while (end > begin && isBlank(line[end - 1]))
        --end;
    if (begin < end && line[begin] == '"') {
        ++begin;
        if (end > begin && line[end - 1] == '"')
            --end;
    }
    return line.sliced(begin, end - begin);
}

} // namespace

LogScanner::LogScanner(const QByteArray& data) : m_data(data) {
    qsizetype last = data.size() - 1;
    while (last >= 0 && isSpace(data[last]))
        --last;
    m_limit = last + 1;
    if (m_limit == 0)
        return;
    if (nextLine().trimmed().startsWith('"'))
        m_pos = 0; // no count line: the first line is a code
}

bool LogScanner::next(LogFields& fields) {
    if (m_pos >= m_limit)
        return false;
    fields.code = fieldOf(nextLine());
    fields.text = m_pos < m_limit ? fieldOf(nextLine()) : QByteArrayView();
    fields.timestamp = m_pos < m_limit ? fieldOf(nextLine()) : QByteArrayView();
    return true;
}

QByteArrayView LogScanner::nextLine() {
    const qsizetype start = m_pos;
    qsizetype nl = m_data.indexOf('\n', start);
    if (nl < 0)
        nl = m_data.size();
    m_pos = nl + 1;
    qsizetype end = nl;
    if (end > start && m_data[end - 1] == '\r')
        --end;
    return QByteArrayView(m_data.constData() + start, end - start);
}

} // namespace wh
