#pragma once
// The definable admin password is stored shifted by a fixed offset per character: it keeps the
// password from being read at a glance, nothing more.

#include <QString>

#include <optional>

namespace wh {

// The offset. Never change it: stored passwords are only readable with the offset they were written with.
inline constexpr int ScrambleOffset = 7;

// No value when a shifted code leaves 0–255 (or a character has no Windows-1252 code).
std::optional<QString> scramblePassword(const QString& text);
std::optional<QString> unscramblePassword(const QString& text);

} // namespace wh
