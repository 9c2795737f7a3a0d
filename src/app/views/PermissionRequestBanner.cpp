/*
 * Fills a PermissionBanner for one permission from the model's permission state. content() gathers
 * the texts and actions for the current state; refresh() hands them to the banner and decides
 * whether the primary button shows. That happens on three permission signals, when the widget is
 * shown and after a recheck. Presses reach the permissions service through KitEnvironment, and
 * that call is skipped when there is no service.
 */
#include "app/views/PermissionRequestBanner.h"

#include "app/services/VantryModel.h"
#include "model/services/AppServices.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "ui/views/ActionButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/PillButton.h"
#include "ui/views/ViewText.h"

#include <QVBoxLayout>

namespace vantry {

PermissionRequestBanner::PermissionRequestBanner(VantryModel& model, PermissionID id, Texts texts, Tone tone,
                                                 Layout layout, std::function<void()> onRecheck, QWidget* parent)
    : QWidget(parent), model_(model), id_(id), texts_(std::move(texts)), onRecheck_(std::move(onRecheck)) {
    AccessibleControl::installFactory();
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    // content() already reads model_, id_ and texts_ here, so they have to be set in the
    // initializer list. Whether the primary button shows is settled only in refresh(), which a
    // signal or showEvent brings about.
    banner_ = new PermissionBanner(tone, layout, content());
    column->addWidget(banner_);
    auto& permissions = model_.permissions();
    connect(&permissions, &PermissionsState::knownChanged, this, &PermissionRequestBanner::refresh);
    connect(&permissions, &PermissionsState::pendingRelaunchChanged, this, &PermissionRequestBanner::refresh);
    connect(&permissions, &PermissionsState::automationTargetChanged, this, &PermissionRequestBanner::refresh);
}

bool PermissionRequestBanner::pendingRelaunch() const { return model_.permissions().pendingRelaunch().contains(id_); }

// A title handed in by the caller wins even while a relaunch is pending; the primary button still
// changes to "Relaunch Vantry" then.
QString PermissionRequestBanner::title() const {
    if (texts_.title) return *texts_.title;
    if (pendingRelaunch()) return tr("Relaunch Vantry to finish");
    return tr("Vantry needs %1").arg(viewText(PermissionDescriptor::forID(id_).title));
}

QString PermissionRequestBanner::message() const {
    if (texts_.message) return *texts_.message;
    if (pendingRelaunch()) return tr("The system applies this permission when Vantry starts. Relaunch and it takes effect.");
    const PermissionDescriptor& descriptor = PermissionDescriptor::forID(id_);
    const auto& target = model_.permissions().automationTarget();
    // Only automation names a target app; without a recorded target the descriptor's reason stands
    // alone.
    if (id_ == PermissionID::automation && target) {
        return tr("The system blocked Vantry from controlling %1. ").arg(QString::fromStdString(*target)) +
               viewText(descriptor.why);
    }
    return viewText(descriptor.why);
}

QString PermissionRequestBanner::primaryLabel() const {
    if (pendingRelaunch()) return tr("Relaunch Vantry");
    // The std::string gives tr a null-terminated text and lives until tr has returned.
    return tr(std::string(PermissionDescriptor::forID(id_).actionTitle(model_.permissions().status(id_))).c_str());
}

// The banner hides an unwanted secondary button but keeps it, so a hidden one counts as none.
// isHidden looks at the button's own flag, so the answer also holds before the banner is on
// screen.
ActionButton* PermissionRequestBanner::recheckButton() const {
    ActionButton* button = banner_->secondaryButton();
    return button && !button->isHidden() ? button : nullptr;
}

PermissionBanner::Content PermissionRequestBanner::content() {
    PermissionBanner::Content content;
    content.icon = std::string(PermissionDescriptor::forID(id_).symbol);
    content.title = title();
    content.message = message();
    content.primaryLabel = primaryLabel();
    // The press reads the state again, so it does what its label says.
    content.onPrimary = [this] {
        if (pendingRelaunch()) {
            const AppServices* services = KitEnvironment::of(this).services;
            if (services && services->permissions) services->permissions->relaunch();
            return;
        }
        ask();
    };
    // With a relaunch pending both secondary fields stay empty, which makes the banner hide
    // Recheck.
    if (!pendingRelaunch()) {
        content.secondaryLabel = tr("Recheck");
        content.onSecondary = [this]() -> QCoro::Task<ActionOutcome> {
            co_return recheck() ? ActionOutcome::succeeded : ActionOutcome::failed;
        };
    }
    if (stillDenied_) content.footnote = viewText(PermissionDescriptor::forID(id_).stillOffHint());
    content.command = texts_.command;
    return content;
}

void PermissionRequestBanner::refresh() {
    banner_->setContent(content());
    // The ask shows unless it could only open settings this desktop lacks;
    // a relaunch is always offered.
    const AppServices* services = KitEnvironment::of(this).services;
    // Without a permissions service this is true, so the button shows.
    const bool canAsk = !services || !services->permissions || services->permissions->canAsk(id_);
    banner_->primaryButton()->setVisible(pendingRelaunch() || canAsk);
}

void PermissionRequestBanner::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    refresh();
}

void PermissionRequestBanner::ask() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->permissions) services->permissions->ask(id_);
}

// Backs the Recheck button: true becomes its succeeded outcome, false its failed one. onRecheck_
// runs before the status is read, so a change it makes at once counts.
bool PermissionRequestBanner::recheck() {
    const AppServices* services = KitEnvironment::of(this).services;
    if (services && services->permissions) services->permissions->recheck(id_);
    if (onRecheck_) onRecheck_();
    // The status recorded before this press: the fresh reading lands later.
    const bool granted = model_.permissions().status(id_) == PermissionStatus::granted;
    // Set before refresh(), because content() decides on the footnote by it.
    stillDenied_ = !granted;
    refresh();
    return granted;
}

}  // namespace vantry
