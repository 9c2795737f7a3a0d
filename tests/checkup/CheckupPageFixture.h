/*
 * Lets a test play both services behind the checkup page and see what the page asks of them. The
 * fakes hold plain values that a test sets, emit change signals, and count or record the calls
 * they get. The fixture wires them into the services and the page context, whose callbacks write
 * to the fixture's own lists. The page is built on the first call to page(), so a test can set a
 * report, settings or progress before it exists. After a later change, settle() lets the page
 * catch up.
 */
#pragma once

// The checkup page over a checkup service and a maintenance service driven by
// the test, with the report its tests show.
#include "CheckupFixtures.h"
#include "support/OnRealDisplay.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupReportText.h"
#include "checkup/services/CheckupServicing.h"
#include "checkup/views/CheckupArtwork.h"
#include "checkup/views/CheckupHeader.h"
#include "checkup/views/CheckupOptimizeSection.h"
#include "checkup/views/CheckupPage.h"
#include "checkup/views/CheckupSection.h"
#include "checkup/views/CheckupSheet.h"
#include "checkup/views/CheckupStart.h"
#include "checkup/views/CheckupTriage.h"
#include "disk/services/DiskScanState.h"
#include "disk/services/DiskState.h"
#include "helper/services/MaintenanceServicing.h"
#include "helper/services/MaintenanceState.h"
#include "model/services/AppServices.h"
#include "model/services/SettingsState.h"
#include "platform/AtomicFile.h"
#include "ui/views/DetailSheet.h"
#include "ui/views/DetailSheetActions.h"
#include "ui/views/DetailSheetSlots.h"
#include "ui/views/HoldToConfirmButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/ScanFrameArtwork.h"
#include "ui/views/ScanStage.h"
#include "ui/views/StatusChip.h"
#include "ui/views/WorkingReadouts.h"

#include <QApplication>
#include <QScreen>
#include <QDir>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>

namespace vantry {

// The checkup service as the page sees it, driven by the test.
class FakeCheckupService : public QObject, public CheckupServicing {
    Q_OBJECT
public:
    // Hands out a reference to the stored value, so setReport changes what an earlier caller is
    // holding.
    const std::optional<CheckupReport>& report() const override { return report_; }
    bool isRunning() const override { return running_; }
    std::optional<CheckCategory> currentCategory() const override { return category_; }
    int completedCount() const override { return completed_; }
    int plannedCount() const override { return planned_; }
    // Does no checking: it counts the call, turns running on and ends. Running stays on after the
    // task has finished, until the test calls setRunning(false), which lets a test hold the page
    // in its working state.
    QCoro::Task<> run() override {
        ++runs;
        setRunning(true);
        co_return;
    }
    // Only counts. The run goes on until the test ends it, so a test can look at the page between
    // the request and the stop.
    void cancel() override { ++cancels; }

    void setReport(std::optional<CheckupReport> report) {
        // Stored before the signal goes out, because directly connected slots read report() while
        // emit is still running.
        report_ = std::move(report);
        emit reportChanged();
    }
    void setRunning(bool running) {
        running_ = running;
        emit runningChanged();
    }
    // Writes the three values before the first signal, so a slot that reads them together never
    // sees a new category with old counts.
    void setProgress(std::optional<CheckCategory> category, int completed, int planned) {
        category_ = category;
        completed_ = completed;
        planned_ = planned;
        emit currentCategoryChanged();
        emit completedCountChanged();
        emit plannedCountChanged();
    }

