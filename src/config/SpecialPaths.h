#pragma once
// The special paths: a button whose path is one of these texts (in any case) runs the shell's own action
// instead of a program.

#include <QString>

#include <optional>
#include <span>

namespace wh {

enum class SpecialAction { AdminLogIn, Restart, ShutDown, MsDos, LogOut, Explore };

struct SpecialPath {
    const char* text; // as the button editor lists it
    SpecialAction action;
};

// "&admin", "&restart", "&shutdown", "&msdos", "&logout", "&explore", in that order.
std::span<const SpecialPath> specialPaths();

// The action a path names, ignoring case; none for any other text.
std::optional<SpecialAction> specialAction(const QString& path);
inline bool isSpecialPath(const QString& path) {
    return specialAction(path).has_value();
}

} // namespace wh
