#pragma once

// The apps, items and selections the uninstall review's tests are made of.
#include "RecordingAppsService.h"
#include "UninstallFixtures.h"
#include "apps/UninstallReviewWording.h"
#include "apps/services/AppsState.h"
#include "apps/views/UninstallReviewBody.h"
#include "apps/views/UninstallReviewOverlay.h"
#include "apps/views/UninstallRows.h"
#include "apps/views/UninstallRunBody.h"
#include "model/services/AppServices.h"
#include "model/services/PowerState.h"
#include "model/services/SettingsState.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/ValueFormatting.h"
#include "ui/views/Checkbox.h"
#include "ui/views/IconSegmentBar.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MeteredCommitButton.h"
#include "ui/views/ReadoutRow.h"
#include "ui/views/TrailingMetrics.h"
#include "ui/views/WindowedRowColumn.h"
#include "files/views/FileTreeRow.h"
#include "apps/views/AppsPageParts.h"
#include "apps/views/AppsPageParts.h"

#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry::uninstallreviewtest {

using Kind = UninstallStage::Kind;

inline UninstallApp uapp(std::string id, std::string name, std::int64_t bytes = 1000, bool departed = false,
                  bool running = false, bool cask = false) {
    UninstallApp app;
    app.id = std::move(id);
    app.name = std::move(name);
    app.bundleBytes = bytes;
    app.isDeparted = departed;
    app.isRunning = running;
    app.isCask = cask;
    return app;
}

inline UninstallItem uitem(std::string appID, std::string path, std::int64_t bytes, AttributionEvidence evidence,
                    std::string domain = "Application Support", bool privileged = false, bool helper = false) {
    UninstallItem item;
    item.appID = std::move(appID);
    item.path = std::move(path);
    item.sizeBytes = bytes;
    item.evidence = evidence;
    item.domain = std::move(domain);
    item.requiresPrivilege = privileged;
    item.helperAvailable = helper;
    return item;
}

inline UninstallReviewPlan planOf(std::vector<UninstallApp> apps, std::vector<UninstallItem> items = {},
                           DisposalPreference disposal = DisposalPreference::trash) {
    return {std::move(apps), std::move(items), disposal};
}

inline UninstallRun runOf(const std::vector<UninstallApp>& apps, std::vector<UninstallStage> stages, bool running,
                   DisposalPreference disposal = DisposalPreference::trash, std::int64_t freed = 0) {
    UninstallRun run;
    for (std::size_t i = 0; i < apps.size(); ++i) {
        run.order.push_back(apps[i].id);
        run.stages[apps[i].id] = stages[i];
    }
    run.processed = apps;
    run.isRunning = running;
    run.disposal = disposal;
    run.freedBytes = freed;
    return run;
}

inline UninstallSelection chosen(std::set<std::string> apps, std::set<std::string> paths = {}) {
    return {std::move(apps), std::move(paths), {}};
}

}  // namespace vantry::uninstallreviewtest
