#include "network/SocketListing.h"

#include "processes/CommandPresence.h"
#include "platform/ProcessControl.h"
#include "platform/Text.h"

#include <charconv>
#include <map>

namespace vantry {

namespace {

constexpr double kLsofSeconds = 10;

std::int32_t pidValue(std::string_view text) {
    if (text.starts_with('+')) {
        text.remove_prefix(1);
        if (text.starts_with('-')) return 0;
    }
    std::int32_t pid = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), pid);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return 0;
    return pid;
}

// Splits `text` at every occurrence of `separator`.
std::vector<std::string_view> sections(std::string_view text, std::string_view separator) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (;;) {
        const auto at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
}

std::string lsofSection(CommandRunner& commands, const char* state) {
    // Numeric hosts and ports, so lsof never waits on a name lookup; the
    // descriptor field is asked for, since Linux lsof leaves it out otherwise.
    return commands.run(lsofProgram(), {"-nP", "-iTCP", state, "-F", "pcfnT"}, kLsofSeconds).out;
}

}  // namespace

std::string lsofProgram() {
    std::string found = findCommand("lsof");
    return found.empty() ? std::string("lsof") : found;
}

std::string_view helperSectionSeparator() { return "\n\x01vantry-section\x01\n"; }

std::optional<int> portOf(std::string_view address) {
    const auto colon = address.rfind(':');
    if (colon == std::string_view::npos || colon + 1 == address.size()) return std::nullopt;
    const std::string_view digits = address.substr(colon + 1);
    int port = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    return port;
}

DescribedProcess describeProcess(std::int32_t pid, const std::string& command, const ProcessSnapshot* snapshot) {
    if (snapshot) {
        if (const TrackedProcess* process = snapshot->process(pid))
            return {process->displayName(), process->project, process->spawner.kind};
    }
    return {command, std::nullopt, std::nullopt};
}

std::vector<NetworkSocket> parseLsofFields(std::string_view text, NetworkState defaultState,
                                           const ProcessSnapshot* snapshot, const std::string& procRoot) {
    std::vector<NetworkSocket> sockets;
    std::map<std::int32_t, std::uint64_t> startTimes;
    std::int32_t pid = 0;
    std::string command;
    std::optional<std::string> name;
    std::optional<NetworkState> state;

    auto flush = [&] {
        if (!name) return;
        const NetworkState shown = state.value_or(defaultState);
        const std::string& whole = *name;
        std::string local = whole;
        std::optional<std::string> remote;
        if (const auto arrow = whole.find("->"); arrow != std::string::npos) {
            local = whole.substr(0, arrow);
            remote = whole.substr(arrow + 2);
        }
        const auto port = portOf(local);
        if (!port) return;
        auto [entry, added] = startTimes.try_emplace(pid, 0);
        if (added && pid > 0) entry->second = readProcessStartTime(pid, procRoot).value_or(0);
        DescribedProcess process = describeProcess(pid, command, snapshot);
        NetworkSocket socket;
        socket.id = std::to_string(pid) + ":" + whole + ":" + std::string(rawValue(shown));
        socket.pid = pid;
        socket.startTime = entry->second;
        socket.processName = std::move(process.name);
        socket.project = std::move(process.project);
        socket.spawnerKind = process.kind;
        socket.port = *port;
        socket.state = shown;
        socket.address = whole;
        socket.remote = std::move(remote);
        sockets.push_back(std::move(socket));
    };

    for (std::string_view line : splitNonEmpty(text, '\n')) {
        const char tag = line.front();
        const std::string_view value = line.substr(1);
        switch (tag) {
            case 'p':
                flush();
                name.reset();
                state.reset();
                command.clear();
                pid = pidValue(value);
                break;
            case 'c': command = std::string(value); break;
            case 'f':
                flush();
                name.reset();
                state.reset();
                break;
            case 'n':
                // Linux lsof prints a descriptor line only when asked; a new
                // name always starts a new socket.
                flush();
                state.reset();
                name = std::string(value);
                break;
            case 'T':
                if (value.starts_with("ST=")) {
                    if (value.substr(3) == "LISTEN") state = NetworkState::listening;
                    if (value.substr(3) == "ESTABLISHED") state = NetworkState::established;
                }
                break;
            default: break;
        }
    }
    flush();
    return sockets;
}

std::vector<NetworkSocket> listSockets(CommandRunner& commands, const ProcessSnapshot* snapshot,
                                       const std::optional<std::string>& helperListing, const std::string& procRoot) {
    if (helperListing) {
        const auto parts = sections(*helperListing, helperSectionSeparator());
        if (parts.size() == 2) {
            auto sockets = parseLsofFields(parts[0], NetworkState::listening, snapshot, procRoot);
            auto established = parseLsofFields(parts[1], NetworkState::established, snapshot, procRoot);
            sockets.insert(sockets.end(), std::make_move_iterator(established.begin()),
                           std::make_move_iterator(established.end()));
            return sockets;
        }
    }
    auto sockets = parseLsofFields(lsofSection(commands, "-sTCP:LISTEN"), NetworkState::listening, snapshot, procRoot);
    auto established =
        parseLsofFields(lsofSection(commands, "-sTCP:ESTABLISHED"), NetworkState::established, snapshot, procRoot);
    sockets.insert(sockets.end(), std::make_move_iterator(established.begin()), std::make_move_iterator(established.end()));
    return sockets;
}

}  // namespace vantry
