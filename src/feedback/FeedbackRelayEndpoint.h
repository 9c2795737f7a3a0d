#pragma once

#include <optional>
#include <string>

namespace vantry {

// Where feedback goes and whom the user can write to, from the build's
// settings. Both may be missing: then sending is not set up and the sheet
// offers saving and copying instead.
struct FeedbackRelayEndpoint {
    // "<base>/feedback" once the base is an absolute https address with a
    // host and no user part; none otherwise.
    std::optional<std::string> url;
    // The support address when it is a well-formed address.
    std::optional<std::string> supportAddress;

    // The base address checked once. `allowLoopbackHTTP` lets a test talk
    // plain http to 127.0.0.1 or [::1]; nothing else ever goes unencrypted.
    static std::optional<std::string> relayURL(const std::string& base, bool allowLoopbackHTTP = false);
    static FeedbackRelayEndpoint from(const std::string& relayBase, const std::string& supportAddress,
                                      bool allowLoopbackHTTP = false);
    // The build's own settings (VANTRY_FEEDBACK_RELAY_URL, VANTRY_SUPPORT_EMAIL).
    static FeedbackRelayEndpoint fromBuild();
};

// The build's number (VANTRY_BUILD_NUMBER), or "—" when the build has none.
std::string feedbackBuildNumber();

}  // namespace vantry
