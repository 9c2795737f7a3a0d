#include "feedback/FeedbackRelayEndpoint.h"

#include "feedback/FeedbackProblem.h"
#include "vantry/BuildSettings.h"

namespace vantry {

std::optional<std::string> FeedbackRelayEndpoint::relayURL(const std::string& base, bool allowLoopbackHTTP) {
    for (const char c : base) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte <= 0x20 || byte == 0x7F || c == '?' || c == '#' || c == '\\') return std::nullopt;
    }
    std::string rest;
    bool plain = false;
    if (base.starts_with("https://")) {
        rest = base.substr(8);
    } else if (base.starts_with("http://")) {
        rest = base.substr(7);
        plain = true;
    } else {
        return std::nullopt;
    }
    const std::size_t slash = rest.find('/');
    const std::string authority = rest.substr(0, slash);
    std::string path = slash == std::string::npos ? std::string() : rest.substr(slash);
    if (authority.empty() || authority.find('@') != std::string::npos) return std::nullopt;
    std::string host = authority;
    if (host.starts_with('[')) {
        const std::size_t close = host.find(']');
        if (close == std::string::npos) return std::nullopt;
        host = host.substr(0, close + 1);
    } else if (const std::size_t colon = host.find(':'); colon != std::string::npos) {
        host = host.substr(0, colon);
    }
    if (host.empty() || host == "[]") return std::nullopt;
    if (plain && !(allowLoopbackHTTP && (host == "127.0.0.1" || host == "[::1]"))) return std::nullopt;
    while (!path.empty() && path.back() == '/') path.pop_back();
    return (plain ? "http://" : "https://") + authority + path + "/feedback";
}

FeedbackRelayEndpoint FeedbackRelayEndpoint::from(const std::string& relayBase, const std::string& supportAddress,
                                                  bool allowLoopbackHTTP) {
    FeedbackRelayEndpoint endpoint;
    if (!relayBase.empty()) endpoint.url = relayURL(relayBase, allowLoopbackHTTP);
    if (FeedbackProblem::isAddress(supportAddress)) endpoint.supportAddress = supportAddress;
    return endpoint;
}

FeedbackRelayEndpoint FeedbackRelayEndpoint::fromBuild() {
    return from(VANTRY_FEEDBACK_RELAY_URL, VANTRY_SUPPORT_EMAIL);
}

std::string feedbackBuildNumber() {
    const std::string number = VANTRY_BUILD_NUMBER;
    return number.empty() ? "\u2014" : number;
}

}  // namespace vantry
