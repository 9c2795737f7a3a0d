#include "tweaks/views/DockSettingsPage.h"

#include "base/RawEnum.h"
#include "model/services/AppServices.h"
#include "tweaks/DesktopTweakKeys.h"
#include "tweaks/SystemTweakWording.h"
#include "tweaks/services/DockSettingsServicing.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/views/KitChoiceButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace vantry {

namespace W = SystemTweakWording;

namespace {
DockSettingsServicing* dockOf(const QWidget* widget) {
    AppServices* services = KitEnvironment::of(widget).services;
    return services ? services->dockSettings : nullptr;
}

}  // namespace

DockGroupView::DockGroupView(DockConfiguration configuration, std::vector<std::string> available, bool busy,
                             QString query, OnSet onSet, OnSetRevealSpeed onSetRevealSpeed, QWidget* parent)
    : QWidget(parent) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    auto has = [&](const std::string& key) { return std::ranges::find(available, key) != available.end(); };

    // The two timing keys are one choice: both must be here.
    if (has(DockKey::kDelay) && has(DockKey::kAnimation) &&
        systemRowMatches(systemText(W::revealSpeed), DockKey::kDelay, query)) {
        auto* section = new SystemFormSection(systemText(W::revealSection), systemText(W::revealFooter));
        headers_.push_back(section->headerText());
        const DockRevealSpeed shown = configuration.revealSpeed();
        auto* texts = new QWidget;
        auto* lines = new QVBoxLayout(texts);
        lines->setContentsMargins(0, 0, 0, 0);
        lines->setSpacing(2);
        lines->addWidget(new KitText(systemText(W::revealSpeed), styleFont(TextStyle::body), tokens::inkLabel));
        revealCaption_ = new KitText(systemText(W::revealCaption(shown)), styleFont(TextStyle::caption), tokens::inkMuted);
        lines->addWidget(revealCaption_);
        picker_ = new KitChoiceButton;
        picker_->setAccessibleName(systemText(W::revealSpeed));
        for (auto speed : allCases<DockRevealSpeed>())
            picker_->addItem(systemText(W::revealSpeedTitle(speed)), QString::fromUtf8(rawValue(speed)));
        picker_->setCurrentIndex(static_cast<int>(shown));
        picker_->setEnabled(!busy);
        connect(picker_, &KitChoiceButton::activated, this, [onSetRevealSpeed](int index) {
            const auto cases = allCases<DockRevealSpeed>();
            if (onSetRevealSpeed && index >= 0 && index < static_cast<int>(cases.size()))
                onSetRevealSpeed(cases[static_cast<std::size_t>(index)]);
        });
        auto* row = new QWidget;
        auto* line = new QHBoxLayout(row);
        line->setContentsMargins(16, 10, 16, 10);
        line->setSpacing(12);
        line->addWidget(texts, 1);
        line->addWidget(picker_, 0, Qt::AlignVCenter);
        section->addRow(row);
        column->addWidget(section);
    }

    const DockKey staticOnly = DockKey::staticOnly();
    if (has(staticOnly.name) && systemRowMatches(systemText(W::staticOnlyTitle), staticOnly.name, query)) {
        auto* section = new SystemFormSection(systemText(W::behaviourSection), systemText(W::behaviourFooter));
        headers_.push_back(section->headerText());
        const std::string desktopKey(DesktopTweakKeys::desktopKeyOf(DockKey::kDomain, staticOnly.name));
        auto row = systemSwitchRow(W::staticOnlyTitle, W::keyCaption(desktopKey, W::staticOnlyDetail),
                                   configuration.staticOnly.value_or(false), !busy, [onSet, staticOnly](bool on) {
                                       // Off writes false; it does not hand the key back.
                                       if (onSet) onSet(staticOnly, PreferenceValue::boolean(on));
                                   });
        staticOnly_ = row.toggle;
        section->addRow(row.row);
        column->addWidget(section);
    }
    column->addStretch(1);
}

DockSettingsPage::DockSettingsPage(SystemToast showToast, QWidget* parent)
    : SystemGroupPage(std::move(showToast), W::dockSubtitle, SystemGroup::dock, parent), available_(DockKey::pageKeys()) {
    rebuild();
}

bool DockSettingsPage::hasService() const { return dockOf(this) != nullptr; }

QCoro::Task<std::function<void(SystemGroupPage&)>> DockSettingsPage::read() {
    QPointer<SystemGroupPage> self(this);
    DockSettingsServicing* dock = dockOf(this);
    auto keys = dock->availableKeys();
    auto available = co_await keys;
    // The page, or the services, may have gone while the desktop was asked.
    if (!self || !(dock = dockOf(self))) co_return {};
    auto reading = dock->load();
    auto configuration = co_await reading;
    co_return [available = std::move(available), configuration](SystemGroupPage& page) {
        auto& self = static_cast<DockSettingsPage&>(page);
        self.available_ = available;
        self.configuration_ = configuration;
    };
}

void DockSettingsPage::rebuild() {
    QPointer<DockSettingsPage> self(this);
    auto* group = new DockGroupView(
        configuration_, available_, inFlight() > 0, query(),
        [self](const DockKey& key, std::optional<PreferenceValue> value) {
            if (self) self->perform(key, std::move(value));
        },
        [self](DockRevealSpeed speed) {
            if (self) self->performRevealSpeed(speed);
        });
    replaceInColumn(column(), group_, group);
}

void DockSettingsPage::perform(const DockKey& key, std::optional<PreferenceValue> value) {
    DockSettingsServicing* dock = dockOf(this);
    SystemGroupPage::perform(
        [dock, key, value]() { return dock->write({PreferenceChange{key.name, value}}); }, DockKey::kDomain, key.name);
}

void DockSettingsPage::performRevealSpeed(DockRevealSpeed speed) {
    DockSettingsServicing* dock = dockOf(this);
    SystemGroupPage::perform([dock, speed]() { return dock->setRevealSpeed(speed); }, DockKey::kDomain, DockKey::kDelay);
}

}  // namespace vantry
