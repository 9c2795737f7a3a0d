/*
 * Reads GPU utilisation from the registry's accelerators, reusing the handle of a single answering
 * one and scanning again when it stops. Handles from a scan are released unless kept in cached_,
 * which the destructor gives back.
 */
#include "helper/GPUSensor.h"

#include <algorithm>

namespace vantry {

GPUSensor::GPUSensor(std::shared_ptr<AcceleratorRegistry> registry) : registry_(std::move(registry)) {}

GPUSensor::~GPUSensor() {
    if (cached_ != 0) registry_->release(cached_);
}

std::optional<double> GPUSensor::readUtilization(AcceleratorRegistry::Handle service) {
    auto statistics = registry_->performanceStatistics(service);
    if (!statistics) return std::nullopt;
    // Tried in this order; a key that is absent or not a 64-bit integer passes to the next. A
    // value of 130 becomes 100.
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
                // A new best replaces the handle held so far, which must be released here.
                if (kept != 0) registry_->release(kept);
                best = value;
                kept = service;
                continue;
            }
        }
        registry_->release(service);
    }
    // With several answering, none is cached, so each call compares them all: 30 and 70 give 70.
    if (answered == 1) {
        cached_ = kept;
    } else if (kept != 0) {
        registry_->release(kept);
    }
    return best;
}

}  // namespace vantry
