#include "disk/ScanAttribute.h"

#include <algorithm>

namespace vantry {

namespace {

using enum ScanComparator;

constexpr std::array kSizeComparators{over, under};
constexpr std::array kLastOpenedComparators{before, after, never, ever};
constexpr std::array kTimesOpenedComparators{under, over};
constexpr std::array kMatchComparators{matches, doesNotMatch};
constexpr std::array kTextComparators{contains, doesNotContain};
constexpr std::array kYesNoComparators{holds, doesNotHold};

}  // namespace

std::string label(ScanAttribute attribute) {
    switch (attribute) {
        case ScanAttribute::size: return "Size";
        case ScanAttribute::lastOpened: return "Last opened";
        case ScanAttribute::timesOpened: return "Times opened";
        case ScanAttribute::kind: return "Kind";
        case ScanAttribute::name: return "Name";
        case ScanAttribute::whereItLives: return "Where it lives";
        case ScanAttribute::alreadyUsedToInstall: return "Already used to install something";
        case ScanAttribute::copyInICloud: return "Also in the cloud";
    }
    return {};
}

std::span<const ScanComparator> comparators(ScanAttribute attribute) {
    switch (attribute) {
        case ScanAttribute::size: return kSizeComparators;
        case ScanAttribute::lastOpened: return kLastOpenedComparators;
        case ScanAttribute::timesOpened: return kTimesOpenedComparators;
        case ScanAttribute::kind:
        case ScanAttribute::whereItLives: return kMatchComparators;
        case ScanAttribute::name: return kTextComparators;
        case ScanAttribute::alreadyUsedToInstall:
        case ScanAttribute::copyInICloud: return kYesNoComparators;
    }
    return kYesNoComparators;
}

ScanComparator repaired(ScanComparator comparator, ScanAttribute attribute) {
    auto allowed = comparators(attribute);
    return std::ranges::find(allowed, comparator) != allowed.end() ? comparator : allowed.front();
}

std::vector<ScanAttribute> availableAttributes(bool lastOpenedKnown, bool kindsKnown) {
    std::vector<ScanAttribute> offered;
    for (ScanAttribute attribute : allCases<ScanAttribute>()) {
        if ((attribute == ScanAttribute::lastOpened || attribute == ScanAttribute::timesOpened) && !lastOpenedKnown) {
            continue;
        }
        if (attribute == ScanAttribute::kind && !kindsKnown) continue;
        // No cloud drive keeps a second copy here: the question has no answer.
        if (attribute == ScanAttribute::copyInICloud) continue;
        offered.push_back(attribute);
    }
    return offered;
}

}  // namespace vantry
