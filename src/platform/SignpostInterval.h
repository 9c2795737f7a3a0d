#pragma once

#include "platform/Log.h"
#include "platform/UptimeClock.h"

#include <cstdint>
#include <string>

namespace vantry {

// A named interval of a long job ("disk.scan", "disk.enumerate"), logged
// with its length at debug level when it ends, so the phases of a job can
// be read apart in the log.
class SignpostInterval {
public:
    SignpostInterval(const Log& log, std::string name) : log_(log), name_(std::move(name)), start_(uptimeNanos()) {}
    ~SignpostInterval() {
        log_.debug("{}: {:.1f} ms", name_, static_cast<double>(uptimeNanos() - start_) / 1e6);
    }
    SignpostInterval(const SignpostInterval&) = delete;
    SignpostInterval& operator=(const SignpostInterval&) = delete;

private:
    const Log& log_;
    std::string name_;
    std::uint64_t start_;
};

}  // namespace vantry
