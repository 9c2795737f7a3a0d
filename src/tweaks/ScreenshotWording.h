#pragma once

#include <optional>
#include <string>
#include <vector>

// The fixed sentences of the screenshot verdict, in one place.
namespace vantry::ScreenshotWording {

inline const std::string attentionTitle = "Screenshots need attention";
inline const std::string healthyTitle = "Screenshots look healthy";
inline const std::string noProblemsTitle = "No problems found in your settings";
inline const std::string unmeasuredAfterFailure =
    "The write speed couldn't be measured, so this isn't a clean bill of health yet.";
inline const std::string notMeasuredYet = "Write speed hasn't been measured yet \u2014 check it to be sure.";
inline const std::string fixThis = "Fix this";
inline const std::string checkWriteSpeed = "Check write speed";
inline const std::string notImproved = "That didn't improve things materially. What's left to suspect:";
inline const std::vector<std::string> suspects{"An endpoint-security agent scanning files as they're written",
                                               "A failing or nearly-full disk",
                                               "Sustained file system pressure from another process"};

// "Writing a 2 MB file here took 42 ms. Nothing to fix."
std::string healthySentence(double milliseconds);
// "before: 900 ms", "before: not measured"; the same for "after: ".
std::string beforeText(const std::optional<double>& milliseconds);
std::string afterText(const std::optional<double>& milliseconds);

std::vector<std::string> catalogue();

}  // namespace vantry::ScreenshotWording
