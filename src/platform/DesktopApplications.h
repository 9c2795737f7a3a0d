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
    std::string exec;        // Exec=, escapes of the value undone
    bool noDisplay = false;  // NoDisplay=true: a handler not shown in menus
    // Every key of the [Desktop Entry] group as written (the last value of a key).
    std::map<std::string, std::string> keys;

    // The value of a key, or "".
    std::string value(const std::string& key) const;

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
        // Where a TryExec program named without a folder is looked for
        // (":"-separated); "" is the process's PATH.
        std::string searchPath;
        static Folders current();
        // The same with the flatpak (user, then system) and snap export
        // folders in dataDirs, for a session started without the scripts
        // that add them (the system ones where PackageFolders says).
        Folders withPackageExports() const;
    };

    explicit DesktopApplications(Folders folders);

    // Every installed application entry, in precedence order, one per desktop
    // id (the first folder that has an id wins it; a hidden entry masks it).
    // An entry whose TryExec program is not there (absolute, or on the
    // search path, executable) is not installed: it is hidden like Hidden=true.
    std::vector<DesktopEntry> entries() const;

    // Whether an entry belongs in this desktop's menus: OnlyShowIn names one
    // of the current desktops (none when no desktop is named) and NotShowIn
    // names none of them. Names compare without regard to letter case.
    bool isShownHere(const DesktopEntry& entry) const;
    static bool isShownIn(const DesktopEntry& entry, const std::vector<std::string>& desktopNames);

    // Whether a TryExec value names a program that is there; an empty value is.
    static bool tryExecFound(const std::string& tryExec, const std::string& searchPath);

    // Reads one desktop entry file as it stands, hidden or not, whatever its
    // type; nothing when it cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> readEntry(const std::string& path, const std::string& desktopId,
                                                 const std::string& language);

    // The words of an Exec= value with the quoting of desktop entries undone
    // (inside double quotes a backslash escapes ", `, $ and itself); field codes
    // such as %U stay words of their own.
    static std::vector<std::string> execArguments(const std::string& exec);

    // The argument vector that opens one local file with the entry: its
    // Exec= words with the file put in for %f, %F, %u and %U, the icon for
    // %i ("--icon" and Icon=, nothing without one), Name= for %c, the
    // entry's file for %k and "%" for %%; other field codes are dropped.
    // Empty when Exec= has no program.
    static std::vector<std::string> launchArguments(const DesktopEntry& entry, const std::string& file);

    // The program an Exec= value starts: its first word with the quoting of
    // desktop entries undone; "" when there is none.
    static std::string execProgram(const std::string& exec);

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
