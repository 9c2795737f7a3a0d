#pragma once

#include "files/DeletionGuard.h"

#include <string>
#include <variant>
#include <vector>

namespace vantry {

// What a labelled reclaim of paths answers, with the sentence the caller shows.
struct ReclaimOutcome {
    struct Failed {
        std::string sentence;
        friend bool operator==(const Failed&, const Failed&) = default;
    };
    struct Freed {
        friend bool operator==(const Freed&, const Freed&) = default;
    };
    struct NothingToDo {
        friend bool operator==(const NothingToDo&, const NothingToDo&) = default;
    };
    using Status = std::variant<Failed, Freed, NothingToDo>;

    std::string label;                                // the caller's name, as given
    double sizeGB = 0;                                // freed bytes / 10^9; 0 unless freed
    bool recoverable = false;                         // went to the Trash, and freed or nothing to do
    Status status = NothingToDo{};
    std::vector<std::string> failedPaths;             // existing paths that did not go
    std::vector<DeletionGuard::Refusal> refused;      // what the deletion guard refused
    std::vector<std::string> couldNotLook;            // always empty from a reclaim

    bool didFree() const { return std::holds_alternative<Freed>(status); }

    friend bool operator==(const ReclaimOutcome&, const ReclaimOutcome&) = default;
};

}  // namespace vantry
