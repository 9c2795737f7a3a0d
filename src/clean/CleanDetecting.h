#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanScanContext.h"
#include "removal/CleanTarget.h"

#include <expected>
#include <memory>
#include <stop_token>
#include <string>
#include <vector>

namespace vantry {

// Why a detector ended without findings. A stop is not a failure of the
// detector: the scanner treats it as the end of the whole look.
struct CleanDetectorError {
    enum class Kind { cancelled, listingFailed, failed };

    Kind kind = Kind::failed;
    std::string detail;  // what could not be read, for the log

    static CleanDetectorError cancelled() { return {Kind::cancelled, {}}; }
    static CleanDetectorError listingFailed(std::string folder) { return {Kind::listingFailed, std::move(folder)}; }

    bool isCancellation() const { return kind == Kind::cancelled; }
    // A sentence for the user.
    std::string userMessage() const;

    friend bool operator==(const CleanDetectorError&, const CleanDetectorError&) = default;
};

using CleanDetection = std::expected<std::vector<CleanFinding>, CleanDetectorError>;

// One detector per cleanup target: it looks in its places and answers what
// could go, never removing anything. Detectors hold only their construction
// values, so the scanner runs several at once; each must end soon after the
// stop token asks, with a cancellation.
class CleanDetecting {
public:
    virtual ~CleanDetecting() = default;

    virtual CleanTarget target() const = 0;
    virtual CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const = 0;
    // Whether every place of the target is seen under this context.
    virtual bool coversFully(const CleanScanContext&) const { return true; }
};

// The common shape of the detectors: the target they were built with.
class CleanTargetDetector : public CleanDetecting {
public:
    explicit CleanTargetDetector(CleanTarget target) : target_(target) {}
    CleanTarget target() const override { return target_; }

protected:
    static std::unexpected<CleanDetectorError> cancelled() { return std::unexpected(CleanDetectorError::cancelled()); }

    CleanTarget target_;
};

using CleanDetectorFleet = std::vector<std::shared_ptr<const CleanDetecting>>;

}  // namespace vantry
