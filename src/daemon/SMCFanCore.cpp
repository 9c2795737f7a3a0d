#include "daemon/SMCFanCore.h"
#include "platform/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>

namespace vantry::daemon {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int get() const { return fd_; }
    bool valid() const { return fd_ >= 0; }

private:
    int fd_;
};

// "hwmon12" -> 12, "fan3_input" -> 3 with prefix "fan" and suffix "_input".
std::optional<int> numberBetween(std::string_view name, std::string_view prefix, std::string_view suffix) {
    if (!name.starts_with(prefix) || !name.ends_with(suffix) || name.size() <= prefix.size() + suffix.size()) {
        return std::nullopt;
    }
    auto digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size() || value < 0) return std::nullopt;
    return value;
}

std::vector<std::pair<int, std::string>> numberedEntries(int directory, std::string_view prefix,
                                                         std::string_view suffix) {
    std::vector<std::pair<int, std::string>> entries;
    int copy = ::dup(directory);
    if (copy < 0) return entries;
    DIR* stream = ::fdopendir(copy);
    if (!stream) {
        ::close(copy);
        return entries;
    }
    while (dirent* entry = ::readdir(stream)) {
        if (auto number = numberBetween(entry->d_name, prefix, suffix)) entries.emplace_back(*number, entry->d_name);
    }
    ::closedir(stream);
    std::sort(entries.begin(), entries.end());
    return entries;
}

}  // namespace

