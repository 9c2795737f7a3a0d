#include "clean/CleanLaneScope.h"

namespace vantry {

std::string title(CleanLaneScope scope) {
    switch (scope) {
        case CleanLaneScope::all: return "Everything";
        case CleanLaneScope::permanent: return "Gone for good";
        case CleanLaneScope::trash: return "Undo anytime";
    }
    return {};
}

std::string symbolName(CleanLaneScope scope) {
    switch (scope) {
        case CleanLaneScope::all: return "line.3.horizontal.decrease.circle";
        case CleanLaneScope::permanent: return "xmark.bin";
        case CleanLaneScope::trash: return "arrow.uturn.backward";
    }
    return {};
}

std::string caption(CleanLaneScope scope) {
    switch (scope) {
        case CleanLaneScope::all: return "Everything the look found, in reading order";
        case CleanLaneScope::permanent: return "Only what's gone for good once you clean";
        case CleanLaneScope::trash: return "Only what moves to the Trash, undo anytime";
    }
    return {};
}

bool laneAdmits(CleanLaneScope scope, const CleanFinding& finding) {
    switch (scope) {
        case CleanLaneScope::all: return true;
        case CleanLaneScope::permanent: return laneOf(finding) == CleanDisposal::permanent;
        case CleanLaneScope::trash: return laneOf(finding) == CleanDisposal::trash;
    }
    return false;
}

std::vector<CleanFinding> laneItems(CleanLaneScope scope, const std::vector<CleanFinding>& findings) {
    std::vector<CleanFinding> kept;
    for (const auto& finding : findings) {
        if (laneAdmits(scope, finding)) kept.push_back(finding);
    }
    return kept;
}

}  // namespace vantry
