#include "apps/AppcastReader.h"

#include "apps/NumericOrder.h"
#include "base/Text.h"

#include <expat.h>

#include <memory>

namespace vantry {

namespace {

const std::string kItem = "item";
const std::string kEnclosure = "enclosure";

std::string prefixed(std::string_view local) { return std::string(AppcastReader::kPrefix) + std::string(local); }

const std::string kDeltas = prefixed("deltas");
const std::string kDeltaFrom = prefixed("deltaFrom");
const std::string kShortVersion = prefixed("shortVersionString");
const std::string kVersion = prefixed("version");
const std::string kMinimumSystem = prefixed("minimumSystemVersion");
const std::string kMaximumSystem = prefixed("maximumSystemVersion");
const std::string kChannel = prefixed("channel");

// Trimmed of white space and line breaks; absent when nothing is left.
std::optional<std::string> kept(std::string_view text) {
    std::string value = trimmed(text);
    if (value.empty()) return std::nullopt;
    return value;
}

std::optional<std::string_view> attribute(const char** attributes, const std::string& name) {
    for (const char** pair = attributes; pair && pair[0]; pair += 2) {
        if (name == pair[0]) return std::string_view(pair[1]);
    }
    return std::nullopt;
}

void XMLCALL onStart(void* data, const XML_Char* name, const XML_Char** attributes) {
    static_cast<AppcastReader*>(data)->startElement(name, attributes);
}
void XMLCALL onEnd(void* data, const XML_Char* name) { static_cast<AppcastReader*>(data)->endElement(name); }
void XMLCALL onCharacters(void* data, const XML_Char* text, int length) {
    static_cast<AppcastReader*>(data)->characters(std::string_view(text, static_cast<std::size_t>(length)));
}
void XMLCALL onCDataStart(void* data) { static_cast<AppcastReader*>(data)->startCData(); }
void XMLCALL onCDataEnd(void* data) { static_cast<AppcastReader*>(data)->endCData(); }

struct ParserFree {
    void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

std::int64_t componentValue(std::string_view component) {
    std::size_t digits = 0;
    while (digits < component.size() && component[digits] >= '0' && component[digits] <= '9') ++digits;
    return wholeNumber<std::int64_t>(component.substr(0, digits)).value_or(0);
}

}  // namespace

void AppcastReader::startElement(std::string_view name, const char** attributes) {
    text_.clear();
    if (name == kItem) {
        current_ = AppcastItem{};
        insideDeltas_ = false;
    } else if (name == kDeltas) {
        insideDeltas_ = true;
    } else if (name == kEnclosure) {
        if (insideDeltas_ || !current_) return;
        if (attribute(attributes, kDeltaFrom)) current_->isDelta = true;
        if (!current_->shortVersion) {
            if (auto value = attribute(attributes, kShortVersion)) current_->shortVersion = kept(*value);
        }
        if (!current_->buildVersion) {
            if (auto value = attribute(attributes, kVersion)) current_->buildVersion = kept(*value);
        }
    }
}

void AppcastReader::characters(std::string_view text) {
    if (!insideCData_) text_ += text;
}

void AppcastReader::endElement(std::string_view name) {
    std::optional<std::string> value = kept(text_);
    text_.clear();
    if (name == kItem) {
        if (current_) items.push_back(std::move(*current_));
        current_.reset();
        insideDeltas_ = false;
        return;
    }
    if (name == kDeltas) {
        insideDeltas_ = false;
        return;
    }
    if (insideDeltas_ || !current_) return;
    if (name == kShortVersion) {
        if (value) current_->shortVersion = std::move(value);
    } else if (name == kVersion) {
        if (value) current_->buildVersion = std::move(value);
    } else if (name == kMinimumSystem) {
        current_->minimumSystemVersion = std::move(value);
    } else if (name == kMaximumSystem) {
        current_->maximumSystemVersion = std::move(value);
    } else if (name == kChannel) {
        current_->channel = std::move(value);
    }
}

std::optional<std::vector<AppcastItem>> AppcastReader::read(std::string_view bytes) {
    // No namespace processing: names arrive with their prefix, as written.
    std::unique_ptr<XML_ParserStruct, ParserFree> parser(XML_ParserCreate(nullptr));
    if (!parser) return std::nullopt;
    AppcastReader reader;
    XML_SetUserData(parser.get(), &reader);
    XML_SetElementHandler(parser.get(), onStart, onEnd);
    XML_SetCharacterDataHandler(parser.get(), onCharacters);
    XML_SetCdataSectionHandler(parser.get(), onCDataStart, onCDataEnd);

    // Streamed in slices so a large feed is never held twice.
    constexpr std::size_t kSlice = 64 * 1024;
    std::size_t offset = 0;
    do {
        const std::size_t length = std::min(kSlice, bytes.size() - offset);
        const bool last = offset + length == bytes.size();
        if (XML_Parse(parser.get(), bytes.data() + offset, static_cast<int>(length), last) != XML_STATUS_OK) {
            return std::nullopt;
        }
        offset += length;
    } while (offset < bytes.size());
    return std::move(reader.items);
}

std::strong_ordering AppcastReader::compareSystemVersion(const SystemVersion& system, std::string_view version) {
    std::vector<std::int64_t> components;
    for (std::string_view component : splitNonEmpty(version, '.')) components.push_back(componentValue(component));
    const std::size_t count = std::max(components.size(), system.size());
    for (std::size_t index = 0; index < count; ++index) {
        const std::int64_t left = index < system.size() ? system[index] : 0;
        const std::int64_t right = index < components.size() ? components[index] : 0;
        if (left != right) return left <=> right;
    }
    return std::strong_ordering::equal;
}

std::optional<std::string> AppcastReader::latestVersion(std::string_view bytes, const SystemVersion& system,
                                                        AppcastVersionKind kind) {
    auto items = read(bytes);
    if (!items) return std::nullopt;
    std::vector<const AppcastItem*> suitable;
    for (const auto& item : *items) {
        if (!item.shortVersion && !item.buildVersion) continue;
        if (item.isDelta || item.channel) continue;
        if (item.minimumSystemVersion && compareSystemVersion(system, *item.minimumSystemVersion) < 0) continue;
        if (item.maximumSystemVersion && compareSystemVersion(system, *item.maximumSystemVersion) > 0) continue;
        suitable.push_back(&item);
    }
    std::vector<std::string> versions;
    if (kind == AppcastVersionKind::shortVersion) {
        for (const auto* item : suitable) {
            if (item->shortVersion) versions.push_back(*item->shortVersion);
        }
    }
    if (versions.empty()) {
        for (const auto* item : suitable) {
            if (item->buildVersion) versions.push_back(*item->buildVersion);
        }
    }
    if (versions.empty()) return std::nullopt;
    std::string newest = versions.front();
    for (std::size_t index = 1; index < versions.size(); ++index) {
        if (ordersBefore(newest, versions[index])) newest = versions[index];
    }
    return newest;
}

}  // namespace vantry
