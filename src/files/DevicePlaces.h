#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace vantry {

// The few devices a pass over many files meets, each listed once, so a
// record per file holds its device's place (four bytes) instead of the
// number. Places may be taken from several threads at once; `device` is
// read once every place is taken.
class DevicePlaces {
public:
    std::uint32_t placeOf(std::uint64_t device) {
        std::lock_guard lock(mutex_);
        for (std::size_t at = 0; at < devices_.size(); ++at) {
            if (devices_[at] == device) return static_cast<std::uint32_t>(at);
        }
        devices_.push_back(device);
        return static_cast<std::uint32_t>(devices_.size() - 1);
    }

    std::uint64_t device(std::uint32_t place) const { return devices_[place]; }

private:
    std::mutex mutex_;
    std::vector<std::uint64_t> devices_;
};

}  // namespace vantry
