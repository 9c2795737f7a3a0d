/*
 * Runs pactl to list the sound server's playback streams as JSON and reduces them to the set of
 * process ids that are playing. playingAudio runs the command and handles failures, playingStreams
 * judges each stream, and processID finds its owner. An absent tool, a failed run and unreadable
 * output all give the same empty set as silence, so a caller cannot tell them apart.
 */
#include "system/AudioProcesses.h"

#include "platform/AreaLogs.h"

#include <nlohmann/json.hpp>

#include <charconv>

namespace vantry {

namespace {

constexpr double kListTimeoutSeconds = 3.0;

std::optional<pid_t> processID(const nlohmann::json& stream) {
    const auto properties = stream.find("properties");
    if (properties == stream.end() || !properties->is_object()) return std::nullopt;
    const auto id = properties->find("application.process.id");
    if (id == properties->end() || !id->is_string()) return std::nullopt;
    const auto& text = id->get_ref<const std::string&>();
    pid_t pid = 0;
    // The whole text must be one positive number: "412" passes, while "412x", "0", "-3" and a
    // value too large for pid_t give nothing.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (error != std::errc{} || end != text.data() + text.size() || pid <= 0) return std::nullopt;
    return pid;
}

}  // namespace

SystemAudioProcesses::SystemAudioProcesses(std::shared_ptr<CommandRunner> commands) : commands_(std::move(commands)) {}

std::optional<std::set<pid_t>> SystemAudioProcesses::playingStreams(std::string_view json) {
    // With exceptions turned off, malformed text yields a discarded value, which the array test
    // below also turns away.
    auto streams = nlohmann::json::parse(json, nullptr, false);
    if (!streams.is_array()) return std::nullopt;
    std::set<pid_t> playing;
    for (const auto& stream : streams) {
        if (!stream.is_object()) continue;
        // A stream whose corked state is not said is not known to play.
        const auto corked = stream.find("corked");
        if (corked == stream.end() || !corked->is_boolean() || corked->get<bool>()) continue;
        if (auto pid = processID(stream)) playing.insert(*pid);
    }
    return playing;
}

void SystemAudioProcesses::noteFailure(const std::string& what) {
    if (failureSaid_) return;
    failureSaid_ = true;
    processLog().info("audio stream list read failed: {}", pub(what));
}

std::set<pid_t> SystemAudioProcesses::playingAudio() {
    if (!commands_) return {};
    const std::string program = "pactl";
    auto result = commands_->run(program, {"--format=json", "list", "sink-inputs"}, kListTimeoutSeconds);
    // No sound tools on this machine: nothing plays that the app could name.
    if (toolIsAbsent(program, result)) return {};
    if (!result.succeeded()) {
        noteFailure(result.timedOut ? std::string("timed out") : "exit " + std::to_string(result.exit));
        return {};
    }
    auto playing = playingStreams(result.out);
    if (!playing) {
        noteFailure("not a list of streams");
        return {};
    }
    // Only a list that was read re-arms the failure message; an absent tool returns earlier and
    // leaves the flag alone.
    failureSaid_ = false;
    return *playing;
}

}  // namespace vantry
