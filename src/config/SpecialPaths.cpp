/*
 * Matches a button's path, lowercased, against a fixed table of six texts and their shell actions;
 * specialPaths hands out that table in order, and specialAction returns the first matching action
 * or none.
 */
#include "config/SpecialPaths.h"

#include <array>

namespace wh {

namespace {
constexpr std::array<SpecialPath, 6> kSpecialPaths{{
    {"&admin", SpecialAction::AdminLogIn},
    {"&restart", SpecialAction::Restart},
    {"&shutdown", SpecialAction::ShutDown},
    {"&msdos", SpecialAction::MsDos},
    {"&logout", SpecialAction::LogOut},
    {"&explore", SpecialAction::Explore},
}};
} // namespace

std::span<const SpecialPath> specialPaths() {
    return kSpecialPaths;
}

std::optional<SpecialAction> specialAction(const QString& path) {
    // Every table text is lowercase, so "&ADMIN" lowers to "&admin" and matches.
    const QString lower = path.toLower();
    for (const SpecialPath& p : kSpecialPaths)
        if (lower == QLatin1String(p.text))
            return p.action;
    return std::nullopt;
}

} // namespace wh
