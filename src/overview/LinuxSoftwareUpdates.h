#pragma once

#include "apps/PackageStateMemo.h"
#include "model/SoftwareUpdateReading.h"
#include "platform/CommandRunner.h"
#include "platform/FirmwareUpgrade.h"
#include "platform/ToolEnding.h"

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// The pending system updates of a Debian machine: the packages `apt list
// --upgradable` names (updates of the system itself, identified "apt:<name>")
// then fwupd's firmware upgrades ("fwupd:<device id>", with fwupd's sizes).
// The package download sizes come from `apt-cache show` ("Size:" of the
// candidate). A listing apt could not give is said with how apt ended.
// Nothing at all when neither apt nor fwupd answers; the date is
// when the package lists were last refreshed. With a package-state memo,
// apt is asked only when the package state changed since it last answered.
// The sizes apt-cache gave are kept by package and version: a version names
// one file in the archive, so an upgrade whose version stands is not asked
// after again when another package run changes the state.
class LinuxSoftwareUpdates final : public SoftwareUpdateSource {
public:
    static constexpr const char* kApt = "/usr/bin/apt";
    static constexpr const char* kAptGet = "/usr/bin/apt-get";
    static constexpr const char* kAptCache = "/usr/bin/apt-cache";
    // Touched by the daily refresh of the package lists; else the lists'
    // folder where apt keeps them (aptListsFolder).
    static constexpr const char* kRefreshStamp = "/var/lib/apt/periodic/update-success-stamp";

    struct Parts {
        std::shared_ptr<CommandRunner> runner = systemCommandRunner();
        // fwupd's upgrades; nothing when fwupd could not be asked.
        std::function<std::optional<std::vector<FirmwareUpgrade>>()> firmware;
        double toolTimeout = 45;
        // apt's answers kept while the package state stands; none asks apt each time.
        std::shared_ptr<PackageStateMemo> packageState;
    };

    explicit LinuxSoftwareUpdates(Parts parts);
    std::optional<SoftwareUpdateReading> read() override;
    std::optional<SoftwareUpdateReading> withSizes(const SoftwareUpdateReading& reading) override;

    // Package name → (version, bytes) of each "Package:"/"Version:"/"Size:"
    // stanza; a stanza without a whole positive size is left out.
    struct PackageSize {
        std::string version;
        std::int64_t bytes = 0;
        friend bool operator==(const PackageSize&, const PackageSize&) = default;
    };
    static std::map<std::string, PackageSize> parseAptCacheSizes(std::string_view text);

    // The listing as a step of its own ("apt" to "list the package updates").
    static ToolStep listingStep(double limitSeconds);

    // The arguments that ask apt for the package lists it expects: one line
    // per list, its file, a tab, its source's site and suite, a tab, the
    // sources entry that configures it.
    static std::vector<std::string> indexTargetArguments();
    // The sources ("<site> <suite>", in the order apt gives them, once each)
    // none of whose lists is on disk: `present` says whether a list's file
    // is there, as written or compressed.
    static std::vector<std::string> unfetchedSources(std::string_view targets,
                                                     const std::function<bool(const std::string&)>& present);

private:
    ShellResult askApt(const char* program, const std::vector<std::string>& arguments);

    Parts parts_;
    std::mutex sizesMutex_;
    // Of the last reading's upgrades: (package, version) → bytes.
    std::map<std::pair<std::string, std::string>, std::int64_t> knownSizes_;
};

}  // namespace vantry
