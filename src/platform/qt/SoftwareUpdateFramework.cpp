#include "platform/qt/SoftwareUpdateFramework.h"

#include "platform/Log.h"

namespace vantry {

namespace {

// No self-updating framework exists for the app on Linux.
class AbsentSoftwareUpdateFramework final : public SoftwareUpdateFramework {
public:
    void start(FeedAddressProvider feedAddress) override { feedAddress_ = std::move(feedAddress); }
    void setUserAgent(const QString& userAgent) override { userAgent_ = userAgent; }
    QString userAgent() const override { return userAgent_; }
    void checkForUpdates(QObject*) override {
        log_.notice("update check asked for; this system updates the app through its package manager");
    }
    bool isAvailable() const override { return false; }

private:
    const Log log_{"updates"};
    FeedAddressProvider feedAddress_;
    QString userAgent_;
};

}  // namespace

std::unique_ptr<SoftwareUpdateFramework> SoftwareUpdateFramework::platformDefault() {
    return std::make_unique<AbsentSoftwareUpdateFramework>();
}

}  // namespace vantry
