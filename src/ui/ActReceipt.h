#pragma once

#include "platform/MemoryCondition.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// A short receipt after a measurable act: a headline and the lines whose
// before/after change is worth telling. An act without such a change gets no
// receipt at all.
struct ActReceipt {
    struct Line {
        std::string id;     // "free-memory", "swap", "short-of-memory", "page-ins", "power", "runway"
        std::string label;
        std::string value;
        friend bool operator==(const Line&, const Line&) = default;
    };

    std::string act;  // already localised by the caller
    std::vector<Line> lines;

    friend bool operator==(const ActReceipt&, const ActReceipt&) = default;

    // The present lines in the given order; nothing when none is present.
    static std::optional<ActReceipt> build(std::string act, const std::vector<std::optional<Line>>& lines);

    // Each builder gives a line only when its readings are present and finite
    // and the change, between the values as the line writes them, reaches its
    // threshold.
    static std::optional<Line> freeMemoryLine(std::optional<double> beforeGB, std::optional<double> afterGB);
    static std::optional<Line> swapLine(std::optional<double> beforeGB, std::optional<double> afterGB);
    static std::optional<Line> shortOfMemoryLine(MemoryPressureLevel before, MemoryPressureLevel after);
    static std::optional<Line> pageInsLine(const std::string& subject, std::optional<double> beforePerSecond,
                                           std::optional<double> afterPerSecond);
    static std::optional<Line> powerLine(std::optional<double> beforeW, std::optional<double> afterW);
    static std::optional<Line> runwayLine(std::optional<long long> minutesGained);

    // The receipt flattened to one toast line: "label value" per line, joined by " · ".
    std::string toastText() const;
};

}  // namespace vantry
