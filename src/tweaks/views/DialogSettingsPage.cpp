#include "tweaks/views/DialogSettingsPage.h"

#include "model/services/AppServices.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/DialogSettingsServicing.h"
#include "ui/views/KitEnvironment.h"

#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace W = SystemTweakWording;

namespace {
DialogSettingsServicing* dialogsOf(const QWidget* widget) {
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->dialogSettings : nullptr;
}
}  // namespace

DialogGroupView::DialogGroupView(DialogConfiguration configuration, std::vector<DialogKey> available, bool busy,
                                 QString query, OnSet onSet, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    const DialogKey animations = DialogKey::windowAnimations();
    const bool shown = std::ranges::find(available, animations) != available.end() &&
                       systemRowMatches(systemText(W::animationsTitle), animations.name, query);
    if (shown) {
        auto* section = new SystemFormSection(systemText(W::windowsSection), systemText(W::windowsFooter));
        headers_.push_back(section->headerText());
        const std::string desktopKey(DesktopTweakKeys::desktopKeyOf(DialogKey::kDomain, animations.name));
        auto row = systemSwitchRow(W::animationsTitle, W::keyCaption(desktopKey, W::animationsDetail),
                                   configuration.windowAnimations.value_or(true), !busy,
                                   [onSet, animations](bool on) {
                                       if (onSet) onSet(animations, PreferenceValue::boolean(on));
                                   });
        animations_ = row.toggle;
        section->addRow(row.row);
        column->addWidget(section);
    }
    column->addStretch(1);
}

DialogSettingsPage::DialogSettingsPage(SystemToast showToast, QWidget* parent)
    : SystemGroupPage(std::move(showToast), W::windowsSubtitle, SystemGroup::dialogs, parent) {
    const auto all = DialogKey::all();
    available_.assign(all.begin(), all.end());
    rebuild();
}

bool DialogSettingsPage::hasService() const { return dialogsOf(this) != nullptr; }

QCoro::Task<std::function<void(SystemGroupPage&)>> DialogSettingsPage::read() {
    QPointer<SystemGroupPage> self(this);
    DialogSettingsServicing* dialogs = dialogsOf(this);
    auto keys = dialogs->availableKeys();
    auto available = co_await keys;
    // The page, or the services, may have gone while the desktop was asked.
    if (!self || !(dialogs = dialogsOf(self))) co_return {};
    auto reading = dialogs->load();
    auto configuration = co_await reading;
    co_return [available = std::move(available), configuration](SystemGroupPage& page) {
        auto& self = static_cast<DialogSettingsPage&>(page);
        self.available_ = available;
        self.configuration_ = configuration;
    };
}

void DialogSettingsPage::rebuild() {
    QPointer<DialogSettingsPage> self(this);
    auto* group = new DialogGroupView(configuration_, available_, inFlight() > 0, query(),
                                      [self](const DialogKey& key, std::optional<PreferenceValue> value) {
                                          if (self) self->perform(key, std::move(value));
                                      });
    replaceInColumn(column(), group_, group);
}

void DialogSettingsPage::perform(const DialogKey& key, std::optional<PreferenceValue> value) {
    DialogSettingsServicing* dialogs = dialogsOf(this);
    SystemGroupPage::perform([dialogs, key, value]() { return dialogs->set(key, value); }, DialogKey::kDomain,
                             key.name);
}

}  // namespace vantry
