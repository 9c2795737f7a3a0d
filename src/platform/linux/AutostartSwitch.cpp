#include "platform/AutostartSwitch.h"

#include "base/Text.h"
#include "platform/AtomicFile.h"
#include "platform/AutostartEntries.h"
#include "platform/SystemRoot.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <vector>

namespace vantry::AutostartSwitch {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kSuffix = ".desktop";

struct Line {
    std::string text;  // without its "\n"
    bool inEntryGroup = false;
};

// An entry split at its line ends, each line marked whether it belongs to
// [Desktop Entry], and whether the text ended with a line end; joined back
// it gives the same bytes.
struct Entry {
    std::vector<Line> lines;
    bool finalNewline = false;
    std::size_t groupHeader = 0;

    std::string joined() const {
        std::string text;
        for (std::size_t index = 0; index < lines.size(); ++index) {
            if (index > 0) text += '\n';
            text += lines[index].text;
        }
        if (finalNewline) text += '\n';
        return text;
    }
};

// Nothing when the [Desktop Entry] group is missing.
std::optional<Entry> parsed(std::string_view contents) {
    Entry entry;
    entry.finalNewline = contents.ends_with('\n');
    if (entry.finalNewline) contents.remove_suffix(1);
    bool inGroup = false;
    bool found = false;
    for (std::size_t start = 0; !contents.empty();) {
        const std::size_t end = contents.find('\n', start);
        const bool last = end == std::string_view::npos;
        std::string text(contents.substr(start, (last ? contents.size() : end) - start));
        std::string_view trimmedText = trimmedView(text);
        if (trimmedText.starts_with('[')) {
            inGroup = !found && trimmedText == kGroup;
            if (inGroup) {
                found = true;
                entry.groupHeader = entry.lines.size();
            }
            entry.lines.push_back({std::move(text), false});
        } else {
            entry.lines.push_back({std::move(text), inGroup});
        }
        if (last) break;
        start = end + 1;
    }
    if (!found) return std::nullopt;
    return entry;
}

// The key and value of a "Key=Value" line; nothing for comments and others.
std::optional<std::pair<std::string, std::string>> keyValue(std::string_view line) {
    std::string_view text = trimmedView(line);
    if (text.empty() || text.front() == '#') return std::nullopt;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

bool isGroupKey(const Line& line, std::string_view key, std::optional<std::string_view> value = std::nullopt) {
    if (!line.inEntryGroup) return false;
    auto pair = keyValue(line.text);
    return pair && pair->first == key && (!value || pair->second == *value);
}

bool isOverrideLine(const Line& line) { return isGroupKey(line, kOverrideKey); }

// Adds lines at the end of [Desktop Entry]: after its last line that is not
// blank, ending like that line (a carriage return kept).
void appendToGroup(Entry& entry, const std::vector<std::string>& added) {
    if (added.empty()) return;
    std::size_t after = entry.groupHeader;
    for (std::size_t index = entry.groupHeader + 1; index < entry.lines.size() && entry.lines[index].inEntryGroup;
         ++index) {
        if (!trimmedView(entry.lines[index].text).empty()) after = index;
    }
    const bool carriageReturn = entry.lines[after].text.ends_with('\r');
    std::vector<Line> lines;
    for (const auto& text : added) lines.push_back({carriageReturn ? text + "\r" : text, true});
    entry.lines.insert(entry.lines.begin() + static_cast<std::ptrdiff_t>(after + 1), lines.begin(), lines.end());
}

std::optional<std::string> edited(std::string_view contents, bool markOverride, bool hide) {
    auto entry = parsed(contents);
    if (!entry) return std::nullopt;
    const bool marked = std::any_of(entry->lines.begin(), entry->lines.end(), isOverrideLine);
    std::vector<std::string> added;
    if (hide) {
        // The group's last Hidden line decides, as the session reads it.
        std::optional<std::string> hiddenValue;
        for (const auto& line : entry->lines) {
            if (isGroupKey(line, "Hidden")) hiddenValue = keyValue(line.text)->second;
        }
        if (hiddenValue != "true") added.push_back("Hidden=true");
    } else {
        // Only lines of the group go, all after its header, which keeps its place.
        std::erase_if(entry->lines, [](const Line& line) {
            return isGroupKey(line, "Hidden", "true") || isGroupKey(line, "X-GNOME-Autostart-enabled", "false");
        });
    }
    if (markOverride && !marked) added.push_back(std::string(kOverrideKey) + "=true");
    appendToGroup(*entry, added);
    return entry->joined();
}

// Where the user's entry is read and written: the file itself, or the file
// a link of the user's points at; its mode is kept.
struct UserFile {
    std::string path;
    bool exists = false;
    bool isLink = false;
    unsigned mode = 0600;
};

std::optional<std::string> resolvedPath(const std::string& path) {
    std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(path.c_str(), nullptr), &std::free);
    if (!resolved) return std::nullopt;
    return std::string(resolved.get());
}

std::expected<UserFile, Error> userFile(const std::string& userPath) {
    struct stat own {};
    if (::lstat(userPath.c_str(), &own) != 0) return UserFile{userPath};
    if (S_ISREG(own.st_mode)) return UserFile{userPath, true, false, static_cast<unsigned>(own.st_mode & 07777)};
    if (!S_ISLNK(own.st_mode)) return UserFile{userPath};
    // A link (into a dotfiles folder, say) is followed only to a regular file
    // of this user's inside the home folder.
    auto target = resolvedPath(userPath);
    auto home = resolvedPath(homeFolder());
    struct stat info {};
    if (!target || !home || ::stat(target->c_str(), &info) != 0 || !S_ISREG(info.st_mode) ||
        info.st_uid != ::getuid() || !target->starts_with(*home == "/" ? *home : *home + "/")) {
        return std::unexpected(Error::linkRefused);
    }
    return UserFile{*target, true, true, static_cast<unsigned>(info.st_mode & 07777)};
}

bool isRegularFile(const std::string& path) {
    std::error_code error;
    return fs::is_regular_file(path, error);
}

}  // namespace

