#pragma once

#include "ui/Binding.h"
#include "ui/BrowseProtocols.h"
#include "ui/BrowseScopeCount.h"
#include "ui/CollectionLayout.h"
#include "ui/views/AccessibleControl.h"
#include "ui/views/KitToolButton.h"

#include <QToolButton>
#include <QWidget>

#include <chrono>
#include <memory>
#include <utility>
#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAction;
class QMenu;

namespace vantry {

template <class Value>
class IconSegmentBar;

// A row of the sort and scope menus: its title verbatim, with "checkmark" in
// place of its own symbol when it is the current choice.
struct CollectionMenuItem {
    QString title;
    std::string symbol;
    bool isSelected = false;
    std::function<void()> action;

    std::string shownSymbol() const { return isSelected ? "checkmark" : symbol; }
    // Adds the row to the menu, its icon drawn for `palette`'s environment.
    QAction* addTo(QMenu& menu, const QWidget* context) const;
};

// How a user's change is written: not at all, at once (Reduce Motion in the
// view's environment or on the desktop right now) or inside the animation.
enum class OptionWrite { none, immediate, animated };
OptionWrite optionWrite(bool changes, bool environmentReduceMotion, bool desktopReduceMotion);

// Grid or list, as two image segments ("Grid", "List" to assistive
// technology) titled "Layout". Picking the shown layout writes nothing; a
// new one is written in the 0.42 s spring's transaction, or at once under
// Reduce Motion (the environment's, or the desktop's at the moment of the
// click).
class CollectionLayoutPicker : public QWidget {
    Q_OBJECT
public:
    explicit CollectionLayoutPicker(Binding<CollectionLayout> layout, QWidget* parent = nullptr);

    // Moves the selected segment to the layout as the binding reads now.
    void refresh();
    void pick(CollectionLayout layout);
    IconSegmentBar<CollectionLayout>* bar() const { return bar_; }

private:
    Binding<CollectionLayout> layout_;
    IconSegmentBar<CollectionLayout>* bar_;
};

// A toolbar menu button showing its title and symbol, whose menu is built
// afresh each time it opens.
class CollectionMenuButton : public KitToolButton {
    Q_OBJECT
public:
    explicit CollectionMenuButton(QWidget* parent = nullptr);

    // The menu as it would open now.
    QMenu* rebuiltMenu();
    virtual void refresh() = 0;

protected:
    virtual void fill(QMenu& menu) = 0;
    void setLook(const QString& title, const std::string& symbol);
    bool event(QEvent* event) override;

private:
    QMenu* menu_;
    std::string symbol_;
};

// The order menu: one row per order (checked for the current one), then a
// divider and the direction ("Ascending" with "arrow.up" while ascending,
// "Descending" with "arrow.down" otherwise), which flips it. Choosing another
// order first sets the direction to that order's default; choosing the
// current one keeps it. Labelled with the order's title and the direction's
// arrow; read as "Sorted by <title>, ascending" (or descending). With a
// disabled reason it cannot open and the reason is its tooltip; otherwise the
// tooltip is "Change the sort order".
class CollectionSortMenu : public CollectionMenuButton {
    Q_OBJECT
public:
    struct Option {
        QString title;
        std::string symbol;
        bool defaultAscending = true;
    };
    CollectionSortMenu(std::vector<Option> options, Binding<int> sort, Binding<bool> ascending,
                       std::optional<QString> disabledReason, QWidget* parent = nullptr);

    template <BrowseSort Sort>
    static CollectionSortMenu* of(Binding<Sort> sort, Binding<bool> ascending,
                                  std::optional<QString> disabledReason = std::nullopt, QWidget* parent = nullptr) {
        std::vector<Option> options;
        for (Sort value : allCases<Sort>()) {
            options.push_back({QString::fromStdString(title(value)), symbolName(value), defaultAscending(value)});
        }
        Binding<int> index{[sort] { return static_cast<int>(std::to_underlying(sort.value())); },
                           [sort](int chosen) { sort.write(static_cast<Sort>(chosen)); }};
        return new CollectionSortMenu(std::move(options), std::move(index), std::move(ascending),
                                      std::move(disabledReason), parent);
    }

