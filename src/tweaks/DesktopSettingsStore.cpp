#include "tweaks/DesktopSettingsStore.h"

#include "base/Text.h"
#include "tweaks/DesktopTweakKeys.h"
#include "platform/ToolEnding.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <sstream>

namespace vantry {

namespace {

constexpr double kToolSeconds = 10;
// The tools by path, as the command runner starts them.
const std::string kGsettings = "/usr/bin/gsettings";
const std::string kDconf = "/usr/bin/dconf";
const std::string kReadConfig = "/usr/bin/kreadconfig5";
const std::string kWriteConfig = "/usr/bin/kwriteconfig5";
// What kreadconfig5 answers for a key that is not set.
constexpr std::string_view kUnsetMarker = "\x1fvantry-unset\x1f";

// The GVariant keyword of each whole-number type.
std::optional<std::string_view> integerKeyword(const std::string& type) {
    static const std::map<std::string, std::string_view> keywords{
        {"y", "byte"}, {"n", "int16"}, {"q", "uint16"}, {"i", "int32"},
        {"u", "uint32"}, {"x", "int64"}, {"t", "uint64"}, {"h", "handle"}};
    auto found = keywords.find(type);
    if (found == keywords.end()) return std::nullopt;
    return found->second;
}

std::string_view trimmedReply(std::string_view text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\r')) text.remove_suffix(1);
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    return text;
}

// Drops a leading type keyword ("uint32 300" → "300").
std::string_view withoutKeyword(std::string_view text, std::string_view keyword) {
    if (text.starts_with(keyword) && text.size() > keyword.size() && text[keyword.size()] == ' ')
        return trimmedReply(text.substr(keyword.size() + 1));
    return text;
}

std::string shortestDouble(double value) {
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    if (text.find_first_of(".eEn") == std::string::npos) text += ".0";
    return text;
}

void appendUtf8(std::string& out, std::uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

// A GVariant string literal ('…' or "…" with backslash escapes).
std::optional<std::string> parseStringLiteral(std::string_view text) {
    text = withoutKeyword(text, "string");
    if (text.size() < 2) return std::nullopt;
    const char quote = text.front();
    if ((quote != '\'' && quote != '"') || text.back() != quote) return std::nullopt;
    std::string out;
    for (std::size_t index = 1; index + 1 < text.size(); ++index) {
        char c = text[index];
        if (c == quote) return std::nullopt;
        if (c != '\\') {
            out += c;
            continue;
        }
        if (++index + 1 > text.size() - 1) return std::nullopt;
        char escaped = text[index];
        switch (escaped) {
            case 'n': out += '\n'; break;
            case 't': out += '\t'; break;
            case 'r': out += '\r'; break;
            case 'b': out += '\b'; break;
            case 'f': out += '\f'; break;
            case 'v': out += '\v'; break;
            case 'u':
            case 'U': {
                const std::size_t width = escaped == 'u' ? 4 : 8;
                if (index + width >= text.size()) return std::nullopt;
                const auto code = wholeNumber<std::uint32_t>(text.substr(index + 1, width), 16);
                if (!code) return std::nullopt;
                appendUtf8(out, *code);
                index += width;
                break;
            }
            default: out += escaped; break;
        }
    }
    return out;
}

std::string stringLiteral(const std::string& text) {
    std::string out = "'";
    for (char c : text) {
        switch (c) {
            case '\\': out += "\\\\"; break;
            case '\'': out += "\\'"; break;
            case '\n': out += "\\n"; break;
            case '\t': out += "\\t"; break;
            case '\r': out += "\\r"; break;
            default: out += c; break;
        }
    }
    return out + "'";
}

// Text for a KDE key.
std::string plainText(const PreferenceValue& value) {
    switch (value.kind()) {
        case PreferenceValue::Case::string: return *value.asString();
        case PreferenceValue::Case::boolean: return *value.asBool() ? "true" : "false";
        case PreferenceValue::Case::integer: return std::to_string(*value.asInt());
        case PreferenceValue::Case::real: return shortestDouble(*value.asDouble());
    }
    return {};
}

}  // namespace

DesktopSettingsStore::DesktopSettingsStore(std::shared_ptr<CommandRunner> runner)
    : runner_(std::move(runner)), log_("system-prefs") {}

std::optional<DesktopSettingsStore::Location> DesktopSettingsStore::locate(const std::string& domain) {
    if (domain.starts_with("gsettings:") && domain.size() > 10)
        return Location{Location::Kind::gsettings, domain.substr(10), {}};
    if (domain.starts_with("kde:")) {
        auto hash = domain.find('#', 4);
        if (hash == std::string::npos || hash == 4 || hash + 1 >= domain.size()) return std::nullopt;
        return Location{Location::Kind::kde, domain.substr(4, hash - 4), domain.substr(hash + 1)};
    }
    return std::nullopt;
}

ShellResult DesktopSettingsStore::run(const std::string& tool, const std::vector<std::string>& arguments) {
    return runner_->run(tool, arguments, kToolSeconds);
}

bool DesktopSettingsStore::recordableType(const std::string& type) {
    return type == "b" || type == "d" || type == "s" || type == "enum" || integerKeyword(type).has_value();
}

std::optional<std::string> DesktopSettingsStore::keyType(const std::string& schema, const std::string& key,
                                                         bool fresh) {
    std::lock_guard lock(mutex_);
    auto cached = types_.find({schema, key});
    if (!fresh && cached != types_.end()) return cached->second;
    ShellResult result = run(kGsettings, {"range", schema, key});
    if (!result.succeeded()) {
        types_.erase({schema, key});
        ranges_.erase({schema, key});
        if (!toolIsAbsent(kGsettings, result))
            log_.info("no key {} in {}: {}", pub(key), pub(schema), pub(std::string(trimmedReply(result.err))));
        return std::nullopt;
    }
    std::istringstream lines(result.out);
    std::string form;
    std::string type;
    lines >> form;
    if (form == "type" || form == "range") {
        lines >> type;
    } else if (form == "enum") {
        type = "enum";
    } else {
        type = form;  // "flags" and anything new: kept, but not recordable
    }
    types_[{schema, key}] = type;
    ranges_[{schema, key}] = parseRange(result.out);
    return type;
}

std::optional<IntegerRange> DesktopSettingsStore::parseRange(const std::string& text) {
    static const std::map<std::string, IntegerRange, std::less<>> bounds{
        {"y", {0, 255}},
        {"n", {-32'768, 32'767}},
        {"q", {0, 65'535}},
        {"i", {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}},
        {"h", {std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()}},
        {"u", {0, std::numeric_limits<std::uint32_t>::max()}},
        {"x", {std::numeric_limits<std::int64_t>::min(), std::numeric_limits<std::int64_t>::max()}},
        {"t", {0, std::numeric_limits<std::int64_t>::max()}},
    };
    std::istringstream words(text);
    std::string form;
    std::string type;
    words >> form >> type;
    const auto typeBounds = bounds.find(type);
    if (typeBounds == bounds.end()) return std::nullopt;
    if (form == "type") {
        std::string extra;
        if (words >> extra) return std::nullopt;
        return typeBounds->second;
    }
    if (form != "range") return std::nullopt;
    std::string low;
    std::string high;
    std::string extra;
    if (!(words >> low >> high) || (words >> extra)) return std::nullopt;
    const auto lowest = wholeNumber<std::int64_t>(low, 10, PlusSign::allowed);
    const auto highest = wholeNumber<std::int64_t>(high, 10, PlusSign::allowed);
    if (!lowest || !highest || *lowest > *highest) return std::nullopt;
    return IntegerRange{*lowest, *highest};
}

std::optional<IntegerRange> DesktopSettingsStore::integerRange(const std::string& key, const std::string& domain) {
    std::lock_guard lock(mutex_);
    auto location = locate(domain);
    if (!location || location->kind != Location::Kind::gsettings) return std::nullopt;
    if (!keyType(location->schemaOrFile, key, false)) return std::nullopt;
    auto found = ranges_.find({location->schemaOrFile, key});
    return found == ranges_.end() ? std::nullopt : found->second;
}

std::optional<DesktopSettingsStore::KeyPlace> DesktopSettingsStore::placeOf(const std::string& domain,
                                                                            const std::string& key) {
    auto location = locate(domain);
    if (!location) return std::nullopt;
    if (location->kind == Location::Kind::gsettings) return KeyPlace{KeyPlace::Kind::dconf, dconfPath(location->schemaOrFile, key)};
    return KeyPlace{KeyPlace::Kind::kdeFile, location->schemaOrFile};
}

std::string DesktopSettingsStore::dconfPath(const std::string& schema, const std::string& key) {
    if (auto known = DesktopTweakKeys::dconfPath(schema, key)) return *known;
    // The path GNOME's own schemas use.
    std::string path = "/" + schema + "/";
    for (char& c : path)
        if (c == '.') c = '/';
    return path + key;
}

std::expected<std::optional<std::string>, PreferenceDomainWriting::ReadRefusal> DesktopSettingsStore::storedText(
    const Location& location, const std::string& key) {
    if (location.kind == Location::Kind::gsettings) {
        ShellResult result = run(kDconf, {"read", dconfPath(location.schemaOrFile, key)});
        if (!result.succeeded()) return std::unexpected(ReadRefusal::unreadable);
        auto text = trimmedReply(result.out);
        if (text.empty()) return std::nullopt;
        return std::string(text);
    }
    ShellResult result = run(kReadConfig, {"--file", location.schemaOrFile, "--group", location.group, "--key", key,
                                              "--default", std::string(kUnsetMarker)});
    if (!result.succeeded()) return std::unexpected(ReadRefusal::unreadable);
    std::string_view text = result.out;
    if (text.ends_with('\n')) text.remove_suffix(1);
    if (text == kUnsetMarker) return std::nullopt;
    return std::string(text);
}

std::optional<PreferenceValue> DesktopSettingsStore::copyValue(const std::string& key, const std::string& domain) {
    std::lock_guard lock(mutex_);
    auto value = copyValueForLedger(key, domain);
    if (value && *value) return *value;
    // An unset key reads as what the desktop uses for it: the schema's default.
    auto location = locate(domain);
    if (!location || location->kind != Location::Kind::gsettings || (!value && value.error() != ReadRefusal::unreadable))
        return std::nullopt;
    auto type = keyType(location->schemaOrFile, key, false);
    if (!type) return std::nullopt;
    ShellResult effective = run(kGsettings, {"get", location->schemaOrFile, key});
    if (!effective.succeeded()) return std::nullopt;
    return parseVariant(effective.out, *type);
}

std::expected<std::optional<PreferenceValue>, PreferenceDomainWriting::ReadRefusal>
DesktopSettingsStore::copyValueForLedger(const std::string& key, const std::string& domain) {
    std::lock_guard lock(mutex_);
    auto location = locate(domain);
    if (!location) return std::nullopt;
    if (location->kind == Location::Kind::kde) {
        auto text = storedText(*location, key);
        if (!text) return std::unexpected(text.error());
        if (!*text) return std::nullopt;
        return PreferenceValue::string(**text);
    }
    auto type = keyType(location->schemaOrFile, key, false);
    if (!type) return std::nullopt;
    auto text = storedText(*location, key);
    if (!text) return std::unexpected(text.error());
    if (!*text) return std::nullopt;
    if (!recordableType(*type)) return std::unexpected(ReadRefusal::unrecordable);
    return parseVariant(**text, *type);
}

void DesktopSettingsStore::setValue(const std::string& key, const std::optional<PreferenceValue>& value,
                                    const std::string& domain) {
    std::lock_guard lock(mutex_);
    auto location = locate(domain);
    auto refuse = [&](PreferenceStoreError::Kind kind, const std::string& why) {
        log_.error("{} {} was not written: {}", pub(domain), pub(key), pub(why));
        // A key a system profile locks refuses every write; said as such.
        if (location && location->kind == Location::Kind::gsettings) {
            const ShellResult writable = run(kGsettings, {"writable", location->schemaOrFile, key});
            if (writable.succeeded() && trimmedReply(writable.out) == "false") {
                log_.error("{} {} is locked by the system's settings", pub(domain), pub(key));
                kind = PreferenceStoreError::Kind::locked;
            }
        }
        refused(domain, kind);
    };
    using Kind = PreferenceStoreError::Kind;
    if (!location) return refuse(Kind::synchronizeFailed, "not a desktop settings domain");
    std::string program;
    std::vector<std::string> arguments;
    if (location->kind == Location::Kind::kde) {
        program = kWriteConfig;
        arguments = {"--file", location->schemaOrFile, "--group", location->group, "--key", key};
        if (value) {
            // "--" so a value starting with a dash is not taken for an option.
            arguments.insert(arguments.end(), {"--", plainText(*value)});
        } else {
            arguments.push_back("--delete");
        }
    } else if (!value) {
        program = kGsettings;
        arguments = {"reset", location->schemaOrFile, key};
    } else {
        auto type = keyType(location->schemaOrFile, key, false);
        if (!type) return refuse(Kind::synchronizeFailed, "the key does not exist here");
        auto text = variantText(*value, *type);
        if (!text) return refuse(Kind::synchronizeFailed, "the value does not fit the key's type " + *type);
        program = kGsettings;
        arguments = {"set", location->schemaOrFile, key, *text};
    }
    // What it held, so a write that left it as it was is told from one that left something else.
    const auto before = storedText(*location, key);
    const ShellResult result = run(program, arguments);
    const Outcome ended = classifyEnding(settingsWriteStep(location->kind == Location::Kind::kde, "change " + key), result);
    const std::string toolSaid = ended.isDone() ? std::string(trimmedReply(result.err))
                                                : std::string(outcomeKindName(ended)) + ": " + outcomeCause(ended) +
                                                      (ended.detail.empty() ? std::string() : " (" + ended.detail + ")");
    // A schema gone since its type was read is looked up afresh next time.
    if (!result.succeeded() && location->kind == Location::Kind::gsettings) types_.erase({location->schemaOrFile, key});
    // The tools' exit says little (gsettings exits 0 when dconf never takes
    // the change, and may die after it took): what the store reads back decides.
    const auto after = storedText(*location, key);
    if (after && holds(*location, key, *after, value)) {
        if (!ended.isDone()) log_.info("{} {} reads back the change though the tool ended so: {}", pub(domain), pub(key), pub(toolSaid));
        return;
    }
    const bool asBefore = after && before && *after == *before;
    const std::string read = asBefore ? "it reads back what it held before" : after ? "it reads back another value" : "it could not be read back";
    refuse(asBefore ? Kind::unchanged : Kind::synchronizeFailed, read + (toolSaid.empty() ? std::string() : " (" + toolSaid + ")"));
}

void DesktopSettingsStore::refused(const std::string& domain, PreferenceStoreError::Kind kind) {
    // Locked says most, then a key left in some other state, then one left as it was.
    auto rank = [](PreferenceStoreError::Kind of) {
        switch (of) {
            case PreferenceStoreError::Kind::locked: return 2;
            case PreferenceStoreError::Kind::synchronizeFailed: return 1;
            case PreferenceStoreError::Kind::unchanged: return 0;
        }
        return 1;
    };
    auto [held, added] = refused_.try_emplace(domain, kind);
    if (!added && rank(kind) > rank(held->second)) held->second = kind;
}

bool DesktopSettingsStore::holds(const Location& location, const std::string& key,
                                 const std::optional<std::string>& text, const std::optional<PreferenceValue>& value) {
    if (!value || !text) return !value && !text;
    if (location.kind == Location::Kind::kde) return *text == plainText(*value);
    auto type = keyType(location.schemaOrFile, key, false);
    if (!type) return false;
    auto read = parseVariant(*text, *type);
    auto wanted = variantText(*value, *type);
    // Compared in the key's own type, so an integer written to a double key matches.
    return read && wanted && variantText(*read, *type) == wanted;
}

std::expected<void, PreferenceStoreError> DesktopSettingsStore::synchronize(const std::string& domain) {
    std::lock_guard lock(mutex_);
    // The tools write through; a write they refused is reported here.
    auto held = refused_.find(domain);
    if (held == refused_.end()) return {};
    const PreferenceStoreError::Kind kind = held->second;
    refused_.erase(held);
    log_.error("the desktop refused to synchronize {}", pub(domain));
    return std::unexpected(PreferenceStoreError{kind, domain});
}

bool DesktopSettingsStore::hasKey(const std::string& key, const std::string& domain) {
    std::lock_guard lock(mutex_);
    auto location = locate(domain);
    if (!location) return false;
    if (location->kind == Location::Kind::gsettings) {
        if (!keyType(location->schemaOrFile, key, true)) return false;
        // Without dconf the user's own value cannot be told from the default.
        return run(kDconf, {"read", dconfPath(location->schemaOrFile, key)}).succeeded();
    }
    ShellResult probe = run(kReadConfig, {"--file", location->schemaOrFile, "--group", location->group, "--key", key,
                                             "--default", std::string(kUnsetMarker)});
    return probe.succeeded();
}

std::optional<std::string> DesktopSettingsStore::variantText(const PreferenceValue& value, const std::string& type) {
    if (type == "b") {
        if (const bool* flag = value.asBool()) return std::string(*flag ? "true" : "false");
        return std::nullopt;
    }
    if (auto keyword = integerKeyword(type)) {
        if (const std::int64_t* number = value.asInt()) return std::string(*keyword) + " " + std::to_string(*number);
        return std::nullopt;
    }
    if (type == "d") {
        if (const double* number = value.asDouble(); number && std::isfinite(*number))
            return "double " + shortestDouble(*number);
        if (const std::int64_t* number = value.asInt()) return "double " + shortestDouble(static_cast<double>(*number));
        return std::nullopt;
    }
    if (type == "s" || type == "enum") {
        if (const std::string* text = value.asString()) return stringLiteral(*text);
        return std::nullopt;
    }
    return std::nullopt;
}

std::optional<PreferenceValue> DesktopSettingsStore::parseVariant(const std::string& stored, const std::string& type) {
    std::string_view text = trimmedReply(stored);
    if (type == "b") {
        text = withoutKeyword(text, "boolean");
        if (text == "true") return PreferenceValue::boolean(true);
        if (text == "false") return PreferenceValue::boolean(false);
        return std::nullopt;
    }
    if (auto keyword = integerKeyword(type)) {
        text = withoutKeyword(text, *keyword);
        int base = 10;
        if (text.starts_with("0x")) {
            text.remove_prefix(2);
            base = 16;
        }
        const auto number = wholeNumber<std::int64_t>(text, base, PlusSign::allowed);
        if (!number) return std::nullopt;
        return PreferenceValue::integer(*number);
    }
    if (type == "d") {
        text = withoutKeyword(text, "double");
        const auto number = decimalNumber(text);
        if (!number) return std::nullopt;
        return PreferenceValue::real(*number);
    }
    if (type == "s" || type == "enum") {
        auto literal = parseStringLiteral(text);
        if (!literal) return std::nullopt;
        return PreferenceValue::string(*literal);
    }
    return std::nullopt;
}

ToolStep settingsWriteStep(bool kde, std::string doing) {
    ToolStep step;
    step.tool = kde ? "kwriteconfig5" : "gsettings";
    step.doing = std::move(doing);
    step.family = ToolFamily::settings;
    step.changes = true;
    step.limitSeconds = kToolSeconds;
    return step;
}

}  // namespace vantry
