#pragma once
// Colours are stored as the number 0x00BBGGRR; these turn them into QColor and back.

#include <QColor>

namespace wh {

inline QColor colorFromStored(qint64 value) {
    const quint32 v = static_cast<quint32>(value);
    return QColor(int(v & 0xFF), int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
}

inline qint32 storedFromColor(const QColor& c) {
    return qint32(c.red()) | (qint32(c.green()) << 8) | (qint32(c.blue()) << 16);
}

} // namespace wh
