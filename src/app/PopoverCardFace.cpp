#include "app/PopoverCardFace.h"

#include <algorithm>
#include <numeric>

namespace vantry::PopoverCardFace {

Metrics metrics(PopoverSize size) {
    switch (size) {
        case PopoverSize::small: return {15, -0.3, 9, 12, -0.168, 2};
        case PopoverSize::wide:
        case PopoverSize::band: return {17, -0.34, 10, 13, -0.182, 1};
        case PopoverSize::block:
        case PopoverSize::slab: return {21, -0.42, 12, 15, -0.21, 2};
    }
    return {};
}

ValueArea valueArea(const WidgetContent& content) {
    ValueArea area;
    if (auto figure = content.figure()) {
        area.kind = ValueArea::Kind::figure;
        area.figure = std::move(figure);
        return area;
    }
    // Every other archetype speaks in a sentence: its summary line.
    if (auto sentence = content.summary()) {
        area.kind = ValueArea::Kind::sentence;
        area.sentence = std::move(*sentence);
        return area;
    }
    if (const auto* proposal = content.as<ProposalContent>(); proposal && !proposal->evidence.empty()) {
        area.kind = ValueArea::Kind::artwork;
        const auto count = std::min<std::size_t>(proposal->evidence.size(), 3);
        area.artworks.assign(proposal->evidence.begin(), proposal->evidence.begin() + static_cast<long>(count));
    }
    return area;
}

std::vector<WidgetEvidenceRow> evidenceRows(const WidgetContent& content, PopoverSize size) {
    if (size != PopoverSize::block) return {};
    const std::vector<WidgetEvidenceRow>* rows = nullptr;
    if (const auto* list = content.as<ListContent>()) rows = &list->rows;
    if (const auto* ranking = content.as<RankingContent>()) rows = &ranking->rows;
    if (!rows) return {};
    const auto count = std::min<std::size_t>(rows->size(), 2);
    return {rows->begin(), rows->begin() + static_cast<long>(count)};
}

std::string spokenValue(const WidgetContent& content) {
    std::vector<std::string> parts;
    if (auto figure = content.figure()) parts.push_back(figure->value);
    if (auto summary = content.summary()) parts.push_back(*summary);
    std::string spoken;
    for (const auto& part : parts) spoken += (spoken.empty() ? "" : ", ") + part;
    return spoken;
}

std::vector<double> shareSegments(const std::vector<double>& shares) {
    if (shares.empty()) return {};
    const double sum = std::accumulate(shares.begin(), shares.end(), 0.0);
    if (!(sum > 0)) return {};
    const double whole = std::max(sum, 1.0);
    std::vector<double> segments;
    for (std::size_t i = 0; i < shares.size() && i < 4; ++i) segments.push_back(shares[i] / whole);
    return segments;
}

}  // namespace vantry::PopoverCardFace
