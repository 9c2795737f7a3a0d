#include "helper/EnergyReading.h"

#include "base/Text.h"
#include "platform/CommandRunner.h"

#include <algorithm>
#include <cctype>
#include <expected>

namespace vantry {

namespace {

constexpr const char* kPmset = "/usr/bin/pmset";
constexpr double kToolSeconds = 20;

bool containsIgnoringCase(std::string_view text, std::string_view needle) {
    auto found = std::search(text.begin(), text.end(), needle.begin(), needle.end(), [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
    });
    return found != text.end();
}

EnergyMode modeForNumber(long long number) {
    if (number == 1) return EnergyMode::lowPower;
    if (number == 2) return EnergyMode::highPower;
    return EnergyMode::automatic;
}

// A tool's standard output, or why there is none: it did not start, ran too
// long, failed or printed nothing.
std::expected<std::string, std::string> toolOutput(CommandRunner& commands, const std::string& tool,
                                                   const std::vector<std::string>& arguments) {
    auto result = commands.run(tool, arguments, kToolSeconds);
    if (toolIsAbsent(tool, result)) return std::unexpected(std::string());  // said once by the runner
    if (result.exit == -1) return std::unexpected(tool + " could not be started");
    if (result.exit == -2) return std::unexpected(tool + " did not answer in time");
    if (result.exit != 0) return std::unexpected(tool + " exited " + std::to_string(result.exit));
    if (result.out.empty()) return std::unexpected(tool + " printed nothing");
    return result.out;
}

}  // namespace

EnergyMode EnergyReading::shownMode() const {
    if (active) {
        auto mode = *active == PowerSupply::battery ? profiles.battery : profiles.ac;
        if (mode) return *mode;
    }
    if (profiles.battery) return *profiles.battery;
    if (profiles.ac) return *profiles.ac;
    return EnergyMode::automatic;
}

std::vector<EnergyMode> parseEnergyModes(std::string_view capabilities) {
    std::vector<EnergyMode> modes{EnergyMode::automatic};
    if (capabilities.find("lowpowermode") != std::string_view::npos) modes.push_back(EnergyMode::lowPower);
    if (capabilities.find("highpowermode") != std::string_view::npos) modes.push_back(EnergyMode::highPower);
    return modes;
}

std::optional<PowerSupply> parseActiveSupply(std::string_view capabilities) {
    for (auto line : splitNonEmpty(capabilities, '\n')) {
        if (!containsIgnoringCase(line, "capabilities for") || !line.ends_with(':')) continue;
        if (containsIgnoringCase(line, "battery power")) return PowerSupply::battery;
        if (containsIgnoringCase(line, "ac power")) return PowerSupply::ac;
    }
    return std::nullopt;
}

std::optional<long long> settingValue(std::string_view key, std::string_view line) {
    std::vector<std::string_view> words;
    std::size_t at = 0;
    while (at < line.size()) {
        while (at < line.size() && (line[at] == ' ' || line[at] == '\t')) ++at;
        std::size_t start = at;
        while (at < line.size() && line[at] != ' ' && line[at] != '\t') ++at;
        if (at > start) words.push_back(line.substr(start, at - start));
    }
    if (words.size() < 2 || words[0] != key) return std::nullopt;
    return wholeNumber<long long>(words[1]);
}

PowerProfiles parsePowerProfiles(std::string_view custom) {
    enum class Section { none, battery, ac } section = Section::none;
    PowerProfiles profiles;
    for (auto line : splitNonEmpty(custom, '\n')) {
        if (line.front() == ' ' || line.front() == '\t') {
            if (section == Section::none) continue;
            if (auto number = settingValue("powermode", line)) {
                (section == Section::battery ? profiles.battery : profiles.ac) = modeForNumber(*number);
            }
            continue;
        }
        if (!line.ends_with(':')) {
            section = Section::none;
        } else if (containsIgnoringCase(line, "battery power")) {
            profiles.hasBattery = true;
            section = Section::battery;
        } else if (containsIgnoringCase(line, "ac power")) {
            profiles.hasAC = true;
            section = Section::ac;
        } else {
            section = Section::none;
        }
    }
    return profiles;
}

std::optional<EnergyReading> readEnergy(CommandRunner& commands, std::string* whyNot) {
    auto capabilities = toolOutput(commands, kPmset, {"-g", "cap"});
    auto custom = capabilities ? toolOutput(commands, kPmset, {"-g", "custom"}) : capabilities;
    if (!capabilities || !custom) {
        if (whyNot) *whyNot = !capabilities ? capabilities.error() : custom.error();
        return std::nullopt;
    }
    return EnergyReading{parseEnergyModes(*capabilities), parsePowerProfiles(*custom), parseActiveSupply(*capabilities)};
}

std::string energyDoneText(EnergyMode mode, bool bothSupplies) {
    return "Energy Mode · " + std::string(title(mode)) + (bothSupplies ? " — on battery and plugged in" : "");
}

}  // namespace vantry
