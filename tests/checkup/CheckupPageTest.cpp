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
    const std::optional<CheckupReport>& report() const override { return report_; }
    bool isRunning() const override { return running_; }
    std::optional<CheckCategory> currentCategory() const override { return category_; }
    int completedCount() const override { return completed_; }
    int plannedCount() const override { return planned_; }
    QCoro::Task<> run() override {
        ++runs;
        setRunning(true);
        co_return;
    }
    void cancel() override { ++cancels; }

    void setReport(std::optional<CheckupReport> report) {
        report_ = std::move(report);
        emit reportChanged();
    }
    void setRunning(bool running) {
        running_ = running;
        emit runningChanged();
    }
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
    void run(std::optional<std::vector<std::string>> only) override { runs.push_back(only.value_or(std::vector<std::string>{})); }
    std::vector<std::vector<std::string>> runs;
};

namespace {

using test::omissionOf;
using test::resultOf;

void settle() {
    for (int round = 0; round < 4; ++round) QApplication::processEvents();
}

MaintenanceTask task(std::string id, MaintenanceStatus status = MaintenanceStatus::idle) {
    MaintenanceTask made;
    made.id = std::move(id);
    made.title = made.id;
    made.status = status;
    return made;
}

// Every severity, a tune-up, a navigate verb, a restart and three omissions.
CheckupReport fullReport() {
    CheckupReport report;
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
    report.results = {drive, battery, restart, space, dns};
    report.omitted = {omissionOf("security.sip", CheckCategory::security, OmissionReason::inapplicable()),
                      omissionOf("battery.health", CheckCategory::battery, OmissionReason::needsHistory()),
                      omissionOf("stability.panics", CheckCategory::stability, OmissionReason::inapplicable())};
    return report;
}

class CheckupPageTest : public ::testing::Test {
protected:
    CheckupPageTest() {
        test::ensureApp();
        services.checkup = &service;
        services.maintenance = &maintenanceService;
        maintenance.setTasks({task("dns"), task("ql")});
    }

    CheckupPageContext context() {
        CheckupPageContext made;
        made.maintenance = &maintenance;
        made.settings = &settings;
        made.checkCount = 26;
        made.computerName = [] { return std::string("studio"); };
        made.actions.networkEnabled = [this] { return settings.features().contains(FeatureFlag::network); };
        made.actions.navigate = [this](DesktopSection section) { navigated.push_back(section); };
        made.actions.restart = [this] { ++restarts; };
        made.actions.canOpenPane = [](SettingsPane) { return false; };
        made.showError = [this](const std::string& text) { errors.push_back(text); };
        made.chooseExportPath = [this](QWidget*, const QString& suggested) -> std::optional<QString> {
            suggestedNames << suggested;
            return exportPath;
        };
        return made;
    }

    CheckupPage& page() {
        if (!page_) {
            page_ = std::make_unique<CheckupPage>(context());
            KitEnvironment::setOverrides(page_.get(), EnvironmentOverrides{.reduceMotion = true, .services = &services});
            page_->resize(1100, 900);
            page_->show();
            settle();
        }
        return *page_;
    }

