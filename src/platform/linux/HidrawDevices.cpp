#include "platform/HidrawDevices.h"

#include "platform/HostKernel.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace vantry {

namespace {

namespace fs = std::filesystem;

std::string ueventValue(const fs::path& file, std::string_view key) {
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.size() > key.size() && line.starts_with(key) && line[key.size()] == '=') {
            return line.substr(key.size() + 1);
        }
    }
    return {};
}

class HidrawChannel final : public HIDReportChannel {
public:
    explicit HidrawChannel(int descriptor) : descriptor_(descriptor) {}
    ~HidrawChannel() override { ::close(descriptor_); }

    bool send(const std::vector<std::uint8_t>& report) override {
        const auto written = ::write(descriptor_, report.data(), report.size());
        return written == static_cast<ssize_t>(report.size());
    }

    std::vector<std::vector<std::uint8_t>> receive(int waitMilliseconds) override {
        std::vector<std::vector<std::uint8_t>> reports;
        pollfd watch{descriptor_, POLLIN, 0};
        int wait = waitMilliseconds;
        while (::poll(&watch, 1, wait) > 0 && (watch.revents & POLLIN)) {
            std::vector<std::uint8_t> buffer(64);
            const auto got = ::read(descriptor_, buffer.data(), buffer.size());
            if (got <= 0) break;
            buffer.resize(static_cast<std::size_t>(got));
            reports.push_back(std::move(buffer));
            wait = 0;  // take what is queued, then return
        }
        return reports;
    }

private:
    int descriptor_;
};

}  // namespace

bool declaresHidPlusPlusLongReports(const std::vector<std::uint8_t>& descriptor) {
    // Short items only: a prefix byte (tag, type, size) and 0, 1, 2 or 4 data bytes.
    std::optional<std::uint32_t> usagePage;
    std::size_t index = 0;
    while (index < descriptor.size()) {
        const std::uint8_t prefix = descriptor[index];
        if (prefix == 0xFE) {  // a long item: skip it whole
            if (index + 1 >= descriptor.size()) break;
            index += 3 + descriptor[index + 1];
            continue;
        }
        const std::size_t size = (prefix & 0x03) == 3 ? 4 : (prefix & 0x03);
        if (index + 1 + size > descriptor.size()) break;
        std::uint32_t value = 0;
        for (std::size_t byte = 0; byte < size; ++byte) value |= std::uint32_t(descriptor[index + 1 + byte]) << (8 * byte);
        const std::uint8_t item = prefix & 0xFC;
        if (item == 0x04) usagePage = value;  // Usage Page (global)
        if (item == 0x08) {                   // Usage (local); a 4-byte one carries its page
            const std::uint32_t page = size == 4 ? value >> 16 : usagePage.value_or(0);
            const std::uint32_t usage = size == 4 ? value & 0xFFFF : value;
            if (page == 0xFF43 && usage == 0x0202) return true;
        }
        index += 1 + size;
    }
    return false;
}

std::vector<HidrawCandidate> hidPlusPlusCandidates(std::string_view root) {
    std::vector<HidrawCandidate> candidates;
    std::error_code error;
    const fs::path folder = fs::path(std::string(root) + "/sys/class/hidraw");
    std::vector<fs::path> nodes;
    for (fs::directory_iterator entries(folder, error), end; !error && entries != end; entries.increment(error)) {
        nodes.push_back(entries->path());
    }
    std::sort(nodes.begin(), nodes.end());
    for (const auto& node : nodes) {
        // A device unplugged since the listing fails its read: it is no candidate.
        const auto read = readKernelFile(node / "device/report_descriptor");
        if (!read) continue;
        const std::vector<std::uint8_t> descriptor(read->begin(), read->end());
        if (!declaresHidPlusPlusLongReports(descriptor)) continue;
        candidates.push_back({std::string(root) + "/dev/" + node.filename().string(),
                              ueventValue(node / "device/uevent", "HID_UNIQ"),
                              ueventValue(node / "device/uevent", "HID_NAME")});
    }
    return candidates;
}

std::expected<std::unique_ptr<HIDReportChannel>, int> openHidraw(const std::string& node) {
    const int descriptor = ::open(node.c_str(), O_RDWR | O_CLOEXEC);
    if (descriptor < 0) return std::unexpected(errno);
    return std::make_unique<HidrawChannel>(descriptor);
}

}  // namespace vantry
