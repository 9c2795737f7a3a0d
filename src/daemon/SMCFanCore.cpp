#include "daemon/SMCFanCore.h"
#include "base/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <memory>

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
    const auto value = wholeNumber<int>(digits);
    if (!value || *value < 0) return std::nullopt;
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

std::optional<SMCFanCore> SMCFanCore::open(std::string hwmonRoot, std::string recordPath) {
    Descriptor root(::open(hwmonRoot.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!root.valid()) return std::nullopt;
    return SMCFanCore(std::move(hwmonRoot), std::move(recordPath));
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
    return wholeNumber<std::int64_t>(trimmedView(*text));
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

std::string SMCFanCore::deviceOf(const Fan& fan) const {
    // The device stays the same when the chips are numbered anew.
    std::string chip = root_ + "/" + fan.chip;
    for (const std::string& candidate : {chip + "/device", chip}) {
        std::unique_ptr<char, decltype(&std::free)> real(::realpath(candidate.c_str(), nullptr), &std::free);
        if (real) return real.get();
    }
    return chip;
}

SMCFanCore::Restore SMCFanCore::restore(const Fan& fan, const ForcedFan& entry) {
    auto current = read(fan, entry.modeFile);
    if (!current || trimmed(*current) != entry.written) return Restore::leftAlone;
    if (!write(fan, entry.modeFile, entry.before)) return Restore::failed;
    // The Apple SMC driver's target goes back to 0 with automatic control, as
    // on the Mac; a pwm target is left alone (on some chips a write switches
    // the fan back to manual).
    if (entry.modeFile == "fan" + std::to_string(fan.number) + "_manual" && entry.before == "0") {
        write(fan, "fan" + std::to_string(fan.number) + "_output", "0");
    }
    return Restore::restored;
}

SMCFanCore::HandBack SMCFanCore::handBackForced() {
    HandBack result;
    if (record_.fans().empty()) return result;
    std::vector<ForcedFan> kept;
    auto present = fans();
    for (const auto& entry : record_.fans()) {
        auto fan = std::find_if(present.begin(), present.end(), [&](const Fan& candidate) {
            return candidate.number == entry.channel && deviceOf(candidate) == entry.device;
        });
        // A chip that is gone for now keeps its entry: it may come back.
        if (fan == present.end()) {
            kept.push_back(entry);
            continue;
        }
        switch (restore(*fan, entry)) {
            case Restore::restored: ++result.restored; break;
            case Restore::leftAlone: ++result.leftAlone; break;
            case Restore::failed: kept.push_back(entry); break;
        }
    }
    record_.replace(std::move(kept));
    return result;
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
        return {false, "Fan " + i + " isn't controllable on this computer"};
    }
    const Fan& fan = list[static_cast<std::size_t>(index)];
    ModeKind kind = modeKind(fan);
    if (kind == ModeKind::none) return {false, "Fan " + i + " isn't controllable on this computer"};
    std::string device = deviceOf(fan);
    if (!manual) {
        // Only a fan the daemon forced is the daemon's to hand back.
        if (const ForcedFan* entry = record_.find(device, fan.number)) {
            if (restore(fan, *entry) != Restore::failed) record_.drop(device, fan.number);
        }
        return {true, std::nullopt};
    }

    std::string n = std::to_string(fan.number);
    auto minimum = readNumber(fan, "fan" + n + "_min");
    auto maximum = readNumber(fan, "fan" + n + "_max");
    if (!minimum || !maximum || !(*minimum < *maximum) || *maximum <= 0) {
        return {false, "Fan " + i + " min/max RPM unreadable"};
    }

    // Recorded before the write, so a daemon that dies right after it still
    // knows what to put back. A fan still in the mode the daemon wrote keeps
    // its first "before"; one another program has changed since is recorded
    // anew, so that program's mode is the one that comes back.
    std::string modeFile = modeAttribute(fan, kind);
    bool added = false;
    auto before = read(fan, modeFile);
    std::string mode = before ? trimmed(*before) : std::string();
    const ForcedFan* known = record_.find(device, fan.number);
    if (!known || mode != known->written) {
        // A fan whose mode could not be put back is not forced at all.
        if (mode.empty() || !std::all_of(mode.begin(), mode.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return {false, "Fan " + i + " isn't controllable on this computer"};
        }
        // Unrecorded, it would stay forced should the daemon die.
        if (!record_.put(ForcedFan{device, fan.number, modeFile, mode, "1"})) {
            if (!known) record_.drop(device, fan.number);
            return {false, "Fan " + i + " can't be forced: the helper could not note how to hand it back"};
        }
        added = !known;
    }
    if (!write(fan, modeFile, "1")) {
        if (added) record_.drop(device, fan.number);
        return {false, "Fan " + i + " mode write rejected and this computer has no Ftst unlock"};
    }

    std::int64_t clamped = std::max(std::min(targetRPM, *maximum), forcedFloor(*minimum, *maximum));
    auto target = targetAttribute(fan, kind);
    std::string value = std::to_string(clamped);
    if (target && target->starts_with("pwm")) {
        // Duty in 0..255, the fan's maximum speed standing for full duty.
        auto duty = std::llround(255.0 * static_cast<double>(clamped) / static_cast<double>(*maximum));
        // Never 0: a forced fan is never stopped.
        value = std::to_string(std::clamp<long long>(duty, 1, 255));
    }
    if (!target || !write(fan, *target, value)) return {false, "Target-RPM write failed for fan " + i};
    return {true, std::nullopt};
}

std::int64_t SMCFanCore::forcedFloor(std::int64_t minimum, std::int64_t maximum) {
    if (minimum > 0) return minimum;
    return std::max<std::int64_t>(1, static_cast<std::int64_t>(std::ceil(static_cast<double>(maximum) * kFloorShare)));
}

std::optional<std::string> SMCFanCore::fanPath(std::int64_t index) const {
    auto list = fans();
    if (index < 0 || index >= static_cast<std::int64_t>(list.size())) return std::nullopt;
    const Fan& fan = list[static_cast<std::size_t>(index)];
    return root_ + "/" + fan.chip + "/fan" + std::to_string(fan.number);
}

FanAnswer SMCFanCore::resetAllToAuto() {
    handBackForced();
    return {true, std::nullopt};
}

}  // namespace vantry::daemon
