/*
 * Asks before something is removed and runs the removal once the user agrees. Most questions go
 * through confirm(), which takes the texts and a function that receives the tools service. The
 * bulk Homebrew question builds its dialog itself, because its callback needs no service. Both
 * ways share pending_, so opening a question of either kind cancels the one before it.
 */
#include "developer/views/ToolsConfirmations.h"

#include "developer/services/ToolsServicing.h"
#include "model/services/AppServices.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/ViewText.h"

#include <QObject>

namespace vantry {

// The service is looked up when the user confirms, not when the question opens, so the removal
// uses the environment of that moment.
void ToolsConfirmations::confirm(const QString& title, const QString& message, const QString& confirmLabel,
                                 std::function<void(ToolsServicing&)> run) {
    if (pending_) pending_->cancel();
    // The callback holds this guarded pointer and a copy of run, but not this object, so it does
    // not depend on the ToolsConfirmations still existing.
    QPointer<QWidget> page(&page_);
    pending_ = new ConfirmationDialog(
        &page_, title, message, confirmLabel,
        [page, run] {
            if (!page) return;
            if (AppServices* services = KitEnvironment::servicesOf(page); services && services->tools) run(*services->tools);
        },
        [] {});
}

// A package without an uninstall command gets no question at all.
void ToolsConfirmations::askUninstallGlobal(const GlobalPackage& package) {
    if (package.uninstall.empty()) return;
    confirm(QObject::tr("Uninstall %1?").arg(viewText(package.name)),
            QObject::tr("Removes the global %1 package %2 from disk \u2014 permanent.")
                .arg(viewText(package.manager), viewText(package.name)),
            QObject::tr("Uninstall"), [package](ToolsServicing& tools) { tools.uninstallGlobal(package); });
}

void ToolsConfirmations::askPrune() {
    confirm(QObject::tr("Prune unused Docker data?"),
            QObject::tr("Removes unused images and build cache from disk. They re-download or rebuild when next needed."),
            QObject::tr("Prune"), [](ToolsServicing& tools) { tools.pruneDocker(); });
}

void ToolsConfirmations::askRemoveImage(const ContainerImage& image) {
    // The image is captured by value, as the dialog is answered after this call has returned and
    // the caller's object may be gone.
    confirm(QObject::tr("Remove image %1?").arg(viewText(image.repoTag)),
            QObject::tr("Deletes the image %1 from disk. It re-pulls when next needed.").arg(viewText(image.repoTag)),
            QObject::tr("Remove"), [image](ToolsServicing& tools) { tools.removeImage(image); });
}

void ToolsConfirmations::askRemoveContainer(const ContainerInstance& container) {
    confirm(QObject::tr("Remove container %1?").arg(viewText(container.name)),
            QObject::tr("Deletes the container %1 and its writable layer \u2014 permanent.").arg(viewText(container.name)),
            QObject::tr("Remove"), [container](ToolsServicing& tools) { tools.removeContainer(container); });
}

void ToolsConfirmations::askRemoveBrew(const BrewItem& item) {
    confirm(QObject::tr("Remove %1?").arg(viewText(item.name)),
            QObject::tr("Uninstalls the Homebrew %1 %2 from disk \u2014 permanent, not moved to Trash.")
                .arg(item.isCask ? QObject::tr("cask") : QObject::tr("formula"), viewText(item.name)),
            QObject::tr("Remove"), [item](ToolsServicing& tools) { tools.uninstallBrew(item); });
}

// The number in the title is fixed when the question opens, while the callback runs later and
// decides itself what to uninstall.
void ToolsConfirmations::askUninstallBrew(std::size_t count, std::function<void()> uninstall) {
    if (pending_) pending_->cancel();
    QPointer<QWidget> page(&page_);
    pending_ = new ConfirmationDialog(
        &page_, QObject::tr("Uninstall %1 Homebrew items?").arg(count),
        QObject::tr("Uninstalls every selected formula and cask from disk \u2014 permanent, not moved to Trash."),
        QObject::tr("Uninstall"),
        [page, uninstall] {
            // Without the page the callback is skipped, since it may reach into the page's state.
            if (page) uninstall();
        },
        [] {});
}

}  // namespace vantry
