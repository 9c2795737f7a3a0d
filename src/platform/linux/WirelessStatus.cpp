/*
 * Reads Wi-Fi state from the kernel's text files under a given root: which interface to use,
 * whether its radio is off and how strong its signal is. Nothing is cached. A file that can't be
 * read counts as no information, not as an error: an unreadable switch is not blocked, and a
 * missing signal table yields a default WirelessSignal.
 */
#include "platform/WirelessStatus.h"

#include "base/Text.h"
#include "platform/HostKernel.h"
#include "platform/NetworkInterfaces.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace vantry {

namespace {

std::vector<std::string> listFolder(const std::string& path) {
    std::vector<std::string> names;
    if (DIR* dir = ::opendir(path.c_str())) {
        while (auto* entry = ::readdir(dir)) {
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        }
        ::closedir(dir);
    }
    // readdir promises no order; sorting makes the choice of the first wireless interface
    // repeatable. A folder that can't be opened gives an empty list.
    std::sort(names.begin(), names.end());
    return names;
}

std::string firstLine(const std::string& path) {
    auto text = readKernelFile(path);
    if (!text) return {};
    auto end = text->find('\n');
    // With no newline, end is npos and substr takes the whole text.
    return text->substr(0, end);
}

bool blocked(const std::string& rfkillFolder) {
    return firstLine(rfkillFolder + "/soft") == "1" || firstLine(rfkillFolder + "/hard") == "1";
}

// "54." or "-56" as a number; the trailing dot marks an updated value.
std::optional<double> wirelessNumber(std::string_view word) {
    while (!word.empty() && word.back() == '.') word.remove_suffix(1);
    return decimalNumber(word);
}

// Some drivers give dBm as an unsigned byte.
int dbm(double value) {
    // 200 becomes 200 - 256 = -56 dBm; values up to 63 are kept as they are.
    if (value > 63) value -= 256;
    return static_cast<int>(std::lround(value));
}

}  // namespace

std::optional<std::string> defaultWirelessInterface(std::string_view root) {
    for (const auto& name : listFolder(underRoot(root, "/sys/class/net"))) {
        if (isWirelessInterface(root, name)) return name;
    }
    return std::nullopt;
}

bool networkInterfaceExists(std::string_view root, std::string_view name) {
    struct stat info {};
    return ::stat(underRoot(root, "/sys/class/net/" + std::string(name)).c_str(), &info) == 0;
}

bool wirelessRadioOff(std::string_view root, std::string_view name) {
    auto folder = underRoot(root, "/sys/class/net/" + std::string(name));
    auto flags = firstLine(folder + "/flags");
    if (!flags.empty()) {
        std::string_view hex = flags;
        if (hex.starts_with("0x")) hex.remove_prefix(2);
        const auto value = leadingWholeNumber<unsigned>(hex, 16);
        // Bit 0 decides: 0x1002 returns off at once, while 0x1003 goes on to the switches, as does
        // text that doesn't parse.
        if (value && !(value->value & 0x1)) return true;  // IFF_UP cleared
    }
    bool ownSwitch = false;
    for (const auto& entry : listFolder(folder + "/phy80211")) {
        if (!entry.starts_with("rfkill")) continue;
        ownSwitch = true;
        if (blocked(folder + "/phy80211/" + entry)) return true;
    }
    // The interface's own switches settle the matter. The machine-wide wlan switches, which may
    // belong to another adapter, count only when it has none.
    if (ownSwitch) return false;
    auto switches = underRoot(root, "/sys/class/rfkill");
    for (const auto& entry : listFolder(switches)) {
        auto path = switches + "/" + entry;
        if (firstLine(path + "/type") == "wlan" && blocked(path)) return true;
    }
    return false;
}

WirelessSignal readWirelessSignal(std::string_view root, std::string_view name) {
    WirelessSignal signal;
    auto text = readKernelFile(underRoot(root, "/proc/net/wireless"));
    if (!text) return signal;
    std::string_view rest = *text;
    while (!rest.empty()) {
        auto end = rest.find('\n');
        auto line = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
        auto colon = line.find(':');
        if (colon == std::string_view::npos) continue;
        auto label = line.substr(0, colon);
        while (!label.empty() && label.front() == ' ') label.remove_prefix(1);
        if (label != name) continue;
        // status link level noise ...
        std::vector<std::string_view> words;
        std::string_view fields = line.substr(colon + 1);
        std::size_t at = 0;
        while (at < fields.size()) {
            while (at < fields.size() && fields[at] == ' ') ++at;
            std::size_t stop = at;
            while (stop < fields.size() && fields[stop] != ' ') ++stop;
            if (stop > at) words.push_back(fields.substr(at, stop - at));
            at = stop;
        }
        // Level and noise are the third and fourth words, so a shorter row gives no reading.
        if (words.size() < 4) return signal;
        // For "0000 54. -56. -256" the level becomes -56 and the noise stays unset.
        auto level = wirelessNumber(words[2]);
        auto noise = wirelessNumber(words[3]);
        if (level && *level != 0) signal.levelDbm = dbm(*level);
        // -256 and 0 are the drivers' "no noise figure".
        if (noise && *noise != 0 && *noise > -256) signal.noiseDbm = dbm(*noise);
        return signal;
    }
    return signal;
}

}  // namespace vantry
