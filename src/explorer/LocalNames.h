#pragma once
// Names on the disk are bytes; Floppy Explorer shows them as text and must find the very same entry again
// from that text. Bytes that are valid UTF-8 read as their characters; every other byte reads as one of
// the code units U+DC80…U+DCFF (which no valid UTF-8 produces), and writing the text back gives those bytes
// again. So "caf\xE9.txt" is listed as a name of its own, never as the file "caf\uFFFD.txt" beside it.

#include <QString>

#include <optional>
#include <string>
#include <string_view>

namespace wh {

// The text of a name or path read from the disk.
QString fromLocalName(std::string_view bytes);
// The bytes a text names on the disk; no value when the text holds a surrogate that no name read from the
// disk can give.
std::optional<std::string> toLocalName(const QString& text);

} // namespace wh
