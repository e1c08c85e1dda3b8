/*
 * Shifts each Windows-1252 code of a text by the fixed offset, forward to scramble and back to
 * unscramble; the whole text fails on one unmappable character.
 */
#include "config/PasswordScrambler.h"

#include "config/ItemFile.h"

namespace wh {

namespace {
std::optional<QString> Shift(const QString& text, int by) {
    const auto bytes = toCp1252Strict(text);
    if (!bytes)
        return std::nullopt;
    QByteArray out;
    out.reserve(bytes->size());
    for (char b : *bytes) {
        // Example: 'A' (65) scrambles to 72, 'H'; a byte of 250 would reach 257, so no value.
        const int c = static_cast<unsigned char>(b) + by;
        if (c < 0 || c > 255)
            return std::nullopt;
        out.append(static_cast<char>(c));
    }
    return fromCp1252(out);
}
} // namespace

std::optional<QString> scramblePassword(const QString& text) {
    return Shift(text, ScrambleOffset);
}
std::optional<QString> unscramblePassword(const QString& text) {
    return Shift(text, -ScrambleOffset);
}

} // namespace wh
