#pragma once

#include "apps/AppLedgerStore.h"
#include "apps/AppRemoval.h"
#include "apps/services/AppsService.h"
#include "model/AuditLog.h"
#include "apps/services/AppsState.h"
#include "model/services/PowerState.h"
#include "support/FakeCommandRunner.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <QTest>
#include <QThreadPool>

#include <memory>
#include <vector>

namespace vantry::test {

// An apps service over fakes: recorded toasts and opened addresses, a fake
// command runner, a temporary home with its own place folders, and no
// helper unless the test gives one.
class AppsServiceHarness {
public:
    explicit AppsServiceHarness(const TempFolder& temp) {
        ensureApp();
        defaults->removeAll();
        parts.apps = &apps;
        parts.power = &power;
        parts.commands = commands;
        parts.defaults = defaults;
        AppPlaceRoots roots = AppPlaceRoots::literalOnly(temp / "home");
        roots.userUnits = {temp / "home/.config/systemd/user"};
        roots.systemUnits = {temp / "etc/systemd/system"};
        parts.places = roots;
        DesktopApplications::Folders folders;
        folders.configHome = temp / "home/.config";
        folders.configDirs = {temp / "etc/xdg"};
        parts.desktopFolders = folders;
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.openURL = [this](const QUrl& url) {
            opened.push_back(url);
            return true;
        };
        parts.timings.startupRereadDelay = std::chrono::milliseconds(1);
    }

    AppsService& service() {
        if (!made) made = std::make_unique<AppsService>(parts);
        return *made;
    }
    void release() { made.reset(); }
    // The service goes as a quit would, and the state keeps only what a new
    // process reads back at once: nothing departed, no footprint surveyed.
    void quit() {
        release();
        QThreadPool::globalInstance()->waitForDone();
        apps.setDeparted({});
        std::vector<std::string> surveyed;
        for (const auto& [key, footprint] : apps.footprints()) surveyed.push_back(key);
        for (const auto& key : surveyed) apps.removeFootprint(key);
    }

    bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 20'000); }

    AppsState apps;
    PowerState power;
    std::shared_ptr<FakeCommandRunner> commands = std::make_shared<FakeCommandRunner>();
    std::shared_ptr<PreferenceDomain> defaults = PreferenceDomain::named("com.dunmarrow.vantry.apps-tests");
    AppsServiceParts parts;
    std::vector<RecordedToast> toasts;
    std::vector<QUrl> opened;
    std::unique_ptr<AppsService> made;
};

// The harness's service removing for real: the machine's command runner and
// package tools as found, a drive of fixed figures, an audit log and an app
// ledger of its own under `inside`.
inline void removeForReal(AppsServiceHarness& harness, const TempFolder& inside) {
    auto runner = std::make_shared<SystemCommandRunner>();
    harness.parts.commands = runner;
    harness.parts.removal = AppRemovalTools::standard(runner, [](const std::string&, double) { return true; });
    harness.parts.removal->owners = OwnerRemoval::Tools::locate(*runner);
    harness.parts.driveSpace = [] { return std::pair<std::int64_t, std::int64_t>{1'000'000'000, 400'000'000}; };
    harness.parts.audit = std::make_shared<AuditLog>(inside / "audit/audit.jsonl");
    harness.parts.ledger = std::make_shared<AppLedgerStore>(inside / "ledger/app-ledger.json");
}

// An installed desktop app at 1.0-1, of dpkg's `package` when given (else
// of no package system).
inline InstalledApp packagedApp(const std::string& name, std::optional<std::string> package) {
    InstalledApp app("/usr/share/applications/" + name + ".desktop", name, "/usr/share/applications/" + name + ".desktop",
                     std::nullopt, "1.0-1", 1000, 0, {}, std::nullopt, std::nullopt, false, false, "", false,
                     std::nullopt);
    if (package) {
        app.owner = AppOwner::dpkg;
        app.package = std::move(package);
    }
    return app;
}

}  // namespace vantry::test
