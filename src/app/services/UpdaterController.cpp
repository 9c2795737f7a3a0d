#include "app/services/UpdaterController.h"

#include "apps/services/UpdateFeed.h"
#include "platform/MachineArchitecture.h"
#include "platform/MainBundle.h"

namespace vantry {

UpdaterController::UpdaterController(std::unique_ptr<SoftwareUpdateFramework> framework, QUrl feedBase,
                                     QObject* parent)
    : QObject(parent), framework_(std::move(framework)), feedBase_(std::move(feedBase)) {
    framework_->start([this] { return feedAddress(); });
    framework_->setUserAgent(updateUserAgent(shortVersion(), hasArm64Processor()));
}

UpdaterController::~UpdaterController() = default;

void UpdaterController::checkForUpdates(QObject* sender) { framework_->checkForUpdates(sender); }

std::optional<QString> UpdaterController::feedAddress() const {
    auto address = appcastURL(feedBase_, shortVersion());
    if (!address) return std::nullopt;
    return address->toString(QUrl::FullyEncoded);
}

std::optional<QString> UpdaterController::shortVersion() {
    const auto info = MainBundle::infoDictionary();
    auto entry = info.find("CFBundleShortVersionString");
    if (entry == info.end() || !entry->second.asString()) return std::nullopt;
    return QString::fromStdString(*entry->second.asString());
}

}  // namespace vantry
