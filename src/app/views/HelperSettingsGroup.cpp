#include "app/views/HelperSettingsGroup.h"

#include "app/services/VantryModel.h"
#include "helper/services/FanServicing.h"
#include "model/services/AppServices.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/SettingsControls.h"
#include "ui/views/ConfirmationDialog.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/SettingsRow.h"
#include "ui/views/SymbolGlyph.h"
#include "ui/views/TintPillButton.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace vantry {

RemoveHelperButton::RemoveHelperButton(QWidget* host, QWidget* parent) : QWidget(parent), host_(host) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    button_ = new TintPillButton(tr("Remove"), std::nullopt, tokens::redText,
                                 TintPillButton::Look{styleFont(TextStyle::body, FontWeight::medium), 12, 5, 0.12, 0.45});
    button_->setAccessibleName(tr("Remove the privileged helper"));
    button_->setCursor(Qt::PointingHandCursor);
    layout->addWidget(button_);
    connect(button_, &QAbstractButton::clicked, this, [this] {
        if (confirmation_ || !host_) return;
        QPointer self(this);
        confirmation_ = new ConfirmationDialog(
            host_, tr("Remove the privileged helper?"),
            tr("Fan control and password-free maintenance stop working until you enable it again."), tr("Remove"),
            [self] {
                if (!self) return;
                self->confirmation_ = nullptr;
                self->confirmed();
            },
            [self] {
                if (self) self->confirmation_ = nullptr;
            });
    });
}

ConfirmationDialog* RemoveHelperButton::confirmation() const { return confirmation_.data(); }

void RemoveHelperButton::confirmed() {
    auto* services = KitEnvironment::of(this).services;
    if (services && services->fans) services->fans->removeHelper();
}

HelperSettingsGroup::HelperSettingsGroup(VantryModel& model, QWidget* host, QWidget* parent)
    : QWidget(parent), model_(model), host_(host) {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    status_ = new SettingsRow(tr("Privileged helper"), QString(), nullptr);
    column->addWidget(status_);
    column->addWidget(new Hairline);
    allowList_ = new SymbolGlyph("checkmark.shield", pixelSize(TextStyle::title3), tokens::inkMuted);
    column->addWidget(new SettingsRow(tr("What it can run"),
                                      tr("A fixed allow-list \u2014 flush DNS, reindex desktop search, repair system "
                                         "fonts, and set the energy mode. It can run nothing else, and never needs "
                                         "your password once approved."),
                                      allowList_));
    connect(&model.permissions(), &PermissionsState::knownChanged, this, &HelperSettingsGroup::refresh);
    refresh();
}

void HelperSettingsGroup::refresh() {
    PermissionStatus status = model_.permissions().status(PermissionID::privilegedHelper);
    if (status != PermissionStatus::granted && status != PermissionStatus::denied) status = PermissionStatus::notDetermined;
    if (shown_ == status) return;
    shown_ = status;
    const bool approved = status == PermissionStatus::granted;
    // Denied is a helper installed with its socket switched off: no approval
    // step exists here, turning it on is the step that fits.
    QString subtitle;
    switch (status) {
        case PermissionStatus::granted:
            subtitle = tr("Installed and approved \u2014 no password needed for fan control or system maintenance.");
            break;
        case PermissionStatus::denied:
            subtitle = tr("Installed but switched off \u2014 turn it on for fan control and password-free system "
                          "maintenance.");
            break;
        default:
            subtitle = tr("Not installed \u2014 enables fan control and password-free system maintenance.");
            break;
    }
    status_->subtitleText()->setText(subtitle);
    if (approved) {
        status_->setAccessory(new RemoveHelperButton(host_));
    } else {
        QPointer self(this);
        status_->setAccessory(SettingsControls::settingsButton(
            status == PermissionStatus::denied ? tr("Turn On") : tr("Enable"), [self] {
                auto* services = self ? KitEnvironment::of(self).services : nullptr;
                if (services && services->permissions) services->permissions->ask(PermissionID::privilegedHelper);
            }));
    }
    allowList_->setColor(approved ? tokens::greenChipInk : tokens::inkMuted);
}

}  // namespace vantry
