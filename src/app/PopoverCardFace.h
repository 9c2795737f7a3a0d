#pragma once

#include "overview/WidgetContent.h"
#include "app/PopoverBoardPacking.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// What a popover widget card draws of a reading, decided without drawing:
// the sizes of its texts on a cell, its value area, what it speaks and the
// segments of its share strip.
namespace PopoverCardFace {

struct Metrics {
    double figure = 15;
    double figureTracking = -0.3;
    double unit = 9;
    double sentence = 12;
    double sentenceTracking = -0.168;
    int sentenceLines = 2;
};
Metrics metrics(PopoverSize size);

// A figure (value with an optional unit), one sentence, a row of up to three
// overlapping artworks, or nothing.
struct ValueArea {
    enum class Kind { figure, sentence, artwork, nothing };
    Kind kind = Kind::nothing;
    std::optional<WidgetContent::Figure> figure;
    std::string sentence;
    std::vector<WidgetArtworkRef> artworks;
};
ValueArea valueArea(const WidgetContent& content);

// The evidence rows a block cell lists under a list or ranking (two at most).
std::vector<WidgetEvidenceRow> evidenceRows(const WidgetContent& content, PopoverSize size);

// The figure's value (never its unit) and the summary line, those present,
// joined with ", "; empty when the content has neither.
std::string spokenValue(const WidgetContent& content);

// The first four shares, each divided by the larger of the sum of all of
// them and 1; none when the list is empty or its sum is not above 0.
std::vector<double> shareSegments(const std::vector<double>& shares);

}  // namespace PopoverCardFace

}  // namespace vantry
