#pragma once

#include "tweaks/PreferenceValue.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Which desktop's settings the tweaks change, from $XDG_CURRENT_DESKTOP.
enum class DesktopFamily { gnome, kde, other };
DesktopFamily desktopFamily(std::string_view currentDesktop);

// How a value in the pages' terms becomes the desktop's, and back.
enum class TweakConversion {
    same,
    inverted,      // a Boolean meaning the opposite
    milliseconds,  // a whole number of milliseconds on both sides
    seconds,       // a real number of seconds on both sides
};

// One setting the pages show, in their own terms (domain, key, unit), and
// the desktop key that holds it. Desktop domains are "gsettings:<schema>"
// or "kde:<file>#<group>".
struct DesktopTweakKey {
    std::string_view domain;
    std::string_view key;
    DesktopFamily family;
    std::string_view desktopDomain;
    std::string_view desktopKey;
    // The user's own value, read by dconf (gsettings keys only).
    std::string_view dconfPath;
    TweakConversion conversion = TweakConversion::same;
    // What a person calls the setting, and the unit of the desktop's value
    // ("ms", "s"; "" for a switch or a text): pages and the change ledger
    // name a setting by these, never by its key.
    std::string_view title;
    std::string_view unit;
};

// The one table of the desktop keys behind the pages' settings. A setting
// with no row for a desktop has no counterpart there and its row is hidden.
class DesktopTweakKeys {
public:
    static std::span<const DesktopTweakKey> all();
    // The first row of a page's key on a desktop.
    static const DesktopTweakKey* find(std::string_view domain, std::string_view key, DesktopFamily family);
    // Every row of it, in table order: a setting the desktop keeps in more
    // than one key (GTK 4's and GTK 3's) has one row per key.
    static std::vector<const DesktopTweakKey*> rowsOf(std::string_view domain, std::string_view key,
                                                      DesktopFamily family);
    // The title of a page's setting, whichever desktop holds it ("" for none).
    static std::string_view titleOf(std::string_view domain, std::string_view key);
    // The desktop key that holds a page's setting, whichever desktop holds
    // it ("" for none): what a row names under its title.
    static std::string_view desktopKeyOf(std::string_view domain, std::string_view key);
    // What a message calls a page's setting: the desktop's key, else the
    // setting's title, never the page's own key ("this setting" for none).
    static std::string nameOnScreen(std::string_view domain, std::string_view key);
    // The row of a desktop key, as the change ledger records it; nothing for
    // a key the table does not hold.
    static const DesktopTweakKey* forDesktopKey(std::string_view desktopDomain, std::string_view desktopKey);
    // A value as text, followed by the row's unit when it has one: "500 ms".
    static std::string valueWithUnit(const DesktopTweakKey& row, const std::string& value);
    // The dconf path of a gsettings key the table names.
    static std::optional<std::string> dconfPath(std::string_view schema, std::string_view key);

    // The page's value as the desktop stores it; none stays none (a reset).
    // Nothing when the value cannot be given in the desktop's terms.
    static std::optional<PreferenceValue> toDesktop(const DesktopTweakKey& row, const PreferenceValue& value);
    // The desktop's value in the page's terms, none when unset or unreadable.
    static std::optional<PreferenceValue> fromDesktop(const DesktopTweakKey& row,
                                                      const std::optional<PreferenceValue>& value);
};

}  // namespace vantry
