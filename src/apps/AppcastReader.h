#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One item of an appcast feed, as far as choosing a version needs it.
struct AppcastItem {
    std::optional<std::string> shortVersion;
    std::optional<std::string> buildVersion;
    std::optional<std::string> minimumSystemVersion;
    std::optional<std::string> maximumSystemVersion;
    std::optional<std::string> channel;
    bool isDelta = false;

    friend bool operator==(const AppcastItem&, const AppcastItem&) = default;
};

// The running system's version as (major, minor, patch).
using SystemVersion = std::array<std::int64_t, 3>;

// Which version of the items an answer is given in: the marketing version
// (falling back to build versions when no usable item has one), or build
// versions only, for an app that names no marketing version of its own.
enum class AppcastVersionKind { shortVersion, buildVersion };

// Reads appcast feeds: RSS items with the format's own "sparkle:" elements
// and attributes, matched by their prefixed names exactly as written
// (namespace processing off). Text inside CDATA sections is not collected;
// everything inside sparkle:deltas is ignored. Streams the document; only
// the item records are kept.
class AppcastReader {
public:
    static constexpr std::string_view kPrefix = "sparkle:";

    // The items in document order; nothing when the bytes are not
    // well-formed XML (even when items were finished before the error).
    static std::optional<std::vector<AppcastItem>> read(std::string_view bytes);

    // The newest version this system can run: items with a version, not
    // deltas, on the default channel, within their minimum and maximum
    // system versions; of those, the newest in numeric order of the short
    // versions (or of the build versions when no kept item has a short one,
    // or when `kind` asks for build versions). Nothing for unreadable XML or
    // no suitable item.
    static std::optional<std::string> latestVersion(std::string_view bytes, const SystemVersion& system,
                                                    AppcastVersionKind kind = AppcastVersionKind::shortVersion);

    // A system version text against the running system: components split at
    // ".", empty ones dropped, each the number of its leading digits (0 when it
    // has none or they do not fit), a missing component counting as 0.
    static std::strong_ordering compareSystemVersion(const SystemVersion& system, std::string_view version);

    // The event handlers (public for the parser's callbacks).
    void startElement(std::string_view name, const char** attributes);
    void endElement(std::string_view name);
    void characters(std::string_view text);
    void startCData() { insideCData_ = true; }
    void endCData() { insideCData_ = false; }

    std::vector<AppcastItem> items;

private:
    std::optional<AppcastItem> current_;
    std::string text_;
    bool insideDeltas_ = false;
    bool insideCData_ = false;
};

}  // namespace vantry