    QWidget* toolbar() { return PageChrome::of(&page())->modifier().actions; }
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
    std::unique_ptr<CheckupPage> page_;
};

TEST_F(CheckupPageTest, WithoutServicesTheIdleStartPanelShowsAndItsCommandsDoNothing) {
    CheckupPage bare(context());
    bare.resize(1000, 800);
    bare.show();
    settle();
    ASSERT_TRUE(bare.startPanel());
    EXPECT_EQ(bare.startPanel()->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_TRUE(test::findText(&bare, QStringLiteral("Check studio")));
    EXPECT_TRUE(test::findText(&bare, QStringLiteral("26 checks across security, startup, storage and hardware.")));
    const PageChromeModifier& chrome = PageChrome::of(&bare)->modifier();
    EXPECT_EQ(chrome.subtitle, "Reads this computer and reports what it finds");
    EXPECT_FALSE(chrome.search);
    ASSERT_TRUE(chrome.actions);
    auto* run = chrome.actions->findChild<QAbstractButton*>(QStringLiteral("runCheckup"));
    ASSERT_TRUE(run);
    EXPECT_TRUE(run->isEnabled());
    EXPECT_FALSE(chrome.actions->findChild<QAbstractButton*>(QStringLiteral("exportReport")));
    EXPECT_FALSE(chrome.actions->findChild<QAbstractButton*>(QStringLiteral("optimize")));
    run->click();
    bare.stopCheckup();
    bare.optimize();
    bare.exportReport();
    settle();
    EXPECT_EQ(service.runs, 0);
    EXPECT_TRUE(maintenanceService.runs.empty());
    EXPECT_TRUE(suggestedNames.isEmpty());
    EXPECT_TRUE(bare.startPanel());
}

TEST_F(CheckupPageTest, RunShowsProgressAndStopAsksTheServiceToStop) {
    page();
    ASSERT_TRUE(toolbarButton("runCheckup"));
    toolbarButton("runCheckup")->click();
    settle();
    EXPECT_EQ(service.runs, 1);
    ASSERT_TRUE(page().startPanel());
    EXPECT_EQ(page().startPanel()->stage()->phase(), ScanStage::Phase::working);
    EXPECT_FALSE(toolbarButton("runCheckup")->isEnabled());
    auto* frame = qobject_cast<ScanFrameArtwork*>(page().startPanel()->stage()->artwork());
    ASSERT_TRUE(frame);
    EXPECT_TRUE(frame->framed());

    service.setProgress(CheckCategory::security, 3, 26);
    settle();
    EXPECT_TRUE(test::findText(&page(), QStringLiteral("Security")));
    WorkingReadouts* readouts = page().startPanel()->stage()->readouts();
    ASSERT_TRUE(readouts);
    EXPECT_EQ(readouts->model().heroValue, "3");
    EXPECT_EQ(readouts->model().heroUnit, "of 26 checks");
    EXPECT_EQ(readouts->model().title, "Checking studio");
    EXPECT_EQ(readouts->model().ticker, "Reading Security");

    // No plan yet: 0 of 0, measured against 1.
    service.setProgress(std::nullopt, 0, 0);
    settle();
    EXPECT_EQ(readouts->model().total, 1.0);
    EXPECT_FALSE(readouts->model().detail);
    EXPECT_FALSE(readouts->model().ticker);

    ASSERT_TRUE(readouts->stopButton());
    test::click(readouts->stopButton());
    EXPECT_EQ(service.cancels, 1);

    // The run ends without a report: back to the launch phase.
    service.setRunning(false);
    settle();
    EXPECT_EQ(page().startPanel()->stage()->phase(), ScanStage::Phase::launch);
    EXPECT_FALSE(frame->framed());
    EXPECT_TRUE(toolbarButton("runCheckup")->isEnabled());
}

TEST_F(CheckupPageTest, TheReportColumnTriageTuneUpSectionsAndFooter) {
    service.setReport(fullReport());
    page();
    EXPECT_FALSE(page().startPanel());
    EXPECT_FALSE(PageChrome::of(&page())->modifier().subtitle);
    ASSERT_TRUE(page().header());
    EXPECT_EQ(page().header()->headline()->text(), QStringLiteral("Good, with one urgent item"));
    EXPECT_EQ(page().header()->sentence()->text(),
              QStringLiteral("Four things need you, and Drive faults is the one that matters today. Checked 5 "
                             "minutes ago · nothing has changed yet."));
    ASSERT_EQ(page().header()->tiles().size(), 3u);
    EXPECT_EQ(page().header()->tiles()[0]->stat().value, "4");
    EXPECT_EQ(page().header()->tiles()[2]->stat().value, "1");  // the listed "dns" job

    ASSERT_TRUE(page().triage());
    ASSERT_TRUE(page().triage()->banner());
    EXPECT_TRUE(test::findText(page().triage()->banner(), QStringLiteral("Drive faults is failing")));
    ASSERT_EQ(page().triage()->rows().size(), 3u);
    EXPECT_EQ(page().triage()->rows()[0]->result().id.rawValue, "stability.uptime");
    EXPECT_EQ(page().triage()->rows()[1]->result().id.rawValue, "storage.free");
    EXPECT_EQ(page().triage()->rows()[2]->result().id.rawValue, "network.dns");

    ASSERT_TRUE(page().optimizeSection());
    ASSERT_EQ(page().optimizeSection()->rows().size(), 1u);
    EXPECT_TRUE(test::findText(page().optimizeSection(), QStringLiteral("what your findings ask for")));
    EXPECT_TRUE(test::findText(page().optimizeSection(), QStringLiteral("Flush the name cache")));
    ASSERT_TRUE(page().optimizeSection()->rows()[0]->chip());
    EXPECT_EQ(page().optimizeSection()->rows()[0]->chip()->value(), QStringLiteral("Ready"));

    std::vector<CheckCategory> categories;
    for (auto* section : page().sections()) categories.push_back(section->category());
    EXPECT_EQ(categories, (std::vector<CheckCategory>{CheckCategory::driveHealth, CheckCategory::battery,
                                                      CheckCategory::stability, CheckCategory::storage,
                                                      CheckCategory::network}));
    ASSERT_TRUE(page().footer() && page().footer()->sentence());
    EXPECT_EQ(page().footer()->sentence()->text(),
              QStringLiteral("3 checks were left out: 1 needs a week of readings and 2 do not apply to this computer. "
                             "A check that cannot run is never counted as one that passed."));
    // Each of the three is named under the sentence.
    ASSERT_EQ(page().footer()->omitted().size(), 3u);
    for (auto* line : page().footer()->omitted()) EXPECT_TRUE(line->text().contains(QStringLiteral(" \u2014 ")));

    ASSERT_TRUE(toolbarButton("exportReport"));
    ASSERT_TRUE(toolbarButton("optimize"));
    EXPECT_TRUE(toolbarButton("optimize")->isEnabled());
    test::click(toolbarButton("optimize"));
    ASSERT_EQ(maintenanceService.runs.size(), 1u);
    EXPECT_EQ(maintenanceService.runs[0], (std::vector<std::string>{"dns"}));

    // The job runs: a spinner in its row, Optimize off; then it fails.
    maintenance.setTasks({task("dns", MaintenanceStatus::running), task("ql")});
    settle();
    EXPECT_FALSE(toolbarButton("optimize")->isEnabled());
    ASSERT_EQ(page().optimizeSection()->rows().size(), 1u);
    EXPECT_TRUE(page().optimizeSection()->rows()[0]->spinner());
    EXPECT_EQ(page().optimizeSection()->rows()[0]->content()->accessibleValue(), QStringLiteral("Running, worth a look"));
    maintenance.setTasks({task("dns", MaintenanceStatus::failed), task("ql")});
    settle();
    EXPECT_TRUE(toolbarButton("optimize")->isEnabled());
    EXPECT_TRUE(test::findText(page().optimizeSection(), QStringLiteral("0 done · 1 could not run")));

    // A second run keeps the first report in view.
    service.setRunning(true);
    settle();
    EXPECT_TRUE(page().header());
    EXPECT_FALSE(toolbarButton("runCheckup")->isEnabled());
}

TEST_F(CheckupPageTest, WhatAReportLeavesOutOfTheColumnAndTheToolbar) {
    CheckupReport healthy;
    healthy.ranAt = std::chrono::system_clock::now();
    healthy.results = {resultOf("battery.cycles", CheckCategory::battery, Severity::info)};
    service.setReport(healthy);
    maintenance.setTasks({task("ql")});
    page();
    ASSERT_TRUE(page().header());
    EXPECT_EQ(page().header()->headline()->text(), QStringLiteral("Everything checks out"));
    EXPECT_EQ(page().header()->tiles()[0]->stat().emphasis, CheckupStat::Emphasis::plain);
    EXPECT_FALSE(page().triage());
    EXPECT_TRUE(page().optimizeSection()->isHidden());
    EXPECT_EQ(page().sections().size(), 1u);
    EXPECT_TRUE(page().footer()->isHidden());
    EXPECT_FALSE(toolbarButton("optimize"));

    // A tune-up whose job this computer does not list: no row, no Optimize, not counted as fixable.
    service.setReport(fullReport());
    settle();
    EXPECT_TRUE(page().optimizeSection()->isHidden());
    EXPECT_FALSE(toolbarButton("optimize"));
    EXPECT_EQ(page().header()->tiles()[2]->stat().value, "0");
}

TEST_F(CheckupPageTest, TheFreeableTileWaitsForADiskScanWithSomethingToFree) {
    DiskState disk;
    DiskScanState diskScan;
    CheckupPageContext withDisk = context();
    withDisk.disk = &disk;
    withDisk.diskScan = &diskScan;
    service.setReport(fullReport());
    CheckupPage shown(std::move(withDisk));
    KitEnvironment::setOverrides(&shown, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    shown.resize(1100, 900);
    shown.show();
    settle();
    auto tiles = [&shown] { return shown.header()->tiles().size(); };
    EXPECT_EQ(tiles(), 3u);
    disk.setCategories({DiskCategory{.sizeGB = 0.3}, DiskCategory{.sizeGB = 40, .isProtected = true}});
    settle();
    EXPECT_EQ(tiles(), 3u);  // no scan yet
    diskScan.setLastScanned(std::chrono::system_clock::now());
    settle();
    ASSERT_EQ(tiles(), 4u);
    EXPECT_EQ(shown.header()->tiles()[3]->stat().value, "307 MB");
    disk.setCategories({DiskCategory{.sizeGB = 0.04}});
    settle();
    EXPECT_EQ(tiles(), 3u);
}

TEST_F(CheckupPageTest, ACardOpensItsSheetWhichKeepsItsCopyUntilClosed) {
    service.setReport(fullReport());
    page();
    CheckupCard* card = nullptr;
    for (auto* section : page().sections())
        for (auto* made : section->cards())
            if (made->result().id.rawValue == "battery.cycles") card = made;
    ASSERT_TRUE(card);
    EXPECT_FALSE(card->actionButton());
    EXPECT_EQ(card->content()->accessibleValue(), QStringLiteral("212, measured"));
    test::click(card->opener());
    settle();
    ASSERT_TRUE(page().opened());
    EXPECT_EQ(page().opened()->id.rawValue, "battery.cycles");
    EXPECT_TRUE(card->opener()->isOpen());
    ASSERT_TRUE(page().presenter()->panel());
    auto* sheet = qobject_cast<CheckupSheet*>(page().presenter()->panel()->content());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->result().id.rawValue, "battery.cycles");
    EXPECT_TRUE(test::findText(sheet, QStringLiteral("Nothing to do — this one is fine.")));

    // A new report leaves the open sheet on its copy.
    CheckupReport later = fullReport();
    later.results[1].reading.value = "900";
    service.setReport(later);
    settle();
    sheet = qobject_cast<CheckupSheet*>(page().presenter()->panel()->content());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->result().reading.value, "212");

    page().presenter()->panel()->closeButton()->click();
    settle();
    EXPECT_FALSE(page().opened());
    for (auto* section : page().sections())
        for (auto* made : section->cards()) EXPECT_FALSE(made->opener()->isOpen());
}

// On a real display and with motion on, the sheet a card opens slides in and
// settles painted: its texts are in the window's pixels (it once slid in
// empty and stayed so).
TEST_F(CheckupPageTest, DISABLED_ACardsSheetSettlesPaintedOnTheDisplay) {
    test::failOnPaintWarnings();
    service.setReport(fullReport());
    CheckupPage shown(context());
    KitEnvironment::setOverrides(&shown, EnvironmentOverrides{.reduceMotion = false, .services = &services});
    shown.resize(1100, 860);
    shown.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&shown));
    QTest::qWait(300);
    CheckupCard* card = nullptr;
    for (auto* section : shown.sections())
        for (auto* made : section->cards())
            if (made->result().id.rawValue == "drive.smart") card = made;
    ASSERT_TRUE(card);
    test::click(card->opener());
    QTest::qWait(1500);  // the slide, to its end
    ASSERT_TRUE(shown.presenter()->panel());
    QWidget* panel = shown.presenter()->panel();
    ASSERT_TRUE(panel->isVisible());
    const QImage window = shown.screen()->grabWindow(shown.winId()).toImage();
    const QRect area = QRect(panel->mapTo(&shown, QPoint(0, 0)), panel->size()).intersected(window.rect());
    ASSERT_FALSE(area.isEmpty());
    // The ground is the commonest colour; the sheet's words are what differs from it.
    std::map<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); y += 2)
        for (int x = area.left(); x <= area.right(); x += 2) ++counts[window.pixel(x, y)];
    const QColor ground(std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
                            return a.second < b.second;
                        })->first);
    int ink = 0;
    for (int y = area.top(); y <= area.bottom(); y += 2) {
        for (int x = area.left(); x <= area.right(); x += 2) {
            const QColor pixel = window.pixelColor(x, y);
            if (std::abs(pixel.red() - ground.red()) + std::abs(pixel.green() - ground.green()) +
                    std::abs(pixel.blue() - ground.blue()) > 150)
                ++ink;
        }
    }
    EXPECT_GT(ink, 300) << "the sheet's area is blank on the display";
}

