#include "daemon/FanHandBackRecord.h"

#include "base/SystemErrorText.h"

#include "platform/AreaLogs.h"
#include "platform/AtomicFile.h"
#include "platform/Log.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <nlohmann/json.hpp>

namespace vantry::daemon {

namespace {

bool isMode(const std::string& text) {
    return !text.empty() && text.size() <= 4 &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Only the two mode files of the channel itself, so a bad record can never
// name another attribute.
bool isModeFile(const std::string& name, int channel) {
    std::string n = std::to_string(channel);
    return name == "pwm" + n + "_enable" || name == "fan" + n + "_manual";
}

std::optional<ForcedFan> decode(const nlohmann::json& entry) {
    if (!entry.is_object()) return std::nullopt;
    ForcedFan fan;
    try {
        fan.device = entry.at("device").get<std::string>();
        fan.channel = entry.at("channel").get<int>();
        fan.modeFile = entry.at("modeFile").get<std::string>();
        fan.before = entry.at("before").get<std::string>();
        fan.written = entry.at("written").get<std::string>();
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (fan.device.empty() || fan.device.front() != '/' || fan.channel < 0) return std::nullopt;
    if (!isModeFile(fan.modeFile, fan.channel) || !isMode(fan.before) || !isMode(fan.written)) return std::nullopt;
    return fan;
}

// The record's text when it is a plain file of ours that nobody else can write.
std::optional<std::string> readOwnFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) {
        if (errno != ENOENT) daemonLog().error("fan record unreadable: errno {}", pub(errno));
        return std::nullopt;
    }
    struct stat facts {};
    std::optional<std::string> text;
    if (::fstat(fd, &facts) == 0 && S_ISREG(facts.st_mode) && facts.st_uid == ::geteuid() &&
        (facts.st_mode & 022) == 0 && facts.st_size < (1 << 20)) {
        std::string buffer(static_cast<std::size_t>(facts.st_size), '\0');
        ssize_t got = ::read(fd, buffer.data(), buffer.size());
        if (got == facts.st_size) text = std::move(buffer);
    } else {
        daemonLog().error("fan record ignored: not a private file of the helper");
    }
    ::close(fd);
    return text;
}

}  // namespace

FanHandBackRecord::FanHandBackRecord(std::string path) : path_(std::move(path)) {
    // A helper killed while it wrote the record left its temporary file.
    removeStaleTemporaryFilesOnce(path_);
    auto text = readOwnFile(path_);
    if (!text) return;
    auto json = nlohmann::json::parse(*text, nullptr, false);
    if (!json.is_array()) {
        daemonLog().error("fan record ignored: it does not decode");
        return;
    }
    for (const auto& entry : json) {
        if (auto fan = decode(entry)) fans_.push_back(std::move(*fan));
    }
}

const ForcedFan* FanHandBackRecord::find(const std::string& device, int channel) const {
    auto found = std::find_if(fans_.begin(), fans_.end(), [&](const ForcedFan& fan) {
        return fan.device == device && fan.channel == channel;
    });
    return found == fans_.end() ? nullptr : &*found;
}

bool FanHandBackRecord::put(ForcedFan fan) {
    std::erase_if(fans_, [&](const ForcedFan& known) {
        return known.device == fan.device && known.channel == fan.channel;
    });
    fans_.push_back(std::move(fan));
    return save();
}

bool FanHandBackRecord::drop(const std::string& device, int channel) {
    auto removed = std::erase_if(fans_, [&](const ForcedFan& known) {
        return known.device == device && known.channel == channel;
    });
    return removed == 0 || save();
}

bool FanHandBackRecord::replace(std::vector<ForcedFan> fans) {
    bool changed = fans != fans_;
    fans_ = std::move(fans);
    return !changed || save();
}

bool FanHandBackRecord::save() const {
    if (fans_.empty()) {
        if (::unlink(path_.c_str()) == 0 || errno == ENOENT) return true;
        daemonLog().error("fan record not cleared: errno {}", pub(errno));
        return false;
    }
    nlohmann::json json = nlohmann::json::array();
    for (const auto& fan : fans_) {
        json.push_back({{"device", fan.device},
                        {"channel", fan.channel},
                        {"modeFile", fan.modeFile},
                        {"before", fan.before},
                        {"written", fan.written}});
    }
    auto written = writeFileAtomically(path_, json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace), 0600);
    if (!written) {
        daemonLog().error("fan record not written: {}", pub(systemErrorText(written.error())));
        return false;
    }
    return true;
}

}  // namespace vantry::daemon
