/*
 * Turns a text dump of background items into sorted BTMItem values. The text is first cut into
 * label-to-value records; two passes over them then learn which identifiers exist and how many
 * children each has, and only after that are items built, because a child may stand before its
 * parent in the dump. Small helpers decode URLs, cut out bundle paths and map type text to a kind.
 * Nothing is kept between calls, but parse asks the disk whether paths exist, so its result
 * depends on the machine as well as on the text.
 */
#include "apps/BTMDumpParser.h"

#include "base/LocalizedNameOrder.h"
#include "base/TextCase.h"
#include "model/CodePoints.h"

#include <sys/stat.h>
#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <unordered_map>
#include <unordered_set>

namespace vantry::BTMDumpParser {

namespace {

// Only lines with one of these exact labels are stored by records, so a valueOf lookup for a
// further label finds nothing until that label is added here.
constexpr std::array<std::string_view, 11> kLabels{
    "UUID",       "Name", "Developer Name",    "Team Identifier",   "Type",           "Disposition",
    "Identifier", "URL",  "Bundle Identifier", "Parent Identifier", "Executable Path"};

using Record = std::map<std::string, std::string, std::less<>>;


// "#", numerals only (any script, possibly none), ":".
bool isHeader(std::string_view line) {
    // The length test comes first because front and back need a non-empty view. "#12:" leaves "12"
    // and passes, while "#12a:" fails on the letter.
    if (line.size() < 2 || line.front() != '#' || line.back() != ':') return false;
    bool numerals = true;
    forEachCodePoint(line.substr(1, line.size() - 2), [&](UChar32 c, std::size_t, std::size_t) {
        numerals = numerals && c >= 0 && u_getIntPropertyValue(c, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
    });
    return numerals;
}

std::vector<Record> records(std::string_view dump) {
    std::vector<Record> result;
    std::optional<Record> open;
    std::size_t start = 0;
    while (start <= dump.size()) {
        std::size_t end = dump.find('\n', start);
        // A last line without a newline ends at the dump's size; start then becomes one more than
        // the size, which ends the loop.
        if (end == std::string_view::npos) end = dump.size();
        std::string_view line = trimmedHorizontally(dump.substr(start, end - start));
        start = end + 1;
        if (isHeader(line)) {
            if (open) result.push_back(std::move(*open));
            open.emplace();
            continue;
        }
        // Text before the first header belongs to no record and is ignored.
        if (!open) continue;
        auto separator = line.find(": ");
        if (separator == std::string_view::npos) continue;
        std::string_view label = trimmedHorizontally(line.substr(0, separator));
        std::string_view value = trimmedHorizontally(line.substr(separator + 2));
        if (std::find(kLabels.begin(), kLabels.end(), label) == kLabels.end()) continue;
        open->emplace(std::string(label), std::string(value));  // the first value stays
    }
    // No further header closes the last record, so it is added here.
    if (open) result.push_back(std::move(*open));
    return result;
}

std::optional<std::string> valueOf(const Record& record, std::string_view label) {
    auto found = record.find(label);
    return found == record.end() ? std::nullopt : std::optional<std::string>(found->second);
}

// Maps the literal text "(null)" to no value; an empty string passes through unchanged.
std::optional<std::string> unlessNull(std::optional<std::string> value) {
    if (value && *value == "(null)") return std::nullopt;
    return value;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The file-system path of a "file://" URL, percent escapes decoded and
// without a trailing slash; nothing when the text is no valid file URL.
std::optional<std::string> fileURLPath(std::string_view url) {
    constexpr std::string_view scheme = "file://";
    if (!url.starts_with(scheme)) return std::nullopt;
    std::string_view rest = url.substr(scheme.size());
    const auto slash = rest.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    std::string_view host = rest.substr(0, slash);
    if (!host.empty() && host != "localhost") return std::nullopt;
    std::string_view encoded = rest.substr(slash);
    // The query and fragment are cut off before decoding, so an escaped "%3F" or "%23" remains
    // part of the path.
    encoded = encoded.substr(0, encoded.find_first_of("?#"));
    std::string path;
    for (std::size_t index = 0; index < encoded.size(); ++index) {
        const unsigned char c = static_cast<unsigned char>(encoded[index]);
        if (c <= 0x20 || c == 0x7F || c == '"' || c == '<' || c == '>' || c == '\\' || c == '^' || c == '`' ||
            c == '{' || c == '|' || c == '}') {
            return std::nullopt;
        }
        if (c == '%') {
            // An escape needs two hex digits after the sign: "%20" gives 2 * 16 + 0 = 32, a space,
            // while a text ending in "%2" is refused as a whole.
            if (index + 2 >= encoded.size() || hexValue(encoded[index + 1]) < 0 || hexValue(encoded[index + 2]) < 0) {
                return std::nullopt;
            }
            path.push_back(static_cast<char>(hexValue(encoded[index + 1]) * 16 + hexValue(encoded[index + 2])));
            index += 2;
        } else {
            path.push_back(static_cast<char>(c));
        }
    }
    while (path.size() > 1 && path.back() == '/') path.pop_back();
    return path;
}

// The first match wins, so the order matters: a type text that mentions both "login item" and
// "app" is a login item, and one with both "app" and "agent" is an app.
BTMItem::Kind kindOf(const std::string& type) {
    const std::string lower = lowercased(type);
    if (lower.find("login item") != std::string::npos) return BTMItem::Kind::loginItem;
    if (lower.find("app") != std::string::npos) return BTMItem::Kind::app;
    if (lower.find("agent") != std::string::npos) return BTMItem::Kind::agent;
    if (lower.find("daemon") != std::string::npos) return BTMItem::Kind::daemon;
    if (lower.find("developer") != std::string::npos) return BTMItem::Kind::group;
    return BTMItem::Kind::unknown;
}

// stat follows links, so a link whose target is gone counts as missing.
bool exists(const std::string& path) {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

std::optional<std::string> nonEmpty(std::string text) {
    return text.empty() ? std::nullopt : std::optional<std::string>(std::move(text));
}

}  // namespace

std::string appPart(std::string_view text) {
    constexpr std::string_view suffix = ".app";
    // A match counts only at the end of a path component. In "/A.application/B.app/Contents" the
    // first ".app" is followed by "l", so the search moves on and returns "/A.application/B.app".
    // For nested bundles the outermost one is returned.
    for (auto at = text.find(suffix); at != std::string_view::npos; at = text.find(suffix, at + 1)) {
        const std::size_t end = at + suffix.size();
        if (end == text.size() || text[end] == '/') return std::string(text.substr(0, end));
    }
    return {};
}

std::vector<BTMItem> parse(std::string_view dump, const std::set<std::string>& knownPlists) {
    if (dump.empty()) return {};
    const std::vector<Record> all = records(dump);

    std::unordered_set<std::string> identifiers;
    for (const auto& record : all) {
        if (auto identifier = valueOf(record, "Identifier")) identifiers.insert(*identifier);
    }
    std::unordered_map<std::string, int> children;
    // Children are counted before any filtering, so a child without a UUID or name still adds to
    // its parent's count. A parent identifier that no record carries is not counted.
    for (const auto& record : all) {
        if (auto parent = valueOf(record, "Parent Identifier"); parent && identifiers.contains(*parent)) {
            ++children[*parent];
        }
    }

    std::vector<BTMItem> items;
    std::unordered_set<std::string> claimed;
    for (const auto& record : all) {
        auto uuid = valueOf(record, "UUID");
        if (!uuid) continue;
        auto name = valueOf(record, "Name");
        if (!name || name->empty() || *name == "(null)") continue;
        // Only a parent found in this dump hides its child; a record naming an unknown parent is
        // listed on its own.
        if (auto parent = valueOf(record, "Parent Identifier"); parent && identifiers.contains(*parent)) continue;
        const std::string identifier = valueOf(record, "Identifier").value_or(*uuid);
        // The first listed record with an identifier wins. Records without an identifier use their
        // UUID, so they do not collide with each other under one empty key.
        if (!claimed.insert(identifier).second) continue;
        const std::string url = valueOf(record, "URL").value_or("");
        const std::string executable = valueOf(record, "Executable Path").value_or("");
        const std::string described = lowercased(url + " " + *name + " " + executable);
        if (described.find(".appex") != std::string::npos || described.find(".mdimporter") != std::string::npos) {
            continue;
        }

        BTMItem item;
        item.id = *uuid;
        item.name = *name;
        item.developer = unlessNull(valueOf(record, "Developer Name"));
        item.teamID = unlessNull(valueOf(record, "Team Identifier"));
        item.identifier = identifier;
        item.bundleID = unlessNull(valueOf(record, "Bundle Identifier"));
        item.kind = kindOf(valueOf(record, "Type").value_or(""));
        item.section = item.kind == BTMItem::Kind::app || item.kind == BTMItem::Kind::loginItem
                           ? BTMItem::Section::openAtLogin
                           : BTMItem::Section::allowInBackground;
        item.isLegacyLoginItem = item.kind == BTMItem::Kind::loginItem;

        std::optional<std::string> filePath = fileURLPath(url);
        // A plist URL names the job description, not the program, so the app bundle is sought in
        // the executable path. Otherwise a bundle in the URL itself comes first and the executable
        // is the fallback.
        if (filePath && filePath->ends_with(".plist")) {
            if (knownPlists.contains(*filePath)) item.plistPath = *filePath;
            item.appPath = nonEmpty(appPart(executable));
        } else if (filePath && !appPart(*filePath).empty()) {
            item.appPath = appPart(*filePath);
        } else {
            item.appPath = nonEmpty(appPart(executable));
        }
        // The app bundle is tested in preference to the plist. With neither path known there is
        // nothing to test and the item is not an orphan, which is also the outcome for a plist
        // outside knownPlists without an app.
        const std::optional<std::string>& tested = item.appPath ? item.appPath : item.plistPath;
        item.isOrphan = tested && !exists(*tested);
        // A missing disposition counts as not enabled. The text "disabled" does not contain
        // "enabled", so a plain substring search tells the two apart.
        item.enabled = lowercased(valueOf(record, "Disposition").value_or("")).find("enabled") != std::string::npos;
        auto count = children.find(identifier);
        item.childCount = count == children.end() ? 0 : count->second;
        items.push_back(std::move(item));
    }
    std::stable_sort(items.begin(), items.end(),
                     [](const BTMItem& a, const BTMItem& b) { return localizedCaseInsensitiveLess(a.name, b.name); });
    return items;
}

LoginItemNameComparison compareLoginItemNames(const std::vector<std::string>& dumpNames,
                                              const std::vector<std::string>& systemEventsNames) {
    auto lowered = [](const std::vector<std::string>& names) {
        std::set<std::string> set;
        for (const auto& name : names) set.insert(lowercased(name));
        return set;
    };
    // The sets drop repeats and supply the ascending order that set_difference requires. For dump
    // names "Foo" and "foo" against the event name "Bar", the sets are {foo} and {bar}, so each
    // side has one name of its own.
    const auto dump = lowered(dumpNames);
    const auto events = lowered(systemEventsNames);
    LoginItemNameComparison comparison;
    comparison.dumpNames.assign(dump.begin(), dump.end());
    comparison.systemEventsNames.assign(events.begin(), events.end());
    std::set_difference(dump.begin(), dump.end(), events.begin(), events.end(),
                        std::back_inserter(comparison.onlyInDump));
    std::set_difference(events.begin(), events.end(), dump.begin(), dump.end(),
                        std::back_inserter(comparison.onlyInSystemEvents));
    return comparison;
}

}  // namespace vantry::BTMDumpParser
