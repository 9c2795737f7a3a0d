#pragma once

#include "clean/CleanDetecting.h"

namespace vantry {

// Offers Mail's copies of opened attachments, file by file, untouched for 30
// days, from a downloads folder holding at least 5 MiB, while Mail is known
// not to run.
class MailAttachmentCopiesDetector final : public CleanTargetDetector {
public:
    using CleanTargetDetector::CleanTargetDetector;
    CleanDetection detect(const CleanScanContext& context, std::stop_token stop) const override;
};

}  // namespace vantry