TEST(CheckupPageOnDisplay, ACardsSheetSettlesPainted) {
    test::runOnRealDisplay("CheckupPageTest.DISABLED_ACardsSheetSettlesPaintedOnTheDisplay");
}

TEST_F(CheckupPageTest, VerbButtonsNavigateAndHoldToRestart) {
    service.setReport(fullReport());
    page();
    auto* rows = &page().triage()->rows();
    ASSERT_EQ(rows->size(), 3u);
    // "Open Explore" on the storage finding moves to the Explore page.
    QWidget* navigate = (*rows)[1]->actionButton();
    ASSERT_TRUE(navigate);
    test::click(navigate);
    EXPECT_EQ(navigated, (std::vector<DesktopSection>{DesktopSection::disk}));
    // A tune-up verb has no button of its own.
    EXPECT_FALSE((*rows)[2]->actionButton());

    // The restart is a hold: a click does nothing, a held press restarts once.
    auto* hold = qobject_cast<HoldToConfirmButton*>((*rows)[0]->actionButton());
    ASSERT_TRUE(hold);
    QTest::mouseClick(hold, Qt::LeftButton, {}, hold->rect().center());
    EXPECT_EQ(restarts, 0);
    QTest::mousePress(hold, Qt::LeftButton, {}, hold->rect().center());
    EXPECT_TRUE(QTest::qWaitFor([this] { return restarts == 1; }, 4000));
    QTest::mouseRelease(hold, Qt::LeftButton, {}, hold->rect().center());
    settle();
    EXPECT_EQ(restarts, 1);
}

