#include "browsers/views/DesktopBrowsersView.h"

#include "browsers/BrowserWording.h"
#include "browsers/services/BrowserInventoryServicing.h"
#include "browsers/services/BrowserState.h"
#include "browsers/views/BrowserExtensionInspector.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PageChrome.h"
#include "ui/views/RescanButton.h"

#include <QVBoxLayout>

namespace vantry {

ColumnWidth DesktopBrowsersView::inspectorColumn() { return ColumnWidth{"browserInspectorWidth", 300, 360, 520}; }

std::optional<DesktopBrowsersView::InspectedExtension> DesktopBrowsersView::resolve(
    const std::vector<DetectedBrowser>& detected, const std::string& id) {
    for (const auto& browser : detected) {
        for (const auto& extension : browser.extensions) {
            if (extension.id() == id) return InspectedExtension{browser, extension};
        }
    }
    return std::nullopt;
}

DesktopBrowsersView::DesktopBrowsersView(BrowserPageContext context, QWidget* parent)
    : QWidget(parent), context_(std::move(context)), watch_(context_.fullDiskAccessGranted) {
    BrowserState& state = *context_.state;
    const Binding<std::set<std::string>> selection{[this] { return selection_; },
                                                   [this](std::set<std::string> picked) {
                                                       selection_ = std::move(picked);
                                                       list_->refreshSelection();
                                                   }};
    list_ = new DesktopBrowserExtensionsList(state, selection, context_.accessBanner);
    inspector_ = new Inspector(
        list_, selection, [&state](const std::string& id) { return resolve(state.detected(), id); }, inspectorColumn(),
        InspectorPersistence::live, true,
        [](const InspectedExtension& item, Inspector::Close close) -> QWidget* {
            return new BrowserExtensionInspector(item.browser, item.ext, std::move(close));
        });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(inspector_);
    connect(list_, &DesktopBrowserExtensionsList::selectionEdited, this, [this] { inspector_->selectionChanged(); });
    connect(&state, &BrowserState::inventoryChanged, this, &DesktopBrowsersView::stateChanged);
    connect(&state, &BrowserState::scanChanged, this, &DesktopBrowsersView::stateChanged);
    applyChrome();
}

void DesktopBrowsersView::setSelection(std::set<std::string> selection) {
    selection_ = std::move(selection);
    list_->refreshSelection();
    inspector_->selectionChanged();
}

QString DesktopBrowsersView::subtitle() const {
    const BrowserState& state = *context_.state;
    return tr(BrowserWording::extensionsPageSubtitle(state.scanPhase(), state.detected()).c_str());
}

void DesktopBrowsersView::applyChrome() {
    PageChromeSlots toolbar;
    toolbar.actions = [this]() -> QWidget* {
        rescan_ = new RescanButton(context_.state->scanning(), tr("Rescan extensions"), std::nullopt, "arrow.clockwise",
                                   [this] { rescan(); });
        return rescan_;
    };
    pageChrome(this, subtitle().toStdString(), toolbar);
}

void DesktopBrowsersView::stateChanged() {
    PageChrome::of(this)->setSubtitle(subtitle().toStdString());
    if (rescan_) rescan_->setScanning(context_.state->scanning());
    inspector_->refresh();
}

void DesktopBrowsersView::permissionsChanged() {
    if (watch_.changedToGranted() && isVisible()) rescan();
}

void DesktopBrowsersView::rescan() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->browsers) services->browsers->scan();
}

}  // namespace vantry
