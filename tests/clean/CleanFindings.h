#pragma once

#include "clean/CleanFinding.h"

#include <cstdint>
#include <string>

namespace vantry::test {

// A finding as a detector would report it; the name defaults to the path's
// last component.
inline CleanFinding finding(CleanTarget target, std::string path, std::int64_t bytes = 1'000,
                            CleanEvidence evidence = CleanEvidence::of(CleanEvidence::Case::regenerableBySystem)) {
    CleanFinding made;
    made.target = target;
    made.displayName = path.substr(path.rfind('/') + 1);
    made.path = std::move(path);
    made.bytes = bytes;
    made.evidence = std::move(evidence);
    return made;
}

// A finding named "item", as a fake detector reports it.
inline CleanFinding itemFinding(CleanTarget target, std::string path, std::int64_t bytes = 100) {
    return {target, std::move(path), "item", bytes, CleanEvidence::of(CleanEvidence::Case::regenerableBySystem),
            std::nullopt};
}

}  // namespace vantry::test
