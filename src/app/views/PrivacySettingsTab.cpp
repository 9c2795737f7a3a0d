#include "app/views/PrivacySettingsTab.h"

#include "app/services/VantryModel.h"
#include "model/services/AppServices.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/HelperSettingsGroup.h"
#include "app/views/SettingsControls.h"
#include "ui/views/Hairline.h"
#include "ui/views/InsetPanel.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SettingsGroup.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/WrappedText.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace vantry {

namespace {

QString qs(std::string_view text) { return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())); }

QString actionTitle(const PermissionDescriptor& descriptor, PermissionStatus status) {
    return PrivacySettingsTab::tr(std::string(descriptor.actionTitle(status)).c_str());
}

}  // namespace

const std::vector<PermissionID>& PrivacySettingsTab::listed() {
    static const std::vector<PermissionID> ids = [] {
        std::vector<PermissionID> present;
        for (PermissionID id : {PermissionID::fullDiskAccess, PermissionID::appManagement, PermissionID::notifications}) {
            if (PermissionDescriptor::forID(id).presentHere()) present.push_back(id);
        }
        return present;
    }();
    return ids;
}

std::optional<QString> PrivacySettingsTab::targetAbsent(PermissionID id, PermissionStatus status) {
    if (id == PermissionID::notifications && status == PermissionStatus::denied) {
        return tr("No notification service is running on this desktop.");
    }
    return std::nullopt;
}

QString PrivacySettingsTab::statusLine(const PermissionDescriptor& descriptor, PermissionStatus status,
                                       bool pendingRelaunch, const std::optional<std::string>& automationTarget) {
    QString lead;
    if (!pendingRelaunch) {
        if (auto absent = targetAbsent(descriptor.id, status)) return *absent;
    }
    if (pendingRelaunch) {
        lead = tr("Granted \u2014 relaunch Vantry to apply it. ");
    } else if (status == PermissionStatus::granted) {
        lead = tr("Granted. ");
    } else if (status == PermissionStatus::denied && descriptor.detection == PermissionDetection::observed &&
               descriptor.id == PermissionID::automation) {
        lead = automationTarget ? tr("The system blocked Vantry from controlling %1. ").arg(QString::fromStdString(*automationTarget))
                                : tr("The system blocked this. ");
    } else if (status == PermissionStatus::denied) {
        lead = tr("Not granted. ");
    } else if (descriptor.detection == PermissionDetection::observed) {
        lead = tr("Asked for only when needed. ");
    } else {
        lead = tr("Not set up yet. ");
    }
    return lead + qs(descriptor.why);
}

PrivacySettingsTab::PrivacySettingsTab(VantryModel& model, QWidget* host, QWidget* parent)
    : QWidget(parent), model_(model) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(16);

    auto* intro = new InsetPanel(tokens::surfacePanel, tokens::surfaceFill);
    auto* introRow = new QHBoxLayout;
    introRow->setSpacing(12);
    auto* hand = new SymbolGlyph("hand.raised", pixelSize(TextStyle::headline), tokens::teal);
    introRow->addWidget(hand, 0, Qt::AlignTop);
    introRow->addWidget(wrappedText(tr("Vantry asks for these only when a feature needs one, and works without every "
                                       "one of them. Nothing here leaves your computer."),
                                    styleFont(TextStyle::callout), tokens::inkBody),
                        1);
    intro->contentLayout()->addLayout(introRow);
    column->addWidget(intro);

    auto* group = new SettingsGroup;
    bool first = true;
    for (PermissionID id : listed()) {
        if (!first) group->addRow(new Hairline);
        first = false;
        auto* row = new SettingsRow(qs(PermissionDescriptor::forID(id).title), QString(), nullptr);
        rows_[id] = row;
        group->addRow(row);
    }
    column->addWidget(group);

    auto* helperCard = new SettingsGroup;
    helper_ = new HelperSettingsGroup(model, host);
    helperCard->addRow(helper_);
    column->addWidget(helperCard);
    column->addStretch(1);

    auto& permissions = model.permissions();
    connect(&permissions, &PermissionsState::knownChanged, this, &PrivacySettingsTab::refresh);
    connect(&permissions, &PermissionsState::pendingRelaunchChanged, this, &PrivacySettingsTab::refresh);
    connect(&permissions, &PermissionsState::automationTargetChanged, this, &PrivacySettingsTab::refresh);
    refresh();
}

SettingsRow* PrivacySettingsTab::row(PermissionID id) const {
    auto found = rows_.find(id);
    return found == rows_.end() ? nullptr : found->second;
}

QWidget* PrivacySettingsTab::accessory(PermissionID id, PermissionStatus status, bool pendingRelaunch) {
    const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id);
    QPointer<QWidget> self(this);
    auto services = [self]() -> AppServices* { return self ? KitEnvironment::of(self).services : nullptr; };
    if (pendingRelaunch) {
        return SettingsControls::settingsButton(tr("Relaunch"), [services] {
            if (auto* found = services(); found && found->permissions) found->permissions->relaunch();
        });
    }
    if (status == PermissionStatus::granted) return SettingsControls::grantButton(true, {});
    if (status == PermissionStatus::notDetermined && descriptor.detection == PermissionDetection::observed) {
        auto* clock = new SymbolGlyph("clock.arrow.circlepath", pixelSize(TextStyle::title3), tokens::inkMuted);
        clock->setAccessibleName(tr("Requested when needed"));
        return clock;
    }
    // An ask that could only open settings this desktop lacks is left off.
    if (targetAbsent(id, status)) return nullptr;
    AppServices* found = services();
    if (found && found->permissions && !found->permissions->canAsk(id)) return nullptr;
    return SettingsControls::settingsButton(actionTitle(descriptor, status), [services, id] {
        if (auto* available = services(); available && available->permissions) available->permissions->ask(id);
    });
}

void PrivacySettingsTab::refresh() {
    const auto& permissions = model_.permissions();
    for (auto [id, row] : rows_) {
        const PermissionStatus status = permissions.status(id);
        const bool pending = permissions.pendingRelaunch().contains(id);
        row->subtitleText()->setText(
            statusLine(PermissionDescriptor::forID(id), status, pending, permissions.automationTarget()));
        row->setAccessory(accessory(id, status, pending));
    }
}

}  // namespace vantry
