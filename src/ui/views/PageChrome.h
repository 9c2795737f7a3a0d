#pragma once

#include "ui/Binding.h"
#include "ui/NavigationHistory.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

// Builds one toolbar slot's view; nothing (or no builder) is the empty view.
using SlotBuilder = std::function<QWidget*()>;

// The four slots of a page's toolbar, built in this order.
struct PageChromeSlots {
    SlotBuilder subtabs;
    SlotBuilder leading;
    SlotBuilder actions;
    SlotBuilder trailing;
};

enum class ToolbarPlacement { navigation, primaryAction };
enum class ToolbarContent { history, leadingGroup, actionsGroup, trailingGroup };

struct ToolbarEntry {
    ToolbarPlacement placement;
    ToolbarContent content;
    friend bool operator==(const ToolbarEntry&, const ToolbarEntry&) = default;
};

// What a page puts into the window's title bar and toolbar: its subtitle
// (shown verbatim; none clears the one before), its search field (bound to
// the page's search text, with a prompt looked up in the string table) and
// the views of its four slots. The slot views belong to the chrome and go
// with it when the page applies a new one.
struct PageChromeModifier {
    std::optional<std::string> subtitle;
    // A title of the page's own in place of the window's (shown verbatim).
    std::optional<std::string> title;
    std::optional<Binding<QString>> search;
    std::string searchPrompt = "Search";
    QPointer<QWidget> subtabs;
    QPointer<QWidget> leading;
    QPointer<QWidget> actions;
    QPointer<QWidget> trailing;
    // The trailing slot was the empty view (no fourth group at all), as
    // opposed to a view that happens to show nothing.
    bool trailingIsEmptyView = true;

    // The toolbar's entries in order: the back and forward control (a
    // history with a title, outside a presented sheet), the leading group and
    // the actions group always, the trailing group unless its slot is the
    // empty view.
    std::vector<ToolbarEntry> toolbarEntries(const std::optional<NavigationHistory>& history,
                                             bool isPresented) const;
};

// The chrome a page has applied, kept on the page for whatever shows its
// toolbar (the main window's toolbar, a sheet's header).
class PageChrome : public QObject {
    Q_OBJECT
public:
    // The page's chrome, made empty on first use.
    static PageChrome* of(QWidget* page);

    const PageChromeModifier& modifier() const { return modifier_; }

    // Replaces the chrome; the previous slot views are deleted.
    void apply(PageChromeModifier modifier);
    // Replaces the subtitle alone (a live summary); the slot views stay.
    void setSubtitle(std::optional<std::string> subtitle);
    // Replaces the page's own title alone; none gives the window's back.
    void setTitle(std::optional<std::string> title);

    // True when the page is shown in a presented window (a dialog or sheet).
    static bool isPresented(const QWidget* page);

    ~PageChrome() override;

signals:
    void changed();

private:
    explicit PageChrome(QWidget* page);
    void discardSlots();

    PageChromeModifier modifier_;
};

// Applies a page's chrome without a search field.
void pageChrome(QWidget* page, std::optional<std::string> subtitle, PageChromeSlots toolbar);

// Applies a page's chrome with a search field bound to `search`.
void pageChrome(QWidget* page, std::optional<std::string> subtitle, Binding<QString> search, std::string searchPrompt,
                PageChromeSlots toolbar);

}  // namespace vantry
