#pragma once

#include "base/Dates.h"
#include "model/PendingUpdate.h"
#include "platform/CommandRunner.h"
#include "platform/PropertyList.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// Which updates wait, as the system's update service last recorded them.
// The system's preferences file ("RecommendedUpdates" and the last-check
// dates of a property list) and its tool's listing ("softwareupdate -l
// --no-scan") are read as given; on Linux that file and tool do not exist
// and `LinuxSoftwareUpdates` answers instead.
struct SoftwareUpdateReading {
    static constexpr const char* kPreferencesPath = "/Library/Preferences/com.apple.SoftwareUpdate.plist";
    static constexpr const char* kTool = "/usr/sbin/softwareupdate";

    std::vector<PendingUpdate> updates;
    std::optional<Date> checkedAt;              // the latest of the recorded check dates
    std::optional<std::int64_t> advertisedCount;
    int unreadableEntries = 0;                  // entries without an identifier or a name

    // The file at `path` (read through the system root); nothing when it is
    // missing, not a dictionary or lists no recommended updates.
    static std::optional<SoftwareUpdateReading> read(const std::string& path);
    static std::optional<SoftwareUpdateReading> parse(const PropertyValue::Dictionary& preferences);

    // The tool's sizes by update title; nothing when it times out or fails.
    static std::optional<std::map<std::string, std::int64_t>> downloadSizes(CommandRunner& runner, double timeout);
    // "Title: …, Size: 2048KiB, …" lines; a title listed with two sizes is dropped.
    static std::map<std::string, std::int64_t> parseToolListing(std::string_view text);
    static std::map<std::string, std::string> parseToolFields(std::string_view line);
    // Digits then "KiB", "KB" or "K" (any case): bytes; nothing otherwise.
    static std::optional<std::int64_t> parseKibibytes(std::string_view text);

    // Each update whose name (trimmed, any case) no other update shares and
    // the map names gets that size.
    SoftwareUpdateReading attachingSizes(const std::map<std::string, std::int64_t>& sizes) const;

    friend bool operator==(const SoftwareUpdateReading&, const SoftwareUpdateReading&) = default;
};

// Where the overview's slow pass reads the pending updates: first the list,
// published at once, then (when the list is not empty) the list with its
// download sizes, published again. Both block; run them off the main thread.
class SoftwareUpdateSource {
public:
    virtual ~SoftwareUpdateSource() = default;
    virtual std::optional<SoftwareUpdateReading> read() = 0;
    virtual std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) = 0;
};

// The system's update preferences and tool.
class SystemSoftwareUpdates final : public SoftwareUpdateSource {
public:
    explicit SystemSoftwareUpdates(std::shared_ptr<CommandRunner> runner, double toolTimeout = 45);
    std::optional<SoftwareUpdateReading> read() override;
    std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) override;

private:
    std::shared_ptr<CommandRunner> runner_;
    double toolTimeout_;
};

}  // namespace vantry
