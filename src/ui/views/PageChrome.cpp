/*
 * Builds the title bar and toolbar content a page declares and keeps it on the page as a child
 * object. pageChrome() runs the slot builders, then apply() discards the old slot views, stores
 * the new modifier and emits changed(), on which PageChromeBar rereads it. The title is not among
 * pageChrome()'s arguments, so each call drops one set earlier: call setTitle() after it.
 */
#include "ui/views/PageChrome.h"

#include <QDialog>

namespace vantry {

namespace {

constexpr const char* kObjectName = "vantry.pageChrome";

// Runs each builder once, while the previous chrome's views still exist; apply() discards those
// afterwards.
PageChromeModifier built(std::optional<std::string> subtitle, std::optional<Binding<QString>> search,
                         std::string searchPrompt, const PageChromeSlots& toolbar) {
    auto build = [](const SlotBuilder& builder) -> QWidget* { return builder ? builder() : nullptr; };
    PageChromeModifier modifier;
    modifier.subtitle = std::move(subtitle);
    modifier.search = std::move(search);
    modifier.searchPrompt = std::move(searchPrompt);
    modifier.subtabs = build(toolbar.subtabs);
    modifier.leading = build(toolbar.leading);
    modifier.actions = build(toolbar.actions);
    QWidget* trailing = build(toolbar.trailing);
    modifier.trailing = trailing;
    // Fixed at build time, because the QPointer also turns null when a real view is destroyed
    // later.
    modifier.trailingIsEmptyView = trailing == nullptr;
    return modifier;
}

}  // namespace

// With a non-empty history outside a sheet and a trailing view this gives four entries; in a sheet
// with no trailing view, only the leading and actions groups.
std::vector<ToolbarEntry> PageChromeModifier::toolbarEntries(const std::optional<NavigationHistory>& history,
                                                             bool isPresented) const {
    std::vector<ToolbarEntry> entries;
    if (history && !history->isEmpty() && !isPresented)
        entries.push_back({ToolbarPlacement::navigation, ToolbarContent::history});
    entries.push_back({ToolbarPlacement::navigation, ToolbarContent::leadingGroup});
    entries.push_back({ToolbarPlacement::primaryAction, ToolbarContent::actionsGroup});
    if (!trailingIsEmptyView) entries.push_back({ToolbarPlacement::primaryAction, ToolbarContent::trailingGroup});
    return entries;
}

PageChrome::PageChrome(QWidget* page) : QObject(page) { setObjectName(kObjectName); }

PageChrome::~PageChrome() { discardSlots(); }

// Looks at direct children only, so the chrome of another page nested inside this one is not
// picked up.
PageChrome* PageChrome::of(QWidget* page) {
    if (auto* chrome = page->findChild<PageChrome*>(kObjectName, Qt::FindDirectChildrenOnly)) return chrome;
    return new PageChrome(page);
}

void PageChrome::discardSlots() {
    for (const QPointer<QWidget>& slot :
         {modifier_.subtabs, modifier_.leading, modifier_.actions, modifier_.trailing}) {
        // Null for an empty slot, or for a view already destroyed with its parent.
        if (!slot) continue;
        // Later, so a slot's own click that led to the new chrome can finish.
        slot->hide();
        // Takes the view out of its toolbar row now, since the deletion itself waits for the event
        // loop.
        slot->setParent(nullptr);
        slot->deleteLater();
    }
}

void PageChrome::apply(PageChromeModifier modifier) {
    discardSlots();
    modifier_ = std::move(modifier);
    emit changed();
}

void PageChrome::setTitle(std::optional<std::string> title) {
    if (title == modifier_.title) return;
    modifier_.title = std::move(title);
    emit changed();
}

void PageChrome::setSubtitle(std::optional<std::string> subtitle) {
    // An unchanged text emits nothing, sparing the bar a refresh; none and an empty string count
    // as different.
    if (subtitle == modifier_.subtitle) return;
    modifier_.subtitle = std::move(subtitle);
    emit changed();
}

bool PageChrome::isPresented(const QWidget* page) {
    const QWidget* window = page->window();
    if (!window) return false;
    return qobject_cast<const QDialog*>(window) || window->windowType() == Qt::Sheet ||
           window->windowType() == Qt::Dialog;
}

void pageChrome(QWidget* page, std::optional<std::string> subtitle, PageChromeSlots toolbar) {
    // The prompt goes unused here, as the bar reads it only when a search binding is set.
    PageChrome::of(page)->apply(built(std::move(subtitle), std::nullopt, "Search", toolbar));
}

void pageChrome(QWidget* page, std::optional<std::string> subtitle, Binding<QString> search, std::string searchPrompt,
                PageChromeSlots toolbar) {
    PageChrome::of(page)->apply(built(std::move(subtitle), std::move(search), std::move(searchPrompt), toolbar));
}

}  // namespace vantry
