#pragma once

#include "ui/Binding.h"
#include "ui/CollectionGeometry.h"
#include "ui/CollectionLayout.h"
#include "ui/ViewEnvironment.h"
#include "ui/views/CollectionItemFrame.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPointer>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <vector>

class QMenu;

namespace vantry {

class CollectionSectionHeader;
class KitAnimation;

// One section of a collection: a header only when titled (the subtitle shows
// only under a title), and its items in display order.
template <class Item>
struct CollectionSection {
    QString id;
    std::optional<QString> title;
    std::optional<QString> subtitle;
    std::vector<Item> items;
};

// What the browser asks of each item. `id` is the item's identity (unique in
// the collection; it is what the selection holds). An item whose
// `destination` gives a value opens it through `push` (the navigation stack
// around); one that gives none opens nothing. `onDelete` is the Delete
// command; it gets the selected items that are listed now, in display order
// (never those the current scope hides). `rowLabel` is the item's name read
// in selection mode. `row` and `cell` build the item's list row and grid
// cell; `rowMenu` fills its context menu. `cellHeight`, when the page can
// tell it without building the cell, is the height of the item's cell at a
// column's width in the browser's environment (a footer that wraps makes
// cells unlike).
template <class Item, class Destination>
struct CollectionItemViews {
    std::function<QString(const Item&)> id;
    std::function<std::optional<Destination>(const Item&)> destination;
    std::function<void(const Destination&)> push;
    std::function<void(const std::vector<QString>&)> onDelete;
    std::function<QString(const Item&)> rowLabel;
    std::function<QWidget*(const Item&)> row;
    std::function<QWidget*(const Item&)> cell;
    std::function<void(const Item&, QMenu&)> rowMenu;
    std::function<int(const Item&, int width, const ViewEnvironment&)> cellHeight;
};

// The items of a collection by section and place, as the browser reads them.
class CollectionSource {
public:
    struct SectionInfo {
        QString id;
        std::optional<QString> title;
        std::optional<QString> subtitle;
        int count = 0;
    };
    virtual ~CollectionSource() = default;
    virtual int sectionCount() const = 0;
    virtual SectionInfo section(int section) const = 0;
    virtual QString itemID(CollectionItemRef item) const = 0;
    virtual bool hasDestination(CollectionItemRef item) const = 0;
    virtual void open(CollectionItemRef item) const = 0;
    virtual QString rowLabel(CollectionItemRef item) const = 0;
    virtual QWidget* makeRow(CollectionItemRef item) const = 0;
    virtual QWidget* makeCell(CollectionItemRef item) const = 0;
    // None when the page cannot tell it without building the cell.
    virtual std::optional<int> cellHeight(CollectionItemRef item, int width,
                                          const ViewEnvironment& environment) const = 0;
    virtual void fillMenu(CollectionItemRef item, QMenu& menu) const = 0;
    virtual bool hasDelete() const = 0;
    virtual void runDelete(const std::vector<QString>& listedSelection) const = 0;
};

template <class Item, class Destination>
class CollectionSourceOf final : public CollectionSource {
public:
    CollectionSourceOf(std::vector<CollectionSection<Item>> sections, CollectionItemViews<Item, Destination> views)
        : sections_(std::move(sections)), views_(std::move(views)) {}

    int sectionCount() const override { return static_cast<int>(sections_.size()); }
    SectionInfo section(int index) const override {
        const auto& s = sections_[index];
        return {s.id, s.title, s.subtitle, static_cast<int>(s.items.size())};
    }
    QString itemID(CollectionItemRef item) const override { return views_.id(at(item)); }
    bool hasDestination(CollectionItemRef item) const override {
        return views_.destination && views_.destination(at(item)).has_value();
    }
    void open(CollectionItemRef item) const override {
        if (!views_.destination) return;
        if (auto destination = views_.destination(at(item)); destination && views_.push) views_.push(*destination);
    }
    QString rowLabel(CollectionItemRef item) const override {
        return views_.rowLabel ? views_.rowLabel(at(item)) : QString();
    }
    QWidget* makeRow(CollectionItemRef item) const override { return views_.row ? views_.row(at(item)) : nullptr; }
    QWidget* makeCell(CollectionItemRef item) const override {
        return views_.cell ? views_.cell(at(item)) : nullptr;
    }
    std::optional<int> cellHeight(CollectionItemRef item, int width,
                                  const ViewEnvironment& environment) const override {
        if (!views_.cellHeight) return std::nullopt;
        return views_.cellHeight(at(item), width, environment);
    }
    void fillMenu(CollectionItemRef item, QMenu& menu) const override {
        if (views_.rowMenu) views_.rowMenu(at(item), menu);
    }
    bool hasDelete() const override { return static_cast<bool>(views_.onDelete); }
    void runDelete(const std::vector<QString>& listed) const override {
        if (views_.onDelete) views_.onDelete(listed);
    }

private:
    const Item& at(CollectionItemRef item) const { return sections_[item.section].items[item.index]; }

