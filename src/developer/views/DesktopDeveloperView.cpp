/*
 * Builds the Developer page as a switch in the toolbar and a single sub-page below it. A click on
 * the switch runs setTab through the binding, which stores the tab and has showTab retire the old
 * sub-page and make the next. The constructor calls showTab directly, since setTab returns early
 * for the tab already held.
 */
#include "developer/views/DesktopDeveloperView.h"

#include "developer/views/DesktopConfigView.h"
#include "developer/views/DesktopToolsView.h"
#include "ui/DesignTokens.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"

#include <QVBoxLayout>

namespace vantry {

namespace {

// The Tools sub-page when the page has no tools state.
QWidget* toolsPlaceholder() {
    auto* page = new QWidget;
    auto* column = new QVBoxLayout(page);
    column->addStretch(1);
    auto* title = new KitText(QObject::tr("Tools"), FontSpec{17, FontWeight::semibold}, Color(tokens::inkMuted));
    title->setAlignment(Qt::AlignCenter);
    column->addWidget(title);
    column->addStretch(1);
    return page;
}

}  // namespace

std::string_view rawValue(DevSubTab tab) {
    switch (tab) {
        case DevSubTab::tools: return "Tools";
        case DevSubTab::config: return "Config";
    }
    return {};
}

// Matches the title exactly, case included: "Config" gives config, while "config" gives no value.
std::optional<DevSubTab> devSubTabFromRaw(std::string_view raw) {
    for (DevSubTab tab : kAllDevSubTabs) {
        if (rawValue(tab) == raw) return tab;
    }
    return std::nullopt;
}

DesktopDeveloperView::DesktopDeveloperView(DeveloperPageContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), layout_(new QVBoxLayout(this)) {
    layout_->setContentsMargins(0, 0, 0, 0);
    PageChromeSlots toolbar;
    toolbar.subtabs = [this]() -> QWidget* {
        std::vector<SegmentBar<DevSubTab>::Item> items;
        for (DevSubTab tab : kAllDevSubTabs) items.push_back({tr(rawValue(tab).data()), tab});
        subTabs_ = new SegmentBar<DevSubTab>(tr("Developer area"), std::move(items),
                                             Binding<DevSubTab>{[this] { return tab_; }, [this](DevSubTab tab) { setTab(tab); }});
        return subTabs_;
    };
    pageChrome(this, std::nullopt, toolbar);
    showTab();
}

void DesktopDeveloperView::setTab(DevSubTab tab) {
    if (tab == tab_) return;
    tab_ = tab;
    // subTabs_ is set when the toolbar slot runs, so it is tested for null before use.
    if (subTabs_) subTabs_->refresh();
    showTab();
}

void DesktopDeveloperView::showTab() {
    ChildSwap::retire(content_);
    switch (tab_) {
        case DevSubTab::tools:
            // tools may be null, but disk and settings are dereferenced unchecked, so the context
            // must carry both.
            content_ = context_.tools ? static_cast<QWidget*>(new DesktopToolsView(*context_.tools, *context_.disk, context_.home, context_.apps))
                                      : toolsPlaceholder();
            break;
        case DevSubTab::config:
            content_ = new DesktopConfigView(*context_.disk, *context_.settings, context_.home);
            break;
    }
    // The layout gives the new widget its parent. Shown before that, it would open as a window of
    // its own.
    layout_->addWidget(content_, 1);
    content_->show();
}

}  // namespace vantry
