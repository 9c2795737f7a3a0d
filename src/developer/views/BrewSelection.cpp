#include "developer/views/BrewSelection.h"

#include "developer/services/ToolsState.h"

namespace vantry {

BrewSelection::BrewSelection(const ToolsState& tools, std::function<void()> changed)
    : tools_(tools), changed_(std::move(changed)) {}

void BrewSelection::setIds(std::set<std::string> ids) {
    if (ids == ids_) return;
    ids_ = std::move(ids);
    changed_();
}

void BrewSelection::toggle(const std::string& id) {
    auto ids = ids_;
    if (!ids.erase(id)) ids.insert(id);
    setIds(std::move(ids));
}

std::vector<BrewItem> BrewSelection::items() const {
    std::vector<BrewItem> items;
    for (const auto& item : tools_.brewItems()) {
        if (ids_.contains(item.id)) items.push_back(item);
    }
    return items;
}

void BrewSelection::setFilter(const QString& filter) {
    if (filter == filter_) return;
    filter_ = filter;
    changed_();
}

}  // namespace vantry