    std::vector<CollectionSection<Item>> sections_;
    CollectionItemViews<Item, Destination> views_;
};

// The scrolling, sectioned view the apps pages browse their lists in: the
// items of each section as a list of rows or a grid of cells (132 to 168
// wide, every row as tall as the tallest cell), a header pinned at the top
// while its titled section passes. Only
// the items in view (and a little around) have widgets, so a hundred
// thousand items scroll as lightly as a dozen. The page owns everything it
// shows: it hands the sections, layout, selecting flag and a binding to the
// selection in again whenever they change (`setContent`); the browser keeps
// only its widgets.
//
// A click on an item opens its destination, or, in selection mode, adds it
// to or removes it from the selection (its row then takes no clicks of its
// own); a selected item shows a "brand-2" highlight at 0.12 in selection mode
// or not. A change of layout or of the listed identifiers moves the items to
// their new places on the 0.42 s spring (at once under Reduce Motion), items
// that come or go fading. Delete runs `onDelete` with the selected items that
// are listed now. The keyboard moves a focus mark through the items (arrows,
// Home, End), Space or Return clicks the marked item and the menu key opens
// its menu.
class CollectionBrowser : public QAbstractScrollArea {
    Q_OBJECT
public:
    explicit CollectionBrowser(QWidget* parent = nullptr);
    ~CollectionBrowser() override;

    template <class Item, class Destination>
    void setContent(std::vector<CollectionSection<Item>> sections, CollectionLayout layout, bool isSelecting,
                    Binding<std::set<QString>> selection, CollectionItemViews<Item, Destination> views) {
        apply(std::make_unique<CollectionSourceOf<Item, Destination>>(std::move(sections), std::move(views)), layout,
              isSelecting, std::move(selection));
    }

    // Reads the selection again (after the page changed it).
    void refreshSelection();

    CollectionLayout collectionLayout() const { return layout_; }
    bool isSelecting() const { return isSelecting_; }
    std::set<QString> selection() const { return selection_.value(); }
    // The identifiers of all items, section after section: what the layout motion follows.
    const std::vector<QString>& listedIDs() const { return ids_; }
    const CollectionGeometry& geometry() const { return geometry_; }

    // The item widgets that exist now, and the one of an identifier if it exists.
    QList<CollectionItemFrame*> liveItems() const;
    CollectionItemFrame* itemFrame(const QString& id) const;
    QList<CollectionSectionHeader*> liveHeaders() const;
    // Where the item is in the viewport's coordinates (the highlight's frame).
    QRect itemRectInView(const QString& id) const;

    // Clicks the item as the pointer would.
    void activate(const QString& id);
    // The Delete command.
    void deleteCommand();
    // The item's context menu, filled, for the caller to show.
    std::unique_ptr<QMenu> contextMenuFor(const QString& id) const;
    void scrollToItem(const QString& id);

    // Room below the last item, so a bar floating over the browser's foot
    // never covers it; none at first.
    void setBottomMargin(int margin);
    int bottomMargin() const { return bottomMargin_; }

    std::optional<QString> focusedItem() const { return focused_; }
    bool isAnimatingLayout() const;
    KitAnimation& layoutAnimation() { return *move_; }

    static constexpr double kOverscan = 120;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void apply(std::unique_ptr<CollectionSource> source, CollectionLayout layout, bool isSelecting,
               Binding<std::set<QString>> selection);
    void rebuildGeometry();
    void measure();
    void updateScrollRange();
    // Makes and removes item and header widgets for what is in view and puts
    // every one in place.
    void syncVisible(bool animateNew);
    void place();
    QWidget* makeContent(CollectionItemRef item) const;
    CollectionItemFrame::State stateFor(CollectionItemRef item, bool selected) const;
    QMargins contentPadding() const;
    std::optional<CollectionItemRef> refOf(const QString& id) const;
    void itemClicked(CollectionItemFrame* frame);
    void showMenu(CollectionItemFrame* frame, const QPoint& globalPos);
    void moveFocus(CollectionGeometry::Move move);
    void setFocused(std::optional<QString> id);
    void retire(CollectionItemFrame* frame, bool fade);
    int scrollTop() const;

    std::unique_ptr<CollectionSource> source_;
    CollectionLayout layout_ = CollectionLayout::list;
    bool isSelecting_ = false;
    Binding<std::set<QString>> selection_;
    std::vector<QString> ids_;
    QHash<QString, int> flatByID_;
    CollectionGeometry geometry_;
    int bottomMargin_ = 0;
    double rowHeight_ = 44;
    double cellHeight_ = 120;
    std::vector<double> headerHeights_;

    QHash<QString, CollectionItemFrame*> frames_;
    QHash<int, CollectionSectionHeader*> headers_;
    // Where moving items start from (content coordinates), while the layout moves.
    QHash<QString, QRectF> moveFrom_;
    KitAnimation* move_;
    std::optional<QString> focused_;
};

}  // namespace vantry