TEST_F(CheckupPageTest, TurningTheNetworkPageOnBringsBackItsVerbWithoutReopening) {
    CheckupReport report;
    report.ranAt = std::chrono::system_clock::now();
    report.results = {resultOf("network.signal", CheckCategory::network, Severity::advisory,
                               ActionVerb::navigate("See traffic", CheckupDestination::network))};
    service.setReport(report);
    page();
    ASSERT_EQ(page().sections().size(), 1u);
    EXPECT_FALSE(page().sections()[0]->cards()[0]->actionButton());
    settings.setFeatures({FeatureFlag::network});
    settle();
    ASSERT_EQ(page().sections().size(), 1u);
    ASSERT_TRUE(page().sections()[0]->cards()[0]->actionButton());
    test::click(page().sections()[0]->cards()[0]->actionButton());
    EXPECT_EQ(navigated, (std::vector<DesktopSection>{DesktopSection::network}));
}

TEST_F(CheckupPageTest, TheSheetOffersWhatTheVerbCanDoFromHere) {
    const CheckupReport report = fullReport();
    auto find = [&](const char* id) {
        for (const auto& result : report.results)
            if (result.id.rawValue == id) return result;
        return CheckResult{};
    };
    auto toNetwork = resultOf("network.signal", CheckCategory::network, Severity::warning,
                              ActionVerb::navigate("See traffic", CheckupDestination::network));
    auto pane = resultOf("security.firewall", CheckCategory::security, Severity::advisory,
                         ActionVerb::settings(SettingsPane::network, "Open settings"));
    struct Case {
        CheckResult result;
        bool action;
        bool holds;
        const char* sentence;
    };
    const std::vector<Case> cases{
        {find("battery.cycles"), false, false, "Nothing to do — this one is fine."},
        {find("network.dns"), false, false,
         "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app."},
        {toNetwork, false, false,
         "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app."},
        {pane, false, false,
         "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app."},
        {find("stability.uptime"), true, true, nullptr},
        {find("storage.free"), true, false, nullptr},
    };
    const CheckupActions actions(context().actions);
    for (const Case& c : cases) {
        CheckupSheet sheet(c.result, actions);
        EXPECT_EQ(sheet.action() != nullptr, c.action) << c.result.id.rawValue;
        if (sheet.action()) {
            EXPECT_EQ(sheet.action()->holdButton() != nullptr, c.holds) << c.result.id.rawValue;
        }
        if (c.sentence) {
            ASSERT_TRUE(sheet.remedyText());
            EXPECT_EQ(sheet.remedyText()->text(), QString::fromUtf8(c.sentence));
        }
        EXPECT_EQ(sheet.provenance()->text()->text(),
                  QString::fromStdString(c.result.id.rawValue + " · measured · read-only"));
    }
    // The Network page switched on brings its verb back.
    settings.setFeatures({FeatureFlag::network});
    CheckupSheet networkOn(toNetwork, actions);
    EXPECT_TRUE(networkOn.action());
    // Without a restart of the app's own, a restart is never offered.
    CheckupActionsContext noRestart = context().actions;
    noRestart.restart = nullptr;
    CheckupSheet withoutRestart(find("stability.uptime"), CheckupActions(noRestart));
    EXPECT_FALSE(withoutRestart.action());
}

