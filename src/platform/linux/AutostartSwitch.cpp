#include "platform/AutostartSwitch.h"

#include "platform/AtomicFile.h"
#include "platform/AutostartEntries.h"
#include "platform/Text.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <optional>
#include <vector>

namespace vantry::AutostartSwitch {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kGroup = "[Desktop Entry]";
constexpr std::string_view kSuffix = ".desktop";

struct Line {
    std::string text;
    bool inEntryGroup = false;
};

// The lines of an entry, each marked whether it belongs to [Desktop Entry];
// nothing when that group is missing.
std::optional<std::vector<Line>> entryLines(std::string_view contents, std::size_t& groupHeader) {
    std::vector<Line> lines;
    bool inGroup = false;
    bool found = false;
    std::size_t start = 0;
    while (start < contents.size()) {
        std::size_t end = contents.find('\n', start);
        if (end == std::string_view::npos) end = contents.size();
        std::string text(contents.substr(start, end - start));
        start = end + 1;
        std::string_view trimmedText = trimmedView(text);
        if (trimmedText.starts_with('[')) {
            inGroup = !found && trimmedText == kGroup;
            if (inGroup) {
                found = true;
                groupHeader = lines.size();
            }
            lines.push_back({std::move(text), false});
            continue;
        }
        lines.push_back({std::move(text), inGroup});
    }
    if (!found) return std::nullopt;
    return lines;
}

// The key and value of a "Key=Value" line; nothing for comments and others.
std::optional<std::pair<std::string, std::string>> keyValue(std::string_view line) {
    std::string_view text = trimmedView(line);
    if (text.empty() || text.front() == '#') return std::nullopt;
    const auto equals = text.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    return std::pair{trimmed(text.substr(0, equals)), trimmed(text.substr(equals + 1))};
}

bool isOverrideLine(const Line& line) {
    auto pair = keyValue(line.text);
    return line.inEntryGroup && pair && pair->first == kOverrideKey;
}

// The lines joined back, `added` placed right after the group header.
std::string rebuilt(const std::vector<Line>& lines, std::size_t groupHeader, const std::vector<std::string>& added) {
    std::string text;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        text += lines[index].text;
        text += '\n';
        if (index == groupHeader) {
            for (const auto& line : added) text += line + '\n';
        }
    }
    return text;
}

std::optional<std::string> edited(std::string_view contents, bool markOverride, bool hide) {
    std::size_t groupHeader = 0;
    auto lines = entryLines(contents, groupHeader);
    if (!lines) return std::nullopt;
    const bool marked = std::any_of(lines->begin(), lines->end(), isOverrideLine);
    std::vector<Line> kept;
    std::size_t header = 0;
    for (auto& line : *lines) {
        if (line.inEntryGroup) {
            if (auto pair = keyValue(line.text)) {
                if (pair->first == "Hidden") continue;
                if (!hide && pair->first == "X-GNOME-Autostart-enabled" && pair->second == "false") continue;
            }
        }
        if (&line == &(*lines)[groupHeader]) header = kept.size();
        kept.push_back(std::move(line));
    }
    std::vector<std::string> added;
    if (hide) added.push_back("Hidden=true");
    if (markOverride && !marked) added.push_back(std::string(kOverrideKey) + "=true");
    return rebuilt(kept, header, added);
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
    std::size_t groupHeader = 0;
    auto lines = entryLines(contents, groupHeader);
    return lines && std::any_of(lines->begin(), lines->end(), isOverrideLine);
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

    const bool hasUserFile = isRegularFile(userPath);
    const std::string source = hasUserFile ? userPath : systemPath.value_or("");
    if (source.empty()) return std::unexpected(Error::unreadable);
    auto contents = readWholeFile(source);
    if (!contents) return std::unexpected(Error::unreadable);

    if (enabled && systemPath && (!hasUserFile || isOverride(*contents))) {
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
    std::error_code error;
    fs::create_directories(folders.front(), error);
    if (error) return std::unexpected(Error::notWritten);
    if (!writeFileAtomically(userPath, *text)) return std::unexpected(Error::notWritten);
    return {};
}

}  // namespace vantry::AutostartSwitch
