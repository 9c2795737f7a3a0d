#include "tweaks/views/FinderSettingsPage.h"

#include "model/services/AppServices.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/FinderSettingsServicing.h"
#include "ui/views/KitEnvironment.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace W = SystemTweakWording;

namespace {
FinderSettingsServicing* finderOf(const QWidget* widget) {
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->finderSettings : nullptr;
}
}  // namespace

FinderGroupView::FinderGroupView(FinderConfiguration configuration, std::vector<FinderKey> available, bool busy,
                                 QString query, OnSet onSet, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    const FinderKey fullPath = FinderKey::posixPathInTitle();
    const bool shown = std::ranges::find(available, fullPath) != available.end() &&
                       systemRowMatches(systemText(W::fullPathTitle), fullPath.name, query);
    if (shown) {
        auto* section = new SystemFormSection(systemText(W::filesWindowsSection), systemText(W::filesFooter));
        headers_.push_back(section->headerText());
        const std::string desktopKey(DesktopTweakKeys::desktopKeyOf(fullPath.domain, fullPath.name));
        auto row = systemSwitchRow(W::fullPathTitle, W::keyCaption(desktopKey, W::fullPathDetail),
                                   configuration.posixPathInTitle.value_or(false), !busy, [onSet, fullPath](bool on) {
                                       if (onSet) onSet(fullPath, PreferenceValue::boolean(on));
                                   });
        fullPath_ = row.toggle;
        section->addRow(row.row);
        column->addWidget(section);
    }
    column->addStretch(1);
}

FinderSettingsPage::FinderSettingsPage(SystemToast showToast, QWidget* parent)
    : SystemGroupPage(std::move(showToast), W::filesSubtitle, SystemGroup::finder, parent) {
    const auto all = FinderKey::all();
    available_.assign(all.begin(), all.end());
    rebuild();
}

bool FinderSettingsPage::hasService() const { return finderOf(this) != nullptr; }

QCoro::Task<std::function<void(SystemGroupPage&)>> FinderSettingsPage::read() {
    QPointer<SystemGroupPage> self(this);
    FinderSettingsServicing* finder = finderOf(this);
    auto keys = finder->availableKeys();
    auto available = co_await keys;
    // The page, or the services, may have gone while the desktop was asked.
    if (!self || !(finder = finderOf(self))) co_return {};
    auto reading = finder->load();
    auto configuration = co_await reading;
    co_return [available = std::move(available), configuration](SystemGroupPage& page) {
        auto& self = static_cast<FinderSettingsPage&>(page);
        self.available_ = available;
        self.configuration_ = configuration;
    };
}

void FinderSettingsPage::rebuild() {
    QPointer<FinderSettingsPage> self(this);
    auto* group = new FinderGroupView(configuration_, available_, inFlight() > 0, query(),
                                      [self](const FinderKey& key, std::optional<PreferenceValue> value) {
                                          if (self) self->perform(key, std::move(value));
                                      });
    replaceInColumn(column(), group_, group);
}

void FinderSettingsPage::perform(const FinderKey& key, std::optional<PreferenceValue> value) {
    FinderSettingsServicing* finder = finderOf(this);
    SystemGroupPage::perform([finder, key, value]() { return finder->set(key, value); }, key.domain, key.name);
}

}  // namespace vantry
