#include "platform/AcceleratorRegistry.h"

#include "base/Text.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace vantry {

namespace {

constexpr const char* kDrmClass = "/sys/class/drm";

// "card0" -> 0; connectors ("card0-DP-1") and render nodes are not cards.
std::optional<unsigned> cardNumber(std::string_view name) {
    if (!name.starts_with("card") || name.size() == 4) return std::nullopt;
    return wholeNumber<unsigned>(name.substr(4));
}

class DrmAcceleratorRegistry final : public AcceleratorRegistry {
public:
    explicit DrmAcceleratorRegistry(std::string root) : root_(std::move(root)) {
        while (!root_.empty() && root_.back() == '/') root_.pop_back();
    }

    std::optional<std::vector<Handle>> matching() override {
        DIR* folder = ::opendir((root_ + kDrmClass).c_str());
        if (!folder) return std::nullopt;
        std::vector<unsigned> cards;
        while (dirent* entry = ::readdir(folder)) {
            if (auto number = cardNumber(entry->d_name)) cards.push_back(*number);
        }
        ::closedir(folder);
        std::sort(cards.begin(), cards.end());
        std::vector<Handle> services;
        for (unsigned card : cards) {
            // Handle 0 means "none", so card N is service N + 1.
            if (busyPercent(card)) services.push_back(static_cast<Handle>(card) + 1);
        }
        return services;
    }

    std::optional<Statistics> performanceStatistics(Handle service) override {
        if (service == 0) return std::nullopt;
        auto busy = busyPercent(service - 1);
        if (!busy) return std::nullopt;
        return Statistics{{"Device Utilization %", *busy}};
    }

    // Nothing is held between readings.
    void release(Handle) override {}

private:
    std::optional<std::int64_t> busyPercent(unsigned card) const {
        const std::string path = root_ + kDrmClass + "/card" + std::to_string(card) + "/device/gpu_busy_percent";
        int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
        if (fd < 0) return std::nullopt;
        char buffer[32];
        ssize_t length;
        do {
            length = ::read(fd, buffer, sizeof buffer);
        } while (length < 0 && errno == EINTR);
        ::close(fd);
        if (length <= 0) return std::nullopt;
        std::string_view text = trimmedView(std::string_view(buffer, static_cast<std::size_t>(length)));
        return wholeNumber<std::int64_t>(text);
    }

    std::string root_;
};

}  // namespace

std::shared_ptr<AcceleratorRegistry> drmAcceleratorRegistry(std::string root) {
    return std::make_shared<DrmAcceleratorRegistry>(std::move(root));
}

std::shared_ptr<AcceleratorRegistry> systemAcceleratorRegistry() {
    static const auto registry = drmAcceleratorRegistry("");
    return registry;
}

}  // namespace vantry
