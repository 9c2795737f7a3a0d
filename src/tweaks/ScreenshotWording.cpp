#include "tweaks/ScreenshotWording.h"

#include "tweaks/ScreenshotFinding.h"

namespace vantry::ScreenshotWording {

std::string healthySentence(double milliseconds) {
    return "Writing a 2 MB file here took " + formatMilliseconds(milliseconds) + ". Nothing to fix.";
}

std::string beforeText(const std::optional<double>& milliseconds) {
    return "before: " + (milliseconds ? formatMilliseconds(*milliseconds) : std::string("not measured"));
}

std::string afterText(const std::optional<double>& milliseconds) {
    return "after: " + (milliseconds ? formatMilliseconds(*milliseconds) : std::string("not measured"));
}

std::vector<std::string> catalogue() {
    std::vector<std::string> all{attentionTitle, healthyTitle,         noProblemsTitle, unmeasuredAfterFailure,
                                 notMeasuredYet, fixThis,              checkWriteSpeed, notImproved,
                                 healthySentence(42.3), beforeText(900), afterText(std::nullopt),
                                 "No restart needed.", "Already off \u2014 left alone"};
    all.insert(all.end(), suspects.begin(), suspects.end());
    return all;
}

}  // namespace vantry::ScreenshotWording
