#pragma once

namespace vantry {

// Which stage the Clean page is in.
enum class CleanStage { invitation, looking, review, receipt, cleaning };

// A running clean wins over a receipt, which wins over a running scan, which
// wins over a snapshot to review.
constexpr CleanStage cleanStage(bool isCleaning, bool hasReceipt, bool isScanning, bool hasSnapshot) {
    if (isCleaning) return CleanStage::cleaning;
    if (hasReceipt) return CleanStage::receipt;
    if (isScanning) return CleanStage::looking;
    if (hasSnapshot) return CleanStage::review;
    return CleanStage::invitation;
}

}  // namespace vantry
