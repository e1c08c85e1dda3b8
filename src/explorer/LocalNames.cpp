/*
 * Converts disk names between bytes and text so that the round trip is exact. fromLocalName
 * decodes each valid UTF-8 sequence and turns every byte that starts none into the lone low
 * surrogate kEscapeBase + byte. toLocalName encodes the text as UTF-8 and turns those surrogates
 * back into their bytes. sequenceLength decides what counts as valid, and appendUtf8 writes one
 * code point.
 */
#include "explorer/LocalNames.h"

namespace wh {

namespace {
constexpr char16_t kEscapeBase = 0xDC00; // a byte b that is no part of valid UTF-8 reads as kEscapeBase + b

// The length of the valid UTF-8 sequence at s[i], or 0 when the byte there starts none (overlong forms,
// surrogates and code points beyond U+10FFFF are not valid).
size_t sequenceLength(std::string_view s, size_t i, char32_t& cp) {
    const auto byte = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
    // The lead byte fixes the length and its payload bits, and min is the smallest code point that
    // length may hold: E0 80 80 would decode to 0, below 0x800, so it is overlong and rejected. C0
    // and C1 never lead because they could only start overlong pairs, and F5 and above would pass
    // U+10FFFF.
    const unsigned char lead = byte(i);
    size_t len = 0;
    char32_t min = 0;
    if (lead < 0x80) {
        cp = lead;
        return 1;
    }
    if (lead >= 0xC2 && lead <= 0xDF) {
        len = 2;
        cp = lead & 0x1Fu;
        min = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        len = 3;
        cp = lead & 0x0Fu;
        min = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        len = 4;
        cp = lead & 0x07u;
        min = 0x10000;
    } else {
        return 0;
    }
    // A sequence cut short by the end of the name counts as invalid, so its lead byte is escaped
    // on its own.
    if (i + len > s.size())
        return 0;
    for (size_t k = 1; k < len; ++k) {
        if ((byte(i + k) & 0xC0u) != 0x80u)
            return 0;
        cp = (cp << 6) | (byte(i + k) & 0x3Fu);
    }
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0;
    return len;
}

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}
} // namespace

QString fromLocalName(std::string_view bytes) {
    QString out;
    out.reserve(static_cast<qsizetype>(bytes.size()));
    for (size_t i = 0; i < bytes.size();) {
        char32_t cp = 0;
        const size_t len = sequenceLength(bytes, i, cp);
        if (len == 0) {
            // Only the offending byte is escaped, and decoding resumes at the next one:
            // "caf\xE9.txt" gives "caf", U+DCE9, ".txt", since '.' is no continuation byte.
            out += QChar(static_cast<char16_t>(kEscapeBase + static_cast<unsigned char>(bytes[i])));
            ++i;
            continue;
        }
        // Code points above U+FFFF need a surrogate pair in a QString.
        if (cp < 0x10000) {
            out += QChar(static_cast<char16_t>(cp));
        } else {
            out += QChar(QChar::highSurrogate(cp));
            out += QChar(QChar::lowSurrogate(cp));
        }
        i += len;
    }
    return out;
}

std::optional<std::string> toLocalName(const QString& text) {
    std::string out;
    out.reserve(static_cast<size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text.at(i).unicode();
        if (QChar::isHighSurrogate(u)) {
            // A high surrogate without its low partner has no UTF-8 form.
            if (i + 1 >= text.size() || !QChar::isLowSurrogate(text.at(i + 1).unicode()))
                return std::nullopt;
            appendUtf8(out, QChar::surrogateToUcs4(u, text.at(i + 1).unicode()));
            ++i;
        } else if (QChar::isLowSurrogate(u)) {
            // Only the bytes that reading leaves undecoded come back this way.
            if (u < kEscapeBase + 0x80 || u > kEscapeBase + 0xFF)
                return std::nullopt;
            // The byte comes back as u - kEscapeBase, so U+DCE9 writes 0xE9; escapes below U+DC80
            // are refused above because bytes under 0x80 always decode as themselves.
            out += static_cast<char>(u - kEscapeBase);
        } else {
            // Every other unit, U+FFFD included, is written as its own character.
            appendUtf8(out, u);
        }
    }
    return out;
}

} // namespace wh
