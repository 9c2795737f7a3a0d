#include "disk/DiskShownRows.h"

#include <algorithm>

namespace vantry {

DiskShownRows::DiskShownRows(std::vector<DiskFileSection> sections, std::vector<std::string> paths)
    : sections_(std::move(sections)), paths_(std::move(paths)) {
    starts_.reserve(sections_.size());
    std::size_t position = 0;
    for (const DiskFileSection& section : sections_) {
        starts_.push_back(position);
        position += section.rows.size();
        anyReason_ = anyReason_ || section.sharedReason.has_value();
        for (const DiskFileRow& row : section.rows) {
            anySubtitle_ = anySubtitle_ || row.subtitle().has_value();
            anyReason_ = anyReason_ || row.reason().has_value();
        }
    }
    positions_.reserve(paths_.size());
    for (std::size_t index = 0; index < paths_.size(); ++index)
        if (!positions_.try_emplace(paths_[index], index).second) repeats_.emplace(paths_[index], index);
}

std::shared_ptr<const DiskShownRows> DiskShownRows::make(std::vector<DiskFileSection> sections,
                                                          std::vector<std::string> paths) {
    return std::shared_ptr<const DiskShownRows>(new DiskShownRows(std::move(sections), std::move(paths)));
}

const std::shared_ptr<const DiskShownRows>& DiskShownRows::none() {
    static const std::shared_ptr<const DiskShownRows> empty = make({}, {});
    return empty;
}

std::optional<std::size_t> DiskShownRows::positionOf(std::string_view path) const {
    const auto found = positions_.find(path);
    if (found == positions_.end()) return std::nullopt;
    return found->second;
}

std::vector<std::size_t> DiskShownRows::positionsOf(std::string_view path) const {
    std::vector<std::size_t> found;
    if (const auto first = positionOf(path)) found.push_back(*first);
    else return found;
    const auto [begin, end] = repeats_.equal_range(path);
    for (auto repeat = begin; repeat != end; ++repeat) found.push_back(repeat->second);
    std::sort(found.begin(), found.end());
    return found;
}

DiskShownRows::Place DiskShownRows::placeAt(std::size_t position) const {
    // The last section starting at or before the position: an empty one
    // shares its start with the next, which wins.
    auto after = std::upper_bound(starts_.begin(), starts_.end(), position);
    const auto section = static_cast<int>(after - starts_.begin()) - 1;
    return {section, static_cast<int>(position - starts_[static_cast<std::size_t>(section)])};
}

const DiskFileRow& DiskShownRows::rowAt(std::size_t position) const {
    const Place place = placeAt(position);
    return sections_[static_cast<std::size_t>(place.section)].rows[static_cast<std::size_t>(place.row)];
}

const DiskFileRow* DiskShownRows::rowFor(std::string_view path) const {
    const auto position = positionOf(path);
    return position ? &rowAt(*position) : nullptr;
}

}  // namespace vantry
