/*
 * Asks a device for its battery level by exchanging 20-byte HID++ long reports over a channel.
 * readBattery makes up to two requests per feature: one to the root feature for the index, then
 * one to that index for the level. request() sends a report and polls until a matching reply, an
 * error reply or the deadline. The replies it stores outlive the call, because readBattery uses
 * them at the end to tell a silent device from one that answered without a usable level.
 */
#include "devices/HIDPlusPlus.h"

#include <algorithm>
#include <cerrno>
#include <chrono>

namespace vantry {

namespace {

constexpr std::uint8_t kLongReport = 0x11;
constexpr std::uint8_t kSoftwareID = 0x0D;
constexpr std::uint8_t kErrorReply = 0x8F;

}  // namespace

HIDPlusPlusOutcome HIDPlusPlusOutcome::fromOpenError(int error) {
    // Missing access rights get a kind of their own, without the code, so a caller can tell them
    // from other open errors, which keep their errno.
    if (error == EACCES || error == EPERM) return {Kind::notPermitted, 0};
    return {Kind::openFailed, error};
}

std::string HIDPlusPlusOutcome::description() const {
    switch (kind) {
        case Kind::percent: return "percent";
        case Kind::openFailed: return "openFailed(" + std::to_string(value) + ")";
        case Kind::notPermitted: return "notPermitted";
        case Kind::unsupported: return "unsupported";
        case Kind::noResponse: return "noResponse";
    }
    return "noResponse";
}

HIDPlusPlusSession::HIDPlusPlusSession(HIDReportChannel& channel, double timeoutSeconds)
    : channel_(channel), timeout_(timeoutSeconds) {}

HIDPlusPlusSession::Report HIDPlusPlusSession::stored(const std::vector<std::uint8_t>& raw) {
    std::vector<std::uint8_t> bytes = raw;
    // Puts the payload at the same offsets whether or not the channel delivered the report id;
    // request() and readBattery index into fixed positions.
    if (!bytes.empty() && bytes.front() != kLongReport) bytes.insert(bytes.begin(), kLongReport);
    Report report{};
    std::copy_n(bytes.begin(), std::min(bytes.size(), report.size()), report.begin());
    return report;
}

HIDPlusPlusSession::Report HIDPlusPlusSession::requestReport(std::uint8_t featureIndex, std::uint8_t function,
                                                             const std::vector<std::uint8_t>& parameters) {
    Report report{};
    report[0] = kLongReport;
    report[1] = 0xFF;
    report[2] = featureIndex;
    // The function goes in the high four bits and the software id in the low four: function 1
    // gives 0x1D. The device echoes this byte, which is how request() knows its own reply.
    report[3] = static_cast<std::uint8_t>((function << 4) | kSoftwareID);
    std::copy_n(parameters.begin(), std::min<std::size_t>(parameters.size(), 16), report.begin() + 4);
    return report;
}

std::optional<HIDPlusPlusSession::Report> HIDPlusPlusSession::request(std::uint8_t featureIndex, std::uint8_t function,
                                                                      const std::vector<std::uint8_t>& parameters) {
    const Report sent = requestReport(featureIndex, function, parameters);
    // Replies to an earlier request must not be matched against this one.
    responses_.clear();
    if (!channel_.send(std::vector<std::uint8_t>(sent.begin(), sent.end()))) return std::nullopt;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(timeout_);
    while (std::chrono::steady_clock::now() < deadline) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        // Waits at most 50 ms at a time, and less near the deadline, so the loop does not overrun
        // the timeout by a full slice.
        for (const auto& raw : channel_.receive(static_cast<int>(std::clamp<long long>(left.count(), 0, 50)))) {
            if (!raw.empty()) responses_.push_back(stored(raw));
        }
        for (const auto& reply : responses_) {
            if (reply[2] == sent[2] && reply[3] == sent[3]) return reply;
        }
        if (std::any_of(responses_.begin(), responses_.end(), [](const Report& r) { return r[2] == kErrorReply; })) {
            return std::nullopt;
        }
    }
    return std::nullopt;
}

HIDPlusPlusOutcome HIDPlusPlusSession::readBattery() {
    using Kind = HIDPlusPlusOutcome::Kind;
    for (const std::uint16_t feature : {std::uint16_t(0x1004), std::uint16_t(0x1000)}) {
        std::vector<std::uint8_t> parameters(16, 0);
        parameters[0] = static_cast<std::uint8_t>(feature >> 8);
        parameters[1] = static_cast<std::uint8_t>(feature & 0xFF);
        const auto root = request(0, 0, parameters);
        if (!root) continue;
        const std::uint8_t index = (*root)[4];
        // Index 0 belongs to the root feature itself, so as an answer it means the device lacks
        // the feature.
        if (index == 0) continue;
        const auto reply = request(index, feature == 0x1004 ? 1 : 0, {});
        if (!reply) continue;
        const int level = (*reply)[4];
        // A level of 0 or above 100 is not taken as a reading; the loop goes on to the next
        // feature.
        if (level >= 1 && level <= 100) return {Kind::percent, level};
    }
    return {responses_.empty() ? Kind::noResponse : Kind::unsupported, 0};
}

}  // namespace vantry
