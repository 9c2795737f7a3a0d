#pragma once

#include "clean/CleanFinding.h"
#include "clean/CleanReceipt.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vantry {

// What the receipt of a finished clean says, worked out from the receipt
// alone: its headline, the sentences under it, and the lines of what is
// still on the computer. Sizes are file-style byte counts; counts are plain
// digits.
namespace CleanReceiptWording {

// Bytes freed for good (what went to the Trash is not free yet).
std::int64_t freedTotal(const CleanReceipt& receipt);
// Some of it was counted from the look's sizes rather than measured.
bool isApproximate(const CleanReceipt& receipt);
// Nothing left the computer and nothing went to the Trash.
bool removedNothing(const CleanReceipt& receipt);

// "<S> freed", "About <S> freed", "Stopped. …"; a clean that removed nothing
// says so rather than "Done".
std::string headline(const CleanReceipt& receipt);

struct Qualifier {
    std::string id;
    std::string text;
    friend bool operator==(const Qualifier&, const Qualifier&) = default;
};
// In order: trashed, untouched, the two commonest failure reasons, the
// others together, and slow.
std::vector<Qualifier> qualifiers(const CleanReceipt& receipt);
// The free space grew by less than what was freed, by more than a tenth of
// it and by more than 64,000,000 bytes (both readings needed).
bool spaceMayShowLate(const CleanReceipt& receipt);

struct LeftoverLine {
    std::string id;
    std::string name;
    std::string size;
    friend bool operator==(const LeftoverLine&, const LeftoverLine&) = default;
};
// The two largest findings still there, then "<n> other things" for the rest.
std::vector<LeftoverLine> leftoverLines(const std::vector<CleanFinding>& remaining);
// Their bytes together, each negative count taken as 0.
std::int64_t remainingBytes(const std::vector<CleanFinding>& remaining);

}  // namespace CleanReceiptWording

// Whether a target's space fills up again, and how soon: one sentence per
// target.
std::string comebackSentence(CleanTarget target);

}  // namespace vantry