    void choose(int option);
    void flipDirection();
    void refresh() override;
    QString accessibleLabel() const override;

protected:
    void fill(QMenu& menu) override;

private:
    std::vector<Option> options_;
    Binding<int> sort_;
    Binding<bool> ascending_;
    std::optional<QString> disabledReason_;
};

// The filter menu: one row per scope titled with its count ("Largest  (4)"),
// its caption as the row's tooltip, checked for the current scope; choosing
// one sets it. Labelled with the current scope's title and count ("Largest 4")
// and its symbol; tooltip "Filter what's listed". Counts are taken afresh,
// at the current date, every time the label or the menu is built.
class CollectionScopeMenu : public CollectionMenuButton {
    Q_OBJECT
public:
    struct Option {
        QString title;
        std::string symbol;
        QString caption;
        std::function<int(Date)> count;
    };
    CollectionScopeMenu(std::vector<Option> options, Binding<int> scope, QWidget* parent = nullptr);

    template <class Scope, class Item>
        requires BrowseScope<Scope, Item>
    static CollectionScopeMenu* of(Binding<Scope> scope, std::vector<Item> all, QWidget* parent = nullptr) {
        auto shared = std::make_shared<const std::vector<Item>>(std::move(all));
        return of<Scope, Item>(std::move(scope), [shared]() -> const std::vector<Item>& { return *shared; }, parent);
    }
    // Counting what `all` hands out when it counts, for a list that lives
    // longer than the menu and is too large to copy for it.
    template <class Scope, class Item>
        requires BrowseScope<Scope, Item>
    static CollectionScopeMenu* of(Binding<Scope> scope, std::function<const std::vector<Item>&()> all,
                                   QWidget* parent = nullptr) {
        std::vector<Option> options;
        for (Scope value : allCases<Scope>()) {
            options.push_back({QString::fromStdString(title(value)), symbolName(value),
                               QString::fromStdString(caption(value)),
                               [value, all](Date now) { return count(value, all(), now); }});
        }
        Binding<int> index{[scope] { return static_cast<int>(std::to_underlying(scope.value())); },
                           [scope](int chosen) { scope.write(static_cast<Scope>(chosen)); }};
        return new CollectionScopeMenu(std::move(options), std::move(index), parent);
    }

    // "<title>  (<count>)", the count in plain digits.
    static QString rowTitle(const QString& title, int count);
    // "<title> <count>".
    static QString labelText(const QString& title, int count);

    // The clock the counts are taken at (the system clock unless a test sets one).
    void setClock(std::function<Date()> clock) { clock_ = std::move(clock); }
    void choose(int option);
    void refresh() override;

protected:
    void fill(QMenu& menu) override;

private:
    std::vector<Option> options_;
    Binding<int> scope_;
    std::function<Date()> clock_;
};

// Enters and leaves multiple selection: "Select" (or "Done" while selecting)
// with "checklist", tooltip "Select several at once". Leaving empties the
// selection; entering keeps it. The change is made in the 0.55 s spring's
// transaction, at once under Reduce Motion (environment or desktop).
class CollectionSelectButton : public KitToolButton {
    Q_OBJECT
public:
    CollectionSelectButton(Binding<bool> isSelecting, std::function<void()> clearSelection,
                           QWidget* parent = nullptr);

    template <class ID>
    static CollectionSelectButton* of(Binding<bool> isSelecting, Binding<std::set<ID>> selection,
                                      QWidget* parent = nullptr) {
        return new CollectionSelectButton(
            std::move(isSelecting), [selection] { selection.write({}); }, parent);
    }

    void toggleSelecting();
    // Shows the selecting flag as the binding reads now.
    void refresh();

protected:
    bool event(QEvent* event) override;

private:
    Binding<bool> isSelecting_;
    std::function<void()> clearSelection_;
};

}  // namespace vantry