TEST_F(CheckupPageTest, TheSheetNamesWhatTheFindingIsAbout) {
    const CheckupActions actions(context().actions);
    auto units = resultOf("startup.orphaned", CheckCategory::startup, Severity::warning,
                          ActionVerb::reveal("Show me what it is"));
    units.reading.subjects = {"backup.service", "/home/u/.config/autostart/gone.desktop"};
    CheckupSheet named(units, actions);
    ASSERT_TRUE(named.subjectsSection());
    for (const auto& subject : units.reading.subjects)
        EXPECT_TRUE(test::findText(named.subjectsSection(), QString::fromStdString(subject))) << subject;
    // A reveal verb is no action here; the names are what there is to see.
    EXPECT_FALSE(named.action());
    CheckupSheet unnamed(resultOf("storage.free", CheckCategory::storage, Severity::warning), actions);
    EXPECT_FALSE(unnamed.subjectsSection());
}

TEST_F(CheckupPageTest, ExportWritesTheReportWhereChosenAndSaysWhenItCannot) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const CheckupReport report = fullReport();
    service.setReport(report);
    page();

    exportPath = std::nullopt;
    test::click(toolbarButton("exportReport"));
    ASSERT_EQ(suggestedNames.size(), 1);
    EXPECT_TRUE(suggestedNames[0].startsWith(QStringLiteral("Vantry Checkup — studio ")));
    EXPECT_TRUE(suggestedNames[0].endsWith(QStringLiteral(".txt")));
    EXPECT_FALSE(suggestedNames[0].mid(15).contains(QLatin1Char('/')));
    EXPECT_TRUE(QDir(folder.path()).isEmpty());

    exportPath = folder.filePath(QStringLiteral("report.txt"));
    test::click(toolbarButton("exportReport"));
    const auto written = readWholeFile(exportPath->toStdString());
    ASSERT_TRUE(written);
    EXPECT_EQ(*written, CheckupReportText::exportText(report, "studio", CheckupPageWording::exportStamp(report.ranAt)));
    EXPECT_TRUE(errors.empty());

    // A folder that cannot take the file: one error naming it, nothing left behind.
    const QString gone = folder.filePath(QStringLiteral("gone"));
    exportPath = gone + QStringLiteral("/report.txt");
    test::click(toolbarButton("exportReport"));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(gone.toStdString()), std::string::npos) << errors[0];
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{QStringLiteral("report.txt")});
}