std::string_view userMessage(Error error) {
    switch (error) {
        case Error::notAnEntry: return "That is not an autostart entry.";
        case Error::unreadable: return "The autostart entry could not be read.";
        case Error::notWritten: return "Your autostart folder could not be changed.";
        case Error::linkRefused:
            return "That autostart entry is a link to a file outside your home folder or not yours, so Vantry "
                   "leaves it as it is.";
    }
    return "";
}

std::optional<std::string> hidden(std::string_view contents, bool markOverride) {
    return edited(contents, markOverride, true);
}

std::optional<std::string> shown(std::string_view contents, bool markOverride) {
    return edited(contents, markOverride, false);
}

bool isOverride(std::string_view contents) {
    auto entry = parsed(contents);
    return entry && std::any_of(entry->lines.begin(), entry->lines.end(), isOverrideLine);
}

bool isEntry(const DesktopApplications::Folders& xdg, const std::string& path) {
    const auto folders = AutostartEntries::folders(xdg);
    const fs::path entry(path);
    const std::string name = entry.filename().string();
    return name.size() > kSuffix.size() && name.ends_with(kSuffix) &&
           std::find(folders.begin(), folders.end(), entry.parent_path().string()) != folders.end();
}

std::expected<void, Error> setEnabled(const DesktopApplications::Folders& xdg, const std::string& entryPath,
                                      bool enabled) {
    if (!isEntry(xdg, entryPath)) return std::unexpected(Error::notAnEntry);
    const auto folders = AutostartEntries::folders(xdg);
    const std::string name = fs::path(entryPath).filename().string();
    const std::string userPath = folders.front() + "/" + name;
    // The system entry the user's file would override, if any.
    std::optional<std::string> systemPath;
    for (std::size_t index = 1; index < folders.size(); ++index) {
        if (isRegularFile(folders[index] + "/" + name)) {
            systemPath = folders[index] + "/" + name;
            break;
        }
    }

    auto user = userFile(userPath);
    if (!user) return std::unexpected(user.error());
    // What a switch killed mid-write left beside the file it writes.
    removeStaleTemporaryFilesOnce(user->path);
    const bool hasUserFile = user->exists;
    const std::string source = hasUserFile ? user->path : systemPath.value_or("");
    if (source.empty()) return std::unexpected(Error::unreadable);
    auto contents = readWholeFile(source);
    if (!contents) return std::unexpected(Error::unreadable);

    if (enabled && systemPath && (!hasUserFile || (!user->isLink && isOverride(*contents)))) {
        auto underneath = DesktopApplications::readEntry(*systemPath, name, xdg.language);
        if (underneath && AutostartEntries::startsAtLogin(*underneath)) {
            // The system entry starts by itself: only our own override stands in its way.
            if (hasUserFile && ::unlink(userPath.c_str()) != 0 && errno != ENOENT) {
                return std::unexpected(Error::notWritten);
            }
            return {};
        }
    }

    auto text = enabled ? shown(*contents, !hasUserFile) : hidden(*contents, !hasUserFile);
    if (!text) return std::unexpected(Error::notAnEntry);
    if (hasUserFile && *text == *contents) return {};
    std::error_code error;
    fs::create_directories(folders.front(), error);
    if (error) return std::unexpected(Error::notWritten);
    if (!writeFileAtomically(user->path, *text, hasUserFile ? user->mode : 0600)) {
        return std::unexpected(Error::notWritten);
    }
    return {};
}

}  // namespace vantry::AutostartSwitch
