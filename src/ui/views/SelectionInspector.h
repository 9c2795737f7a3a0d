#pragma once

#include "ui/Binding.h"
#include "ui/views/InspectorColumn.h"

#include <concepts>
#include <functional>
#include <optional>
#include <set>
#include <utility>

namespace vantry {

// How an inspector holds what it shows: `captured` keeps the item as it was
// when opened until closed or replaced; `live` keeps its identifier and
// looks the item up again on every refresh, hiding while it cannot be found.
enum class InspectorPersistence { captured, live };

// An inspector column driven by a list's selection: when the selection
// comes to hold exactly one identifier that `resolve` finds, the panel opens
// on that item (or switches to it); any other change (empty, several, not
// found) keeps what is shown. The panel holds the view `detail` makes from
// the item and a close action; a different item, or new data for it, makes
// a new view. Closing
// hides the panel and, with `removeFromSelectionOnClose`, first takes the
// item out of the selection (which may open the panel on the one left).
//
// Qt has no implicit view updates: the page calls `selectionChanged` after
// each change of its selection (not for the selection it starts with, so a
// page opened with one item picked shows no panel) and `refresh` after its
// data changes. The widget wraps the page's list (its content).
template <class ID, class Item>
class SelectionInspector : public InspectorColumn {
public:
    using Resolve = std::function<std::optional<Item>(const ID&)>;
    using Close = std::function<void()>;
    using Detail = std::function<QWidget*(const Item&, Close)>;

    SelectionInspector(QWidget* list, Binding<std::set<ID>> selection, Resolve resolve, ColumnWidth column,
                       InspectorPersistence persistence, bool removeFromSelectionOnClose, Detail detail,
                       QWidget* parent = nullptr)
        : InspectorColumn(list, std::move(column), parent),
          selection_(std::move(selection)),
          resolve_(std::move(resolve)),
          persistence_(persistence),
          removeFromSelectionOnClose_(removeFromSelectionOnClose),
          detail_(std::move(detail)) {}

    // Opens on a single pick that can be found; keeps what it shows otherwise.
    void selectionChanged() {
        const std::set<ID> picked = selection_.value();
        if (picked.size() == 1) {
            const ID& id = *picked.begin();
            if (std::optional<Item> item = resolve_(id)) {
                if (persistence_ == InspectorPersistence::live) {
                    liveID_ = id;
                } else {
                    captured_ = std::pair<ID, Item>(id, std::move(*item));
                }
            }
        }
        refresh();
    }

    // Shows the current item (looked up again under `live`) or hides.
    void refresh() {
        std::optional<std::pair<ID, Item>> current = currentItem();
        if (!current) {
            shownID_.reset();
            shownItem_.reset();
            setShown(false);
            return;
        }
        if (shownID_ != current->first || !sameValue(current->second)) {
            shownID_ = current->first;
            shownItem_ = current->second;
            setPanel(detail_(current->second, [this] { close(); }));
        }
        setShown(true);
    }

    // The close action handed to the detail view.
    void close() {
        std::optional<std::pair<ID, Item>> current = currentItem();
        const bool dropFromSelection = removeFromSelectionOnClose_ && current;
        captured_.reset();
        liveID_.reset();
        refresh();
        if (dropFromSelection) {
            std::set<ID> picked = selection_.value();
            picked.erase(current->first);
            selection_.write(std::move(picked));
            selectionChanged();
        }
    }

    // The item shown now, with its identifier.
    std::optional<std::pair<ID, Item>> currentItem() const {
        if (persistence_ == InspectorPersistence::captured) return captured_;
        if (!liveID_) return std::nullopt;
        std::optional<Item> item = resolve_(*liveID_);
        if (!item) return std::nullopt;
        return std::pair<ID, Item>(*liveID_, std::move(*item));
    }

    InspectorPersistence persistence() const { return persistence_; }

private:
    // Whether the panel was made from this value (items that cannot be
    // compared are made anew on every refresh).
    bool sameValue(const Item& item) const {
        if constexpr (std::equality_comparable<Item>) {
            return shownItem_ && *shownItem_ == item;
        } else {
            return false;
        }
    }

    Binding<std::set<ID>> selection_;
    Resolve resolve_;
    InspectorPersistence persistence_;
    bool removeFromSelectionOnClose_;
    Detail detail_;
    std::optional<std::pair<ID, Item>> captured_;
    std::optional<ID> liveID_;
    std::optional<ID> shownID_;
    std::optional<Item> shownItem_;
};

}  // namespace vantry
