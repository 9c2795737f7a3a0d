#pragma once

#include "platform/qt/SoftwareUpdateFramework.h"

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace vantry {

// The app's side of its software-update framework: starts the framework's
// updater when the app starts, names the feed address before each check
// (computed anew every time) and sets the user agent once per launch.
// Main thread only.
class UpdaterController : public QObject {
    Q_OBJECT

public:
    // The base address of the app's update feed, on the maker's web site.
    static constexpr const char* kFeedBase = "https://dunmarrow.com/vantry/updates/";

    explicit UpdaterController(
        std::unique_ptr<SoftwareUpdateFramework> framework = SoftwareUpdateFramework::platformDefault(),
        QUrl feedBase = QUrl(QString::fromLatin1(kFeedBase)), QObject* parent = nullptr);
    ~UpdaterController() override;

    // A check started by the user (the "Check for Updates…" items).
    void checkForUpdates(QObject* sender = nullptr);

    // What the feed provider answers the framework: the feed address with the
    // running short version, or nothing when it cannot be formed.
    std::optional<QString> feedAddress() const;

    SoftwareUpdateFramework& framework() { return *framework_; }

    // The running app's short version string, when the bundle has one.
    static std::optional<QString> shortVersion();

private:
    std::unique_ptr<SoftwareUpdateFramework> framework_;
    QUrl feedBase_;
};

// What the rest of the app asks for a check through.
class UpdateServicing {
public:
    virtual ~UpdateServicing() = default;
    virtual void checkForUpdates() = 0;
};

class UpdateService final : public UpdateServicing {
public:
    explicit UpdateService(UpdaterController& updater) : updater_(updater) {}
    void checkForUpdates() override { updater_.checkForUpdates(nullptr); }

private:
    UpdaterController& updater_;
};

}  // namespace vantry
