#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vantry {

// One stretch of a sentence after its inline markup is read.
struct MarkupSpan {
    std::string text;
    bool emphasized = false;  // inside "*…*" or "_…_"
    bool strong = false;      // inside "**…**" or "__…__"
    friend bool operator==(const MarkupSpan&, const MarkupSpan&) = default;
};

// Reads a sentence the way CommonMark reads inline text: "*"/"_" emphasis
// and "**"/"__" strong emphasis by its delimiter-run rules (flanking, the
// rule of three, intraword "_"), backslash escapes and code spans, with
// every space and line break kept as written. Links, autolinks and entities
// are not markup here: the app's sentences do not use them, so they stay as
// written. Adjacent stretches with the same flags are merged. Nothing when
// the text is not valid UTF-8.
std::optional<std::vector<MarkupSpan>> parseEmphasisMarkup(std::string_view text);

}  // namespace vantry