TEST(CheckupHeaderTest, TilesTakeTheirWidthsAndTheReadOnlyLinesGoWhenNarrow) {
    test::ensureApp();
    CheckupReport report;
    report.ranAt = std::chrono::system_clock::now();
    report.duration = 12;
    for (const auto& [freeable, widths] :
         std::vector<std::pair<std::optional<std::string>, std::vector<int>>>{{std::nullopt, {170, 170, 190}},
                                                                              {"12 GB", {170, 170, 190, 190}}}) {
        CheckupHeader header(report, 0, freeable);
        header.resize(1100, 300);
        header.show();
        settle();
        std::vector<int> shown;
        for (auto* tile : header.tiles()) shown.push_back(tile->width());
        EXPECT_EQ(shown, widths);
        EXPECT_TRUE(header.readOnlyColumn()->isVisible());
        EXPECT_TRUE(test::findText(&header, QStringLiteral("Read-only scan · 12 seconds")));
        header.resize(700, 300);
        settle();
        EXPECT_FALSE(header.readOnlyColumn()->isVisible());
        EXPECT_EQ(header.tiles().size(), widths.size());
    }
    // The sentence follows the clock; each block reads as one element.
    CheckupHeader header(report, 2, std::nullopt, report.ranAt);
    EXPECT_TRUE(header.sentence()->text().contains(QStringLiteral("Checked just now")));
    header.refreshWhen(report.ranAt + std::chrono::minutes(5));
    EXPECT_TRUE(header.sentence()->text().contains(QStringLiteral("Checked 5 minutes ago")))
        << header.sentence()->text().toStdString();
    EXPECT_EQ(header.titleBlock()->accessibleLabel(),
              QStringLiteral("Everything checks out. Nothing needs you. Checked 5 minutes ago · nothing has changed yet."));
    EXPECT_FALSE(header.titleBlock()->exposesChildren());
    EXPECT_EQ(header.tiles()[2]->accessibleLabel(), QStringLiteral("can be fixed here"));
    EXPECT_EQ(header.tiles()[2]->accessibleValue(), QStringLiteral("2"));
    EXPECT_FALSE(header.tiles()[2]->exposesChildren());
    EXPECT_EQ(header.readOnlyColumn()->accessibleLabel(),
              QStringLiteral("Read-only scan · 12 seconds, Nothing was changed on this computer"));
}

TEST(CheckupArtworkTest, ChecksWithoutTheirOwnPictureTakeTheirCategorys) {
    test::ensureApp();
    for (const char* id : {"network.signal", "storage.free", "storage.purgeable", "battery.cycles"})
        EXPECT_FALSE(CheckupArtwork::checkSource(id)) << id;
    ASSERT_TRUE(CheckupArtwork::checkSource("security.firewall"));
    EXPECT_EQ(*CheckupArtwork::checkSource("security.firewall"),
              SystemArtwork::Source::symbol("firewall", TileTint::orange));
    // None of the other system's pictures exist here, so every card still
    // draws something: its category's theme icon, else the folder.
    const auto result = resultOf("security.filevault", CheckCategory::security, Severity::critical);
    EXPECT_FALSE(CheckupArtwork::image(result, 36).isNull());
}

}  // namespace
}  // namespace vantry

#include "CheckupPageTest.moc"
