#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// An installed application as a freedesktop desktop entry.
struct DesktopEntry {
    std::string id;    // "org.example.Editor.desktop"
    std::string path;  // the .desktop file
    std::string name;  // Name=, localised for the user's language when the entry has it
    std::vector<std::string> mimeTypes;
    std::string icon;        // Icon=

    friend bool operator==(const DesktopEntry&, const DesktopEntry&) = default;
};

// Which application opens a file type, by the freedesktop rules: the
// defaults of the mimeapps.list files in their order, then added
// associations, then the entries that declare the type; a type without any
// is tried through its parent types.
class DesktopApplications {
public:
    struct Folders {
        std::string configHome;
        std::vector<std::string> configDirs;
        std::string dataHome;
        std::vector<std::string> dataDirs;
        std::vector<std::string> desktopNames;  // from XDG_CURRENT_DESKTOP, lower-cased
        std::string language;                   // "de_CH" from LC_ALL / LC_MESSAGES / LANG
        static Folders current();
    };

    explicit DesktopApplications(Folders folders);

    // `mimeTypes` holds the file's type first, then its parent types.
    std::optional<DesktopEntry> defaultFor(const std::vector<std::string>& mimeTypes) const;

    // The installed entry with this desktop id.
    std::optional<DesktopEntry> entry(const std::string& desktopId) const;
    // The installed entry read from this .desktop file.
    std::optional<DesktopEntry> entryAt(const std::string& path) const;

private:
    struct Associations {
        std::map<std::string, std::vector<std::string>> defaults;
        std::map<std::string, std::vector<std::string>> added;
        std::map<std::string, std::vector<std::string>> removed;
    };

    Folders folders_;
    std::vector<Associations> lists_;          // in precedence order
    std::vector<DesktopEntry> entries_;        // in precedence order, one per id
    std::map<std::string, std::size_t> byId_;
};

}  // namespace vantry
