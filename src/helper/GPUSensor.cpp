#include "helper/GPUSensor.h"

#include "base/Text.h"
#include "platform/CommandRunner.h"

#include <algorithm>
#include <cctype>

namespace vantry {

GPUSensor::GPUSensor(std::shared_ptr<AcceleratorRegistry> registry) : registry_(std::move(registry)) {}

GPUSensor::~GPUSensor() {
    if (cached_ != 0) registry_->release(cached_);
}

std::optional<double> GPUSensor::readUtilization(AcceleratorRegistry::Handle service) {
    auto statistics = registry_->performanceStatistics(service);
    if (!statistics) return std::nullopt;
    for (const char* key : {"Device Utilization %", "GPU Activity(%)", "Renderer Utilization %"}) {
        auto found = statistics->find(key);
        if (found == statistics->end()) continue;
        const auto* value = std::get_if<std::int64_t>(&found->second);
        if (!value) continue;
        return static_cast<double>(std::clamp<std::int64_t>(*value, 0, 100));
    }
    return std::nullopt;
}

std::optional<double> GPUSensor::utilization() {
    if (cached_ != 0) {
        if (auto value = readUtilization(cached_)) return value;
        registry_->release(cached_);
        cached_ = 0;
    }
    auto services = registry_->matching();
    if (!services) return std::nullopt;
    std::optional<double> best;
    AcceleratorRegistry::Handle kept = 0;
    int answered = 0;
    for (auto service : *services) {
        auto value = readUtilization(service);
        if (value) {
            ++answered;
            if (!best || *value > *best) {
                if (kept != 0) registry_->release(kept);
                best = value;
                kept = service;
                continue;
            }
        }
        registry_->release(service);
    }
    if (answered == 1) {
        cached_ = kept;
    } else if (kept != 0) {
        registry_->release(kept);
    }
    return best;
}

std::optional<long long> GPUSensor::coreCount(CommandRunner& commands) {
    auto result = commands.run("/bin/sh", {"-c", "system_profiler SPDisplaysDataType 2>/dev/null"}, 10.0);
    std::string_view output = result.out;
    while (!output.empty()) {
        auto end = output.find('\n');
        auto line = output.substr(0, end);
        if (line.find("Total Number of Cores") != std::string_view::npos) {
            std::string number;
            for (char c : line) {
                if (std::isdigit(static_cast<unsigned char>(c))) number += c;
            }
            if (const auto value = wholeNumber<long long>(number)) return *value;
        }
        if (end == std::string_view::npos) break;
        output.remove_prefix(end + 1);
    }
    return std::nullopt;
}

}  // namespace vantry
