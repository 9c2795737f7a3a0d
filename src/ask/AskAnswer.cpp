#include "ask/AskAnswer.h"

#include "ask/AskText.h"

namespace vantry {

std::string AskAnswer::provenance() const {
    if (sources.empty()) return {};
    return "Read from " + spokenList(sources) + " \u00B7 " + clockTime(takenAt);
}

}  // namespace vantry
