/*
 * Finds out whether a microphone or camera is in use from the kernel's /proc tree and, for sound,
 * from the sound server. micInUse looks at the sound cards first and starts pactl only when no
 * card is capturing. The folder walks report errors through codes instead of exceptions, so a
 * folder that vanishes or may not be read simply ends its own walk and counts as no use found.
 */
#include "system/CaptureDevices.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>

namespace vantry {

namespace {

namespace fs = std::filesystem;

constexpr double kListTimeoutSeconds = 3.0;

bool startsWithThen(const std::string& name, std::string_view prefix, char last) {
    return name.starts_with(prefix) && !name.empty() && name.back() == last;
}

// Either sign is enough to make a source a monitor; one with neither counts as an input. The types
// are checked first because get_ref throws on a value of another type.
bool isMonitor(const nlohmann::json& source) {
    // pactl names the output a monitor listens to under "monitor_source",
    // empty for an input of its own; PipeWire's server marks the class too.
    const auto monitored = source.find("monitor_source");
    if (monitored != source.end() && monitored->is_string() && !monitored->get_ref<const std::string&>().empty())
        return true;
    const auto properties = source.find("properties");
    if (properties == source.end() || !properties->is_object()) return false;
    const auto kind = properties->find("device.class");
    return kind != properties->end() && kind->is_string() && kind->get_ref<const std::string&>() == "monitor";
}

bool cardCapturing(std::string_view root) {
    std::error_code error;
    for (fs::directory_iterator cards(std::string(root) + "/proc/asound", error), end; !error && cards != end;
         cards.increment(error)) {
        if (!cards->path().filename().string().starts_with("card")) continue;
        // Each level has its own error code, so a failure inside one card does not end the walk
        // over the others. The plain file "cards" also passes the name test above; opening it as a
        // folder fails and it is passed over.
        std::error_code pcmError;
        for (fs::directory_iterator pcms(cards->path(), pcmError), pcmEnd; !pcmError && pcms != pcmEnd;
             pcms.increment(pcmError)) {
            // Capture streams end in "c" (pcm0c); playback ones in "p".
            if (!startsWithThen(pcms->path().filename().string(), "pcm", 'c')) continue;
            std::error_code subError;
            for (fs::directory_iterator subs(pcms->path(), subError), subEnd; !subError && subs != subEnd;
                 subs.increment(subError)) {
                if (!subs->path().filename().string().starts_with("sub")) continue;
                // A status file that cannot be opened yields no lines, so that stream counts as
                // not running.
                std::ifstream status(subs->path() / "status");
                std::string line;
                while (std::getline(status, line)) {
                    if (line.starts_with("state:") && line.find("RUNNING") != std::string::npos) return true;
                }
            }
        }
    }
    return false;
}

}  // namespace

std::optional<bool> capturingSource(std::string_view json) {
    // Without exceptions, bad text parses to a discarded value, which is no array and so gives
    // nothing. An empty list is a valid answer: false.
    auto sources = nlohmann::json::parse(json, nullptr, false);
    if (!sources.is_array()) return std::nullopt;
    for (const auto& source : sources) {
        if (!source.is_object()) continue;
        const auto state = source.find("state");
        if (state == source.end() || !state->is_string() || state->get_ref<const std::string&>() != "RUNNING") continue;
        if (!isMonitor(source)) return true;
    }
    return false;
}

bool micInUse(CommandRunner& commands, std::string_view root) {
    if (cardCapturing(root)) return true;
    // No server, no pactl or an answer that is no list: no input known to run.
    const auto listed = commands.run("pactl", {"--format=json", "list", "sources"}, kListTimeoutSeconds);
    if (toolIsAbsent("pactl", listed) || !listed.succeeded()) return false;
    return capturingSource(listed.out).value_or(false);
}

bool cameraInUse(std::string_view root) {
    std::error_code error;
    // The root is part of the prefix too, so in a recorded tree the links must point below that
    // root.
    const std::string devices = std::string(root) + "/dev/video";
    for (fs::directory_iterator processes(std::string(root) + "/proc", error), end; !error && processes != end;
         processes.increment(error)) {
        const std::string name = processes->path().filename().string();
        // Only the all-digit names in /proc are processes.
        if (name.empty() || name.find_first_not_of("0123456789") != std::string::npos) continue;
        std::error_code fdError;
        for (fs::directory_iterator fds(processes->path() / "fd", fdError), fdEnd; !fdError && fds != fdEnd;
             fds.increment(fdError)) {
            std::error_code linkError;
            // A descriptor may close between the listing and this read; the error then just skips
            // it.
            const auto target = fs::read_symlink(fds->path(), linkError);
            if (!linkError && target.string().starts_with(devices)) return true;
        }
    }
    return false;
}

}  // namespace vantry