    int runs = 0;
    int cancels = 0;

signals:
    void reportChanged();
    void runningChanged();
    void currentCategoryChanged();
    void completedCountChanged();
    void plannedCountChanged();

private:
    std::optional<CheckupReport> report_;
    bool running_ = false;
    std::optional<CheckCategory> category_;
    int completed_ = 0;
    int planned_ = 0;
};

class FakeMaintenance : public MaintenanceServicing {
public:
    void refresh() override {}
    // No value is recorded as an empty list, so in runs it looks the same as a call with an empty
    // list.
    void run(std::optional<std::vector<std::string>> only) override { runs.push_back(only.value_or(std::vector<std::string>{})); }
    std::vector<std::vector<std::string>> runs;
};

namespace checkuppagetest {

using test::omissionOf;
using test::resultOf;

inline void settle() {
    // Handling one event can post another, such as a layout pass after a change, so one round may
    // not be enough. The loop is bounded and does not wait for timers that are not yet due.
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

inline MaintenanceTask task(std::string id, MaintenanceStatus status = MaintenanceStatus::idle) {
    MaintenanceTask made;
    made.id = std::move(id);
    // The id doubles as the title, which makes the task easy to find in the page by its text.
    made.title = made.id;
    made.status = status;
    return made;
}

// Every severity, a tune-up, a navigate verb, a restart and three omissions.
inline CheckupReport fullReport() {
    CheckupReport report;
    // Relative to now, so the report is about five minutes old whenever the test runs; a fixed
    // date would make its age grow.
    report.ranAt = std::chrono::system_clock::now() - std::chrono::minutes(5);
    report.duration = 4.2;
    auto drive = resultOf("drive.smart", CheckCategory::driveHealth, Severity::critical);
    drive.reading = Reading{"Drive faults", "Failing", "The drive reports growing bad sectors.",
                            Reading::ValueKind::state, {}};
    auto restart = resultOf("stability.uptime", CheckCategory::stability, Severity::warning,
                            ActionVerb::act("Restart", CheckupAct::restartMac));
    restart.reading = Reading{"Uptime", "41 days", "A restart clears what has piled up.", Reading::ValueKind::measurement, {}};
    auto space = resultOf("storage.free", CheckCategory::storage, Severity::warning,
                          ActionVerb::navigate("Open Explore", CheckupDestination::disk));
    space.reading = Reading{"Available storage", "9 GB", "Below a tenth free.", Reading::ValueKind::measurement, {}};
    auto dns = resultOf("network.dns", CheckCategory::network, Severity::advisory,
                        ActionVerb::tuneUp("Flush the name cache", MaintenanceTaskID::dns));
    dns.reading = Reading{"Name lookups", "Slow", "Lookups take over a second.", Reading::ValueKind::state, {}};
    auto battery = resultOf("battery.cycles", CheckCategory::battery, Severity::info);
    battery.reading = Reading{"Battery cycles", "212", "Well within its life.", Reading::ValueKind::count, {}};
    // Not in order of urgency: the passing battery result stands second. That makes four findings
    // and one pass, with each result in a category of its own.
    report.results = {drive, battery, restart, space, dns};
    // Two reasons over three checks, split 2 + 1. Security appears only here, so it is a category
    // with an omission and no result.
    report.omitted = {omissionOf("security.sip", CheckCategory::security, OmissionReason::inapplicable()),
                      omissionOf("battery.health", CheckCategory::battery, OmissionReason::needsHistory()),
                      omissionOf("stability.panics", CheckCategory::stability, OmissionReason::inapplicable())};
    return report;
}

class CheckupPageTest : public ::testing::Test {
protected:
    // The application must exist before the first widget is made, which is why page() builds the
    // page later and not as a plain member. The services keep pointers to the fixture's own fakes.
    CheckupPageTest() {
        test::ensureApp();
        services.checkup = &service;
        services.maintenance = &maintenanceService;
        maintenance.setTasks({task("dns"), task("ql")});
    }

    // The callbacks capture this and the context points at members, so the fixture has to outlive
    // the page that takes it.
    CheckupPageContext context() {
        CheckupPageContext made;
        made.maintenance = &maintenance;
        made.settings = &settings;
        // Given separately from the report and not derived from it: fullReport() has only 5 + 3 =
        // 8 entries.
        made.checkCount = 26;
        made.computerName = [] { return std::string("studio"); };
        // Reads the settings on each call, so a test can switch the network feature after the page
        // has been built.
        made.actions.networkEnabled = [this] { return settings.features().contains(FeatureFlag::network); };
        made.actions.navigate = [this](DesktopSection section) { navigated.push_back(section); };
        made.actions.restart = [this] { ++restarts; };
        made.actions.canOpenPane = [](SettingsPane) { return false; };
        made.showError = [this](const std::string& text) { errors.push_back(text); };
        // Stands in for a file dialog, which would block the test. It notes the suggested name and
        // answers with exportPath, which is no path until the test sets one.
        made.chooseExportPath = [this](QWidget*, const QString& suggested) -> std::optional<QString> {
            suggestedNames << suggested;
            return exportPath;
        };
        return made;
    }

    CheckupPage& page() {
        if (!page_) {
            page_ = std::make_unique<CheckupPage>(context());
            // Set before show(), so the page first appears with reduced motion and with the fake
            // services. The override holds a pointer to services, which must therefore stay alive.
            KitEnvironment::setOverrides(page_.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
            page_->resize(1100, 900);
            page_->show();
            settle();
        }
        return *page_;
    }

    // Goes through page(), so asking for the toolbar also builds and shows the page if that has
    // not happened yet.
    QWidget* toolbar() { return PageChrome::of(&page())->modifier().actions; }
    // Finds the button by its object name. Null means either that there is no toolbar or that it
    // has no such button, so callers must check before clicking.
    QAbstractButton* toolbarButton(const char* name) {
        QWidget* bar = toolbar();
        return bar ? bar->findChild<QAbstractButton*>(QString::fromLatin1(name)) : nullptr;
    }

    FakeCheckupService service;
    FakeMaintenance maintenanceService;
    MaintenanceState maintenance;
    SettingsState settings;
    AppServices services;
    std::vector<DesktopSection> navigated;
    int restarts = 0;
    std::vector<std::string> errors;
    QStringList suggestedNames;
    std::optional<QString> exportPath;
    // Declared last on purpose of lifetime: members are destroyed in reverse order, so the page
    // goes before the services, states and lists it refers to.
    std::unique_ptr<CheckupPage> page_;
};

}  // namespace checkuppagetest

}  // namespace vantry
