#pragma once

#include "platform/Log.h"
#include "tweaks/WriteProbeFailure.h"
#include "tweaks/WriteProbeMeasurement.h"

#include <cstddef>
#include <expected>
#include <string>

namespace vantry {

// How slow a folder is to write to.
class DirectoryWriteProbing {
public:
    virtual ~DirectoryWriteProbing() = default;
    virtual std::expected<WriteProbeMeasurement, WriteProbeFailure> measure(const std::string& folder,
                                                                            int samples) const = 0;
};

// Times create + write + sync + close of a random payload, one sample after
// another, in probe files ".vantry-write-probe-<16 random hex digits>" made
// with O_CREAT|O_EXCL|O_NOFOLLOW inside the folder, so a planted link never
// receives the payload. Only
// files it created itself are removed, and none is left behind.
class DirectoryWriteProbe : public DirectoryWriteProbing {
public:
    DirectoryWriteProbe(Log log, std::size_t payloadBytes) : log_(std::move(log)), payloadBytes_(payloadBytes) {}

    std::expected<WriteProbeMeasurement, WriteProbeFailure> measure(const std::string& folder,
                                                                    int samples) const override;

    const Log& log() const { return log_; }
    std::size_t payloadBytes() const { return payloadBytes_; }

    static constexpr const char* kProbePrefix = ".vantry-write-probe-";

private:
    Log log_;
    std::size_t payloadBytes_;
};

}  // namespace vantry
