#pragma once

#include "model/BrewItem.h"
#include "model/ContainerImage.h"
#include "model/ContainerInstance.h"
#include "model/GlobalPackage.h"
#include "ui/views/ConfirmationDialog.h"

#include <QPointer>
#include <QString>

#include <cstddef>
#include <functional>

class QWidget;

namespace vantry {

class ToolsServicing;

// The Tools page's questions before a removal, one at a time (a new one
// cancels the one open): each, once confirmed, asks the tools service of
// `page`'s environment, and does nothing without it.
class ToolsConfirmations {
public:
    explicit ToolsConfirmations(QWidget& page) : page_(page) {}

    void askUninstallGlobal(const GlobalPackage& package);
    void askPrune();
    void askRemoveImage(const ContainerImage& image);
    void askRemoveContainer(const ContainerInstance& container);
    void askRemoveBrew(const BrewItem& item);
    // `uninstall` runs once confirmed, service or not, and reads the selection as it is then.
    void askUninstallBrew(std::size_t count, std::function<void()> uninstall);

    ConfirmationDialog* pending() const { return pending_; }

private:
    void confirm(const QString& title, const QString& message, const QString& confirmLabel,
                 std::function<void(ToolsServicing&)> run);

    QWidget& page_;
    QPointer<ConfirmationDialog> pending_;
};

}  // namespace vantry
