#pragma once

#include "clean/CleanFinding.h"
#include "files/BytesOnce.h"
#include "removal/CleanTarget.h"

#include <cstddef>
#include <set>
#include <vector>

namespace vantry {

// Resolves the overlaps between findings of independent detectors before
// they are shown or removed: one path keeps only the strongest target's
// finding, and a finding inside another finding's folder goes, except that
// an item headed for the Trash is never deleted outright along with an
// enclosing folder. Survivors keep their input order; everything is a pure
// function of the input.
class CleanFindingDedup {
public:
    // The position of a target in claimOrder (0 is strongest).
    static int precedence(CleanTarget target);

    // The nesting pass over the result of the same-path pass.
    static std::vector<CleanFinding> resolve(const std::vector<CleanFinding>& findings);

    // The input positions `resolve` keeps, in input order. The findings are
    // read where they lie, so findings held apart resolve as one list and
    // nothing is copied.
    static std::vector<std::size_t> survivors(const std::vector<const CleanFinding*>& findings);

    // One finding per exact path string: a stronger target displaces the
    // owner, an equal or weaker one is dropped, so among equals the first stays.
    static std::vector<CleanFinding> resolvingSamePath(const std::vector<CleanFinding>& findings);

    // Paths compared by whole components. Report-only findings are left as they are.
    // First the permanent findings that hold a Trash-lane finding below them
    // are displaced; then a finding goes when any other finding that is not
    // displaced encloses it. The answer does not depend on the input order.
    static std::vector<CleanFinding> resolvingNesting(const std::vector<CleanFinding>& findings);

    // du's rule over the look: data that several findings name (hard links)
    // counts at the first of them, in order; a later name holds 0 bytes.
    // Folders hold what they measured.
    static void countingSharedDataOnce(std::vector<CleanFinding>& findings);
    // What a finding adds to a total over `once`, by the same rule.
    static std::int64_t bytesOnce(const CleanFinding& finding, BytesOnce& once);

    // The findings whose input positions are not in `dropped`, in input order.
    static std::vector<CleanFinding> removing(const std::set<std::size_t>& dropped,
                                              const std::vector<CleanFinding>& findings);
};

}  // namespace vantry
