/*
 * Turns one app's bandwidth figures, the open sockets and an optional process snapshot into a
 * two-level tree, and finds nodes in such trees by id. Hosts are gathered first, then the app's
 * label is chosen, then the query filters on both, and the node is assembled last. The functions
 * keep no state, so a node depends on nothing but the arguments.
 */
#include "network/FlowNode.h"

#include "base/PathText.h"
#include "base/CountWording.h"
#include "base/Text.h"

#include <algorithm>
#include <set>

namespace vantry {

namespace {

std::string asciiLowercased(std::string_view text) {
    std::string lower(text);
    // Only A to Z change; other bytes pass through, so multi-byte UTF-8 characters stay intact
    // whatever the locale.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); });
    return lower;
}


}  // namespace

bool FlowNode::isDottedNumber(std::string_view text) {
    const auto pieces = splitNonEmpty(text, '.');
    // A single piece is not enough: "7" is no dotted number, nor is "3.x", whose second piece is
    // not digits.
    if (pieces.size() < 2) return false;
    return std::all_of(pieces.begin(), pieces.end(), [](std::string_view piece) {
        return std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
    });
}

FlowNode::Label FlowNode::appLabel(const AppBandwidth& app, const ProcessSnapshot* snapshot) {
    // A bundled app with a usable name needs no process lookup and gets no subtitle.
    if (app.bundlePath && !app.name.empty() && !isDottedNumber(app.name)) return {app.name, std::nullopt};
    const TrackedProcess* found = nullptr;
    if (snapshot) {
        for (const TrackedProcess& process : snapshot->processes()) {
            if (std::find(app.pids.begin(), app.pids.end(), process.pid) != app.pids.end()) {
                found = &process;
                break;
            }
        }
    }
    // The pids are ascending, so this is the lowest one; 0 stands for an app without any.
    const std::int32_t pid = app.pids.empty() ? 0 : app.pids.front();
    // In order of preference: executable file name, then comm, then the app's own name. With an
    // executable named "2.1.0" and a comm of "node", the first is rejected as a dotted number and
    // "node" is shown. One-byte names are rejected too, and "Process N" remains if none fits.
    std::vector<std::string> candidates;
    if (found && !found->executablePath.empty()) candidates.push_back(lastPathComponent(found->executablePath));
    if (found && !found->comm.empty()) candidates.push_back(found->comm);
    if (!app.name.empty()) candidates.push_back(app.name);
    Label label;
    label.name = "Process " + std::to_string(pid);
    for (const std::string& candidate : candidates) {
        if (!candidate.empty() && candidate.size() > 1 && !isDottedNumber(candidate)) {
            label.name = candidate;
            break;
        }
    }
    std::string subtitle = "pid " + std::to_string(pid);
    if (found && found->project && !found->project->empty()) subtitle += " \u00b7 " + *found->project;
    label.subtitle = std::move(subtitle);
    return label;
}

std::optional<FlowNode> FlowNode::appNode(const AppBandwidth& app, const std::vector<NetworkSocket>& sockets,
                                          const std::map<std::string, std::string>& dnsNames,
                                          const ProcessSnapshot* snapshot, std::string_view query) {
    const std::set<std::int32_t> pids(app.pids.begin(), app.pids.end());
    std::vector<FlowNode> hosts;
    std::set<std::string> named;
    if (!pids.empty()) {
        for (const NetworkSocket& socket : sockets) {
            if (socket.state != NetworkState::established || !pids.contains(socket.pid)) continue;
            const auto host = socket.remoteHost();
            if (!host) continue;
            const auto dns = dnsNames.find(*host);
            const std::string name = dns != dnsNames.end() ? dns->second : *host;
            // One row per shown name: two addresses that resolve to the same name collapse into
            // the first socket's row, which keeps that socket's remote and pid. This also keeps
            // the host ids distinct within the app.
            if (!named.insert(name).second) continue;
            FlowNode node;
            node.id = app.id + "|" + name;
            node.kind = Kind::host;
            node.name = name;
            node.subtitle = socket.remote;
            node.remote = socket.remote;
            node.pids = {socket.pid};
            hosts.push_back(std::move(node));
        }
    }
    std::stable_sort(hosts.begin(), hosts.end(), [](const FlowNode& a, const FlowNode& b) { return a.name < b.name; });
    Label label = appLabel(app, snapshot);
    // A match on the app's name keeps all its hosts; otherwise only matching hosts stay. For
    // "git", an app "Editor" with hosts "api" and "git" keeps just "git" and reads "1 host",
    // though its rates and totals remain those of the whole app.
    if (!query.empty() && asciiLowercased(label.name).find(query) == std::string::npos) {
        std::erase_if(hosts, [&](const FlowNode& host) { return asciiLowercased(host.name).find(query) == std::string::npos; });
        if (hosts.empty()) return std::nullopt;
    }
    FlowNode node;
    node.id = app.id;
    node.kind = Kind::app;
    node.name = std::move(label.name);
    node.bundlePath = app.bundlePath;
    node.downBps = app.downBps;
    node.upBps = app.upBps;
    node.totalDown = app.totalDownBytes;
    node.totalUp = app.totalUpBytes;
    node.pids = app.pids;
    // Without hosts, children stays unset rather than becoming an empty list, and the label's
    // subtitle is used instead of the count.
    if (!hosts.empty()) {
        node.subtitle =
            formatCountMessage("{count, plural, one {# host} other {# hosts}}", static_cast<std::int64_t>(hosts.size()));
        node.children = std::move(hosts);
    } else {
        node.subtitle = std::move(label.subtitle);
    }
    return node;
}

const FlowNode* findNode(const std::vector<FlowNode>& tree, const std::optional<std::string>& id) {
    if (!id) return nullptr;
    for (const FlowNode& node : tree) {
        // The pointer leads into the caller's tree and is valid only until that tree is changed or
        // destroyed.
        if (node.id == *id) return &node;
        if (node.children) {
            if (const FlowNode* found = findNode(*node.children, id)) return found;
        }
    }
    return nullptr;
}

}  // namespace vantry
