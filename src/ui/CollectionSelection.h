#pragma once

#include "ui/CollectionLayout.h"

#include <set>
#include <vector>

namespace vantry {

// The selection rules of the collection browser, over any identifier type.
namespace CollectionSelection {

// The set with the identifier taken out when it was in, put in otherwise.
template <class ID>
std::set<ID> toggled(std::set<ID> selection, const ID& id) {
    if (!selection.erase(id)) selection.insert(id);
    return selection;
}

// The selected identifiers that are listed now, in display order: what the
// Delete command acts on. Identifiers the current scope hides stay selected
// but are never acted on.
template <class ID>
std::vector<ID> listedSelection(const std::set<ID>& selection, const std::vector<ID>& listed) {
    std::vector<ID> kept;
    if (selection.empty()) return kept;
    for (const ID& id : listed) {
        if (selection.contains(id)) kept.push_back(id);
    }
    return kept;
}

// What the browser's layout motion follows: the layout and the identifiers
// of all items, section after section. Sections themselves (their ids,
// titles, empty ones) are not part of it, nor is anything inside an item.
template <class ID>
struct LayoutKey {
    CollectionLayout layout = CollectionLayout::list;
    std::vector<ID> ids;
    friend bool operator==(const LayoutKey&, const LayoutKey&) = default;
};

}  // namespace CollectionSelection

}  // namespace vantry
