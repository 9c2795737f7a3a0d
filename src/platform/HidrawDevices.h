#pragma once

#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One raw HID node whose report descriptor has the vendor collection the
// HID++ 2.0 long reports travel on (usage page 0xFF43, usage 0x0202).
struct HidrawCandidate {
    std::string node;     // "/dev/hidraw3"
    std::string address;  // the device's unique id (a Bluetooth address), "" when none
    std::string product;  // "" when none
    friend bool operator==(const HidrawCandidate&, const HidrawCandidate&) = default;
};

// Whether a report descriptor declares usage 0x0202 on usage page 0xFF43.
bool declaresHidPlusPlusLongReports(const std::vector<std::uint8_t>& descriptor);

// The candidates under <root>/sys/class/hidraw, in node order.
std::vector<HidrawCandidate> hidPlusPlusCandidates(std::string_view root = {});

// Reports to and from one device.
class HIDReportChannel {
public:
    virtual ~HIDReportChannel() = default;
    // Sends one output report (its first byte the report id); false when refused.
    virtual bool send(const std::vector<std::uint8_t>& report) = 0;
    // The input reports that arrive within the wait, each as read.
    virtual std::vector<std::vector<std::uint8_t>> receive(int waitMilliseconds) = 0;
};

// Opens a raw HID node for reading and writing; the error is the errno.
std::expected<std::unique_ptr<HIDReportChannel>, int> openHidraw(const std::string& node);

}  // namespace vantry