std::optional<SMCFanCore> SMCFanCore::open(std::string hwmonRoot) {
    Descriptor root(::open(hwmonRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return std::nullopt;
    SMCFanCore core(std::move(hwmonRoot));
    for (const auto& fan : core.fans()) core.rememberAutomatic(fan);
    return core;
}

std::vector<SMCFanCore::Fan> SMCFanCore::fans() const {
    std::vector<Fan> result;
    Descriptor root(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return result;
    for (const auto& [chipNumber, chip] : numberedEntries(root.get(), "hwmon", "")) {
        // The chip entries of /sys/class/hwmon are the kernel's own links.
        Descriptor folder(::openat(root.get(), chip.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.valid()) continue;
        for (const auto& [number, name] : numberedEntries(folder.get(), "fan", "_input")) {
            result.push_back(Fan{chip, number});
        }
    }
    return result;
}

std::optional<std::string> SMCFanCore::read(const Fan& fan, const std::string& attribute) const {
    Descriptor root(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return std::nullopt;
    Descriptor folder(::openat(root.get(), fan.chip.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return std::nullopt;
    Descriptor file(::openat(folder.get(), attribute.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return std::nullopt;
    char buffer[128];
    ssize_t got;
    do {
        got = ::read(file.get(), buffer, sizeof buffer);
    } while (got < 0 && errno == EINTR);
    if (got <= 0) return std::nullopt;  // a key is present when it reads at least one byte
    return std::string(buffer, static_cast<std::size_t>(got));
}

std::optional<std::int64_t> SMCFanCore::readNumber(const Fan& fan, const std::string& attribute) const {
    auto text = read(fan, attribute);
    if (!text) return std::nullopt;
    std::string value = trimmed(*text);
    std::int64_t number = 0;
    auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), number);
    if (value.empty() || error != std::errc() || end != value.data() + value.size()) return std::nullopt;
    return number;
}

bool SMCFanCore::write(const Fan& fan, const std::string& attribute, const std::string& value) const {
    Descriptor root(::open(root_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return false;
    Descriptor folder(::openat(root.get(), fan.chip.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.valid()) return false;
    Descriptor file(
        ::openat(folder.get(), attribute.c_str(), O_WRONLY | O_TRUNC | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK));
    if (!file.valid()) return false;
    std::string line = value + "\n";
    ssize_t written;
    do {
        written = ::write(file.get(), line.data(), line.size());
    } while (written < 0 && errno == EINTR);
    return written == static_cast<ssize_t>(line.size());
}

SMCFanCore::ModeKind SMCFanCore::modeKind(const Fan& fan) const {
    std::string n = std::to_string(fan.number);
    if (read(fan, "fan" + n + "_manual")) return ModeKind::appleSMC;
    if (read(fan, "pwm" + n + "_enable")) return ModeKind::pwm;
    return ModeKind::none;
}

std::string SMCFanCore::modeAttribute(const Fan& fan, ModeKind kind) const {
    std::string n = std::to_string(fan.number);
    return kind == ModeKind::appleSMC ? "fan" + n + "_manual" : "pwm" + n + "_enable";
}

std::optional<std::string> SMCFanCore::targetAttribute(const Fan& fan, ModeKind kind) const {
    std::string n = std::to_string(fan.number);
    std::vector<std::string> candidates;
    if (kind == ModeKind::appleSMC) candidates = {"fan" + n + "_output"};
    if (kind == ModeKind::pwm) candidates = {"fan" + n + "_target", "pwm" + n};
    for (const auto& candidate : candidates) {
        if (read(fan, candidate)) return candidate;
    }
    return std::nullopt;
}

bool SMCFanCore::isManual(const Fan& fan, ModeKind kind) const {
    if (kind == ModeKind::none) return false;
    auto value = readNumber(fan, modeAttribute(fan, kind));
    return value && *value == 1;
}

FanCapability SMCFanCore::capability(std::int64_t index, const Fan& fan) const {
    std::string n = std::to_string(fan.number);
    ModeKind kind = modeKind(fan);
    FanCapability result;
    result.index = index;
    result.controllable = kind != ModeKind::none && targetAttribute(fan, kind).has_value();
    result.manual = isManual(fan, kind);
    result.minRPM = readNumber(fan, "fan" + n + "_min").value_or(0);
    result.maxRPM = readNumber(fan, "fan" + n + "_max").value_or(0);
    result.currentRPM = readNumber(fan, "fan" + n + "_input").value_or(0);
    return result;
}

void SMCFanCore::rememberAutomatic(const Fan& fan) {
    if (modeKind(fan) != ModeKind::pwm) return;
    std::string key = fan.chip + "/" + std::to_string(fan.number);
    auto value = readNumber(fan, "pwm" + std::to_string(fan.number) + "_enable");
    // A fan found in manual mode (forced by us already, or by an earlier run)
    // keeps what was known; any other mode is the latest automatic one.
    if (value && *value != 1) automaticEnable_[key] = std::to_string(*value);
}

FanAnswer SMCFanCore::setAutomatic(const Fan& fan, ModeKind kind) {
    std::string n = std::to_string(fan.number);
    if (kind == ModeKind::appleSMC) {
        write(fan, "fan" + n + "_manual", "0");
        write(fan, "fan" + n + "_output", "0");
    } else if (kind == ModeKind::pwm && isManual(fan, kind)) {
        // A fan in any other mode is already under the chip's control. No
        // target write: on some chips a pwm write switches back to manual.
        auto remembered = automaticEnable_.find(fan.chip + "/" + n);
        write(fan, "pwm" + n + "_enable", remembered != automaticEnable_.end() ? remembered->second : "2");
    }
    return {true, std::nullopt};
}

std::vector<FanCapability> SMCFanCore::capabilities() {
    std::vector<FanCapability> result;
    auto list = fans();
    for (std::size_t index = 0; index < list.size(); ++index) {
        result.push_back(capability(static_cast<std::int64_t>(index), list[index]));
    }
    return result;
}

FanAnswer SMCFanCore::setFan(std::int64_t index, bool manual, std::int64_t targetRPM) {
    std::string i = std::to_string(index);
    auto list = fans();
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) {
        return {false, "Fan " + i + " isn't controllable on this Mac"};
    }
    const Fan& fan = list[static_cast<std::size_t>(index)];
    ModeKind kind = modeKind(fan);
    if (kind == ModeKind::none) return {false, "Fan " + i + " isn't controllable on this Mac"};
    if (!manual) return setAutomatic(fan, kind);

    std::string n = std::to_string(fan.number);
    auto minimum = readNumber(fan, "fan" + n + "_min");
    auto maximum = readNumber(fan, "fan" + n + "_max");
    if (!minimum || !maximum || !(*minimum < *maximum) || *maximum <= 0) {
        return {false, "Fan " + i + " min/max RPM unreadable"};
    }

    rememberAutomatic(fan);
    if (!write(fan, modeAttribute(fan, kind), "1")) {
        return {false, "Fan " + i + " mode write rejected and this Mac has no Ftst unlock"};
    }

    std::int64_t clamped = std::max(std::min(targetRPM, *maximum), *minimum);
    auto target = targetAttribute(fan, kind);
    std::string value = std::to_string(clamped);
    if (target && target->starts_with("pwm")) {
        // Duty in 0..255, the fan's maximum speed standing for full duty.
        auto duty = std::llround(255.0 * static_cast<double>(clamped) / static_cast<double>(*maximum));
        value = std::to_string(std::clamp<long long>(duty, 0, 255));
    }
    if (!target || !write(fan, *target, value)) return {false, "Target-RPM write failed for fan " + i};
    return {true, std::nullopt};
}

FanAnswer SMCFanCore::resetAllToAuto() {
    for (const auto& fan : fans()) {
        ModeKind kind = modeKind(fan);
        if (kind != ModeKind::none) setAutomatic(fan, kind);
    }
    return {true, std::nullopt};
}

}  // namespace vantry::daemon
