#include "leftovers/LeftoverNames.h"

#include "apps/FootprintMatchKeys.h"
#include "base/Text.h"
#include "base/TextCase.h"
#include "model/UUID.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <set>

namespace vantry::LeftoverJudge {

namespace {

// The code points of a UTF-8 text; an invalid byte reads as U+FFFD.
std::vector<UChar32> codePoints(std::string_view text) {
    std::vector<UChar32> points;
    int32_t index = 0;
    const auto length = static_cast<int32_t>(text.size());
    while (index < length) {
        UChar32 point = 0;
        U8_NEXT(text.data(), index, length, point);
        points.push_back(point < 0 ? 0xFFFD : point);
    }
    return points;
}

bool isNumberClass(UChar32 point) { return (U_GET_GC_MASK(point) & U_GC_N_MASK) != 0; }
bool isLetterOrNumber(UChar32 point) { return (U_GET_GC_MASK(point) & (U_GC_L_MASK | U_GC_N_MASK)) != 0; }

// The tokens as strings of their own, for the joins below.
std::vector<std::string> owned(const std::vector<std::string_view>& pieces) { return {pieces.begin(), pieces.end()}; }

std::string join(const std::vector<std::string>& pieces, std::size_t from, std::size_t count, std::string_view glue) {
    std::string out;
    for (std::size_t i = from; i < from + count; ++i) {
        if (i > from) out += glue;
        out += pieces[i];
    }
    return out;
}

std::string upperFirst(std::string_view text) {
    if (text.empty()) return {};
    int32_t index = 0;
    UChar32 point = 0;
    U8_NEXT(text.data(), index, static_cast<int32_t>(text.size()), point);
    return uppercased(text.substr(0, static_cast<std::size_t>(index))) + std::string(text.substr(static_cast<std::size_t>(index)));
}

bool hasUpperCase(std::string_view text) {
    return std::ranges::any_of(codePoints(text), [](UChar32 point) { return u_isUUppercase(point) != 0; });
}

std::string withoutGroupPrefix(std::string text) {
    if (lowercased(text).starts_with("group.")) text.erase(0, 6);
    return text;
}

}  // namespace

const std::vector<std::string>& fileSuffixes() {
    static const std::vector<std::string> suffixes{".savedState", ".plist", ".binarycookies", ".sfl", ".sfl2", ".sfl3"};
    return suffixes;
}

const std::vector<std::string>& identifierPrefixes() {
    static const std::vector<std::string> prefixes{
        "group.", "com.", "org.", "net.", "io.", "co.", "de.", "uk.", "fr.", "eu.", "app.", "dev.",
        "me.", "ru.", "cn.", "jp.", "nl.", "se.", "ch.", "at.", "it.", "es.", "pl.", "ca.",
        "au.", "in.", "us.", "tv.", "ly.", "gg.", "sh.", "xyz.", "cloud.", "digital.", "software.", "studio."};
    return prefixes;
}

std::string withoutFileSuffix(std::string_view name) {
    const std::string lower = lowercased(name);
    for (const auto& suffix : fileSuffixes()) {
        const std::string lowerSuffix = lowercased(suffix);
        if (lower.size() >= lowerSuffix.size() && lower.ends_with(lowerSuffix) && name.size() >= suffix.size()) {
            return std::string(name.substr(0, name.size() - suffix.size()));
        }
    }
    return std::string(name);
}

std::string withoutCopyNumber(std::string_view name) {
    const auto space = name.find(' ');
    if (space == std::string_view::npos || space + 1 >= name.size()) return std::string(name);
    std::string_view after = name.substr(space + 1);
    after = after.substr(0, after.find('.'));
    if (after.empty()) return std::string(name);
    bool digit = false;
    for (char c : after) {
        if (c >= '0' && c <= '9') digit = true;
        else if (c != '-' && c != '_') return std::string(name);
    }
    return digit ? std::string(name.substr(0, space)) : std::string(name);
}

std::string withoutTeamPrefix(std::string_view name) {
    const auto dot = name.find('.');
    if (dot != 10) return std::string(name);
    bool digit = false;
    for (char c : name.substr(0, 10)) {
        if (c >= '0' && c <= '9') digit = true;
        else if (!(c >= 'A' && c <= 'Z')) return std::string(name);
    }
    return digit ? std::string(name.substr(11)) : std::string(name);
}

bool isUUID(std::string_view text) { return UUID::fromText(text).has_value(); }

bool looksLikeIdentifier(std::string_view name) {
    const std::string lower = lowercased(name);
    const bool prefixed = std::ranges::any_of(identifierPrefixes(), [&](const std::string& p) { return lower.starts_with(p); });
    return prefixed && splitWords(lower, ".").size() >= 2;
}

LeftoverNameKey nameKey(std::string_view name) {
    const std::string base = withoutCopyNumber(withoutFileSuffix(name));
    if (isUUID(base)) return {LeftoverNameKey::Uuid{}};
    const std::string core = withoutTeamPrefix(base);
    if (looksLikeIdentifier(core)) return {LeftoverNameKey::Identifier{core}};
    if (looksLikeIdentifier(base)) return {LeftoverNameKey::Identifier{base}};
    return {LeftoverNameKey::Name{base}};
}

std::optional<std::string> containerIdentifier(const std::vector<std::string>& preferenceNames) {
    for (const auto& name : preferenceNames) {
        const std::string bare = withoutFileSuffix(name);
        if (lowercased(bare).starts_with("com.apple.security")) continue;
        if (looksLikeIdentifier(bare)) return bare;
    }
    return std::nullopt;
}

std::vector<std::string> lineage(std::string_view identifier) {
    std::vector<std::string> labels = owned(splitWords(identifier, "."));
    std::vector<std::string> out;
    while (labels.size() >= 2) {
        if (labels.size() >= 3 && squashed(labels.back()).empty()) {
            labels.pop_back();
            continue;
        }
        std::string form = join(labels, 0, labels.size(), ".");
        if (std::ranges::find(out, form) == out.end()) out.push_back(std::move(form));
        if (labels.size() == 2) break;
        labels.pop_back();
    }
    return out;
}

bool isAppleIdentifier(std::string_view identifier) {
    const std::string lower = lowercased(withoutGroupPrefix(withoutTeamPrefix(identifier)));
    return lower == "com.apple" || lower.starts_with("com.apple.");
}

std::string productIdentifier(std::string_view identifier) {
    const auto forms = lineage(withoutGroupPrefix(withoutTeamPrefix(identifier)));
    if (forms.size() >= 2) return forms[forms.size() - 2];
    if (forms.size() == 1) return forms[0];
    return std::string(identifier);
}

std::string ownerName(std::string_view identifier) {
    const std::string product = productIdentifier(identifier);
    std::vector<std::string> labels = owned(splitWords(product, "."));
    while (labels.size() > 1 && isGenericName(labels.back())) labels.pop_back();
    if (labels.empty() || labels.back().empty()) return product;
    const std::string& last = labels.back();
    return hasUpperCase(last) ? last : upperFirst(last);
}

bool isGenericName(std::string_view word) {
    static const std::set<std::string> generic{
        "app", "apps", "cli", "client", "desktop", "mac", "macos", "osx", "shared", "common", "default", "main",
        "core", "ui", "gui", "service", "services", "daemon", "helper", "agent", "extension", "extensions",
        "widget", "widgets", "private", "settings", "preferences", "config", "data", "store", "storage", "sync",
        "server", "documents", "files", "library", "resources", "cache", "caches", "log", "logs", "temp", "tmp",
        "state", "session", "sessions", "profile", "profiles", "assets", "content", "contents", "bundle", "plugin",
        "plugins", "electron", "launcher", "updater", "shell"};
    if (generic.contains(lowercased(word))) return true;
    const auto points = codePoints(word);
    if (std::ranges::none_of(points, isLetterOrNumber)) return true;
    const auto digits = std::ranges::count_if(points, [](UChar32 p) { return u_isdigit(p) != 0; });
    return points.size() >= 10 && digits >= 4;
}

std::string squashed(std::string_view text) {
    const std::string lower = lowercased(text);
    std::string out;
    int32_t index = 0;
    const auto length = static_cast<int32_t>(lower.size());
    while (index < length) {
        const int32_t start = index;
        UChar32 point = 0;
        U8_NEXT(lower.data(), index, length, point);
        if (point >= 0 && isLetterOrNumber(point)) out.append(lower, static_cast<std::size_t>(start), static_cast<std::size_t>(index - start));
    }
    return out;
}

std::vector<std::string> nameTokens(std::string_view name) { return owned(splitWords(name, "._ ")); }

bool carriesUUID(std::string_view name) {
    if (std::ranges::any_of(nameTokens(name), [](const std::string& token) { return isUUID(token); })) return true;
    const auto pieces = owned(splitFields(name, '-'));
    for (std::size_t i = 0; i + 5 <= pieces.size(); ++i) {
        if (isUUID(join(pieces, i, 5, "-"))) return true;
    }
    return false;
}

bool nameBeginsWith(std::string_view name, std::string_view appName) {
    if (appName.empty()) return false;
    const std::string lower = lowercased(name);
    const std::string prefix = lowercased(appName);
    if (!lower.starts_with(prefix)) return false;
    if (lower.size() == prefix.size()) return true;
    const char next = lower[prefix.size()];
    if (next == '.' || next == '-' || next == '_') return true;
    const auto rest = codePoints(std::string_view(lower).substr(prefix.size()));
    return !rest.empty() && isNumberClass(rest.front());
}

std::optional<std::string> sidecarBase(std::string_view name) {
    for (std::string_view ending : {"-wal", "-shm", "-journal", "-lock"}) {
        if (name.ends_with(ending) && name.size() > ending.size()) return std::string(name.substr(0, name.size() - ending.size()));
    }
    return std::nullopt;
}

std::vector<std::string> referenceNameTokens(std::string_view name) { return owned(splitWords(name, "-@_")); }

std::string tokenName(std::string_view token) {
    std::string out;
    for (const auto& piece : referenceNameTokens(token)) {
        if (!out.empty()) out += ' ';
        out += hasUpperCase(piece) ? piece : upperFirst(piece);
    }
    return out;
}

}  // namespace vantry::LeftoverJudge
