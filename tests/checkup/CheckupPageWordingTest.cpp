#include "CheckupFixtures.h"

#include "checkup/CheckupPageWording.h"
#include "checkup/CheckupTuneUp.h"

#include <gtest/gtest.h>
#include <unicode/timezone.h>

#include <memory>

#include <string>
#include <vector>

namespace vantry {
namespace checkupPageWordingTest {
namespace {

using namespace std::chrono_literals;
using test::omissionOf;
using test::resultOf;

const std::string kLocale = "en_US";

CheckResult titled(CheckResult result, std::string title, Reading::ValueKind kind = Reading::ValueKind::state,
                   std::string value = "Failing") {
    result.reading.titleKey = std::move(title);
    result.reading.valueKind = kind;
    result.reading.value = std::move(value);
    return result;
}

TEST(CheckupPageWordingTest, SummaryNamesTheCountAndTheFirstFindingByUrgency) {
    const auto drive = titled(resultOf("drive.smart", CheckCategory::driveHealth, Severity::critical), "Drive faults");
    const auto storage =
        titled(resultOf("storage.free", CheckCategory::storage, Severity::warning), "Available storage");
    const auto hosts = titled(resultOf("security.hosts", CheckCategory::security, Severity::advisory), "Hosts file");
    const auto healthy = resultOf("battery.cycles", CheckCategory::battery, Severity::info);
    auto many = [](int count) {
        CheckupReport report;
        for (int index = 0; index < count; ++index)
            report.results.push_back(resultOf("x." + std::to_string(index + 10), CheckCategory::storage, Severity::advisory));
        report.results.front().reading.titleKey = "First";
        return report;
    };
    struct Case {
        CheckupReport report;
        const char* sentence;
    };
    const std::vector<Case> cases{
        {CheckupReport{.results = {healthy}}, "Nothing needs you. Checked just now · nothing has changed yet."},
        {CheckupReport{.results = {hosts, healthy, drive}},
         "Two things need you, and Drive faults is the one that matters today. Checked just now · nothing has "
         "changed yet."},
        {CheckupReport{.results = {hosts, storage, hosts, hosts}},
         "Four things need you, and Available storage is the one to do first. Checked just now · nothing has "
         "changed yet."},
        {CheckupReport{.results = {hosts}},
         "One thing needs you, starting with Hosts file. Checked just now · nothing has changed yet."},
        {many(11), "11 things need you, starting with First. Checked just now · nothing has changed yet."},
    };
    for (const auto& [report, sentence] : cases)
        EXPECT_EQ(CheckupPageWording::summary(report, "just now", kLocale), sentence);
}

TEST(CheckupPageWordingTest, WhenTextCountWordsAndRelativePhrases) {
    const Date now = Date{} + std::chrono::hours(24 * 365 * 50);
    EXPECT_EQ(CheckupPageWording::whenText(now - 59s, now, kLocale), "just now");
    EXPECT_EQ(CheckupPageWording::whenText(now - 60s, now, kLocale), "1 minute ago");
    EXPECT_EQ(CheckupPageWording::whenText(now - 5min, now, kLocale), "5 minutes ago");
    EXPECT_EQ(CheckupPageWording::whenText(now - 3h, now, kLocale), "3 hours ago");

    struct Word {
        long long count;
        const char* word;
    };
    for (const auto& [count, word] :
         std::vector<Word>{{0, "0"}, {1, "1"}, {2, "Two"}, {7, "Seven"}, {10, "Ten"}, {11, "11"}, {-2, "-2"}})
        EXPECT_EQ(CheckupPageWording::countWord(count, kLocale), word) << count;

    EXPECT_EQ(CheckupPageWording::startReassurance(std::nullopt, now, kLocale),
              "Reads settings, logs and sizes only. Nothing is opened, moved, or deleted until you choose.");
    EXPECT_EQ(CheckupPageWording::startReassurance(now - 2h, now, kLocale),
              "Last checked 2 hours ago. Reads settings, logs and sizes only. Nothing is opened, moved, or deleted "
              "until you choose.");
    EXPECT_EQ(CheckupPageWording::startHeading(""), "Check ");
    EXPECT_EQ(CheckupPageWording::startWorkingTitle("studio"), "Checking studio");
    EXPECT_EQ(CheckupPageWording::startSubheading(26, kLocale),
              "26 checks across security, startup, storage and hardware.");
}

TEST(CheckupPageWordingTest, TriageRanksBySeverityThenCategoryThenID) {
    const auto batteryCritical = resultOf("battery.condition", CheckCategory::battery, Severity::critical);
    const auto securityCritical = resultOf("security.filevault", CheckCategory::security, Severity::critical);
    const auto snapshots = resultOf("storage.snapshots", CheckCategory::storage, Severity::warning);
    const auto free = resultOf("storage.free", CheckCategory::storage, Severity::warning);
    const auto hosts = resultOf("security.hosts", CheckCategory::security, Severity::advisory);
    const auto healthy = resultOf("memory.pressure", CheckCategory::memory, Severity::info);

    auto ids = [](const std::vector<CheckResult>& results) {
        std::vector<std::string> made;
        for (const auto& result : results) made.push_back(result.id.rawValue);
        return made;
    };
    CheckupReport report{.results = {hosts, snapshots, securityCritical, healthy, free, batteryCritical}};
    EXPECT_EQ(ids(CheckupPageWording::rankedFindings(report)),
              (std::vector<std::string>{"battery.condition", "security.filevault", "storage.free", "storage.snapshots",
                                        "security.hosts"}));
    ASSERT_TRUE(CheckupPageWording::urgent(report));
    EXPECT_EQ(CheckupPageWording::urgent(report)->id.rawValue, "battery.condition");
    EXPECT_EQ(ids(CheckupPageWording::remaining(report)),
              (std::vector<std::string>{"security.filevault", "storage.free", "storage.snapshots", "security.hosts"}));

    CheckupReport noCritical{.results = {hosts, free}};
    EXPECT_FALSE(CheckupPageWording::urgent(noCritical));
    EXPECT_EQ(ids(CheckupPageWording::remaining(noCritical)), (std::vector<std::string>{"storage.free", "security.hosts"}));

    CheckupReport onlyCritical{.results = {securityCritical}};
    EXPECT_TRUE(CheckupPageWording::urgent(onlyCritical));
    EXPECT_TRUE(CheckupPageWording::remaining(onlyCritical).empty());

    EXPECT_EQ(CheckupPageWording::triagePhrase(titled(batteryCritical, "Drive faults"), kLocale),
              "Drive faults is failing");
    EXPECT_EQ(CheckupPageWording::triagePhrase(
                  titled(free, "Available storage", Reading::ValueKind::measurement, "9 GB"), kLocale),
              "Available storage");
    EXPECT_EQ(CheckupPageWording::triagePhrase(titled(hosts, "Hosts file", Reading::ValueKind::count, "2"), kLocale),
              "Hosts file");
}

TEST(CheckupPageWordingTest, FooterCountsEveryOmissionAndListsReasonsInAFixedOrder) {
    const auto helper = OmissionReason::tierNotGranted(AccessTier::privilegedHelper);
    const auto fullDisk = OmissionReason::tierNotGranted(AccessTier::fullDiskAccess);
    const auto plain = OmissionReason::tierNotGranted(AccessTier::unprivileged);
    auto reportOf = [](std::vector<OmissionReason> reasons) {
        CheckupReport report;
        int index = 0;
        for (const auto& reason : reasons)
            report.omitted.push_back(omissionOf("x." + std::to_string(index++), CheckCategory::storage, reason));
        return report;
    };
    const std::string closing = "A check that cannot run is never counted as one that passed.";
    struct Case {
        std::vector<OmissionReason> reasons;
        std::string sentence;
    };
    const std::vector<Case> cases{
        {{}, ""},
        {{fullDisk, OmissionReason::probeFailed(), fullDisk},
         "3 checks were left out: 2 need access to every folder and 1 could not be read. " + closing},
        {{OmissionReason::inapplicable()}, "1 check was left out: 1 does not apply to this computer. " + closing},
        {{OmissionReason::probeFailed(), OmissionReason::inapplicable(), OmissionReason::needsHistory(), helper},
         "4 checks were left out: 1 needs a privileged helper, 1 needs a week of readings, 1 does not apply to this "
         "computer, and 1 could not be read. " +
             closing},
        {{plain, OmissionReason::inapplicable(), OmissionReason::inapplicable()},
         "3 checks were left out: 2 do not apply to this computer. " + closing},
        {{plain}, "1 check was left out. " + closing},
    };
    for (const auto& [reasons, sentence] : cases)
        EXPECT_EQ(CheckupPageWording::footerSentence(reportOf(reasons), kLocale), sentence);
}

TEST(CheckupPageWordingTest, TheFooterNamesEachCheckLeftOutWithItsReason) {
    CheckupReport report;
    auto omit = [&report](const char* id, const char* title, OmissionReason reason, const char* why) {
        report.omitted.push_back(omissionOf(id, CheckCategory::storage, reason));
        report.omitted.back().titleKey = title;
        report.omitted.back().why = why;
    };
    omit("storage.snapshots", "Snapshots", OmissionReason::probeFailed(), "snapper could not be read");
    omit("security.firewall", "Firewall", OmissionReason::inapplicable(), "nft is not on this computer");
    omit("battery.sleep", "Sleep", OmissionReason::tierNotGranted(AccessTier::privilegedHelper), "");
    omit("battery.condition", "Battery condition", OmissionReason::needsHistory(), "");
    omit("storage.free", "Available storage", OmissionReason::probeFailed(), "");
    // The sentence's order of reasons, then the ids; a reason's own cause after it.
    EXPECT_EQ(CheckupPageWording::omittedLines(report),
              (std::vector<std::string>{"Sleep \u2014 needs the privileged helper",
                                        "Battery condition \u2014 needs a week of readings",
                                        "Firewall \u2014 does not apply to this computer: nft is not on this computer",
                                        "Available storage \u2014 could not be read",
                                        "Snapshots \u2014 could not be read: snapper could not be read"}));
    EXPECT_TRUE(CheckupPageWording::omittedLines(CheckupReport{}).empty());
}

TEST(CheckupPageWordingTest, VerbsOfferOnlyWhatThisComputerCanDo) {
    CheckupVerbContext none;
    CheckupVerbContext all{true, [](SettingsPane) { return true; }, true};
    const auto restart = ActionVerb::act("Restart now", CheckupAct::restartMac);
    const auto toNetwork = ActionVerb::navigate("See traffic", CheckupDestination::network);
    const auto toDisk = ActionVerb::navigate("Open Disk", CheckupDestination::disk);
    const auto pane = ActionVerb::settings(SettingsPane::privacyAndSecurity, "Open settings");

    // A restart only where this app can make one.
    EXPECT_FALSE(CheckupPageWording::verbLabel(restart, none));
    EXPECT_EQ(CheckupPageWording::verbLabel(restart, all), "Restart now");
    EXPECT_EQ(CheckupPageWording::verbOutcome(restart, all),
              "Restarts this computer. Everything you have open closes, so save your work first.");
    EXPECT_FALSE(CheckupPageWording::verbLabel(toNetwork, none));
    EXPECT_FALSE(CheckupPageWording::verbOutcome(toNetwork, none));
    EXPECT_EQ(CheckupPageWording::verbLabel(toNetwork, all), "See traffic");
    EXPECT_EQ(CheckupPageWording::verbOutcome(toDisk, none),
              "Takes you to Explore in Vantry. Nothing is changed on the way.");
    EXPECT_FALSE(CheckupPageWording::verbLabel(pane, none));
    EXPECT_EQ(CheckupPageWording::verbLabel(pane, all), "Open settings");
    EXPECT_EQ(CheckupPageWording::verbOutcome(pane, all),
              "Opens the desktop's settings at Privacy. Vantry changes nothing — you make the change there.");
    EXPECT_EQ(CheckupPageWording::verbOutcome(ActionVerb::settings(SettingsPane::sharing, "Open"), all),
              "Opens the desktop's settings at Sharing. Vantry changes nothing — you make the change there.");
    for (const auto& verb : {ActionVerb::tuneUp("Rebuild", MaintenanceTaskID::dns), ActionVerb::reveal("Show"),
                             ActionVerb::none()}) {
        EXPECT_FALSE(CheckupPageWording::verbLabel(verb, all));
        EXPECT_FALSE(CheckupPageWording::verbOutcome(verb, all));
    }
    EXPECT_EQ(CheckupPageWording::section(CheckupDestination::applications), DesktopSection::apps);
    EXPECT_EQ(CheckupPageWording::section(CheckupDestination::appsRunning), DesktopSection::appsRunning);
}

TEST(CheckupPageWordingTest, SheetSentencesProvenanceTilesAndFreeableSpace) {
    // The check by its title; its stored id stays what it was.
    auto filevault = resultOf("security.filevault", CheckCategory::security, Severity::critical);
    filevault.reading.titleKey = "Disk encryption";
    EXPECT_EQ(CheckupPageWording::provenance(filevault), "Disk encryption · measured · read-only");
    EXPECT_EQ(filevault.id.rawValue, "security.filevault");
    EXPECT_EQ(CheckupPageWording::nothingToDo(Severity::info), "Nothing to do — this one is fine.");
    EXPECT_EQ(CheckupPageWording::nothingToDo(Severity::warning),
              "Nothing Vantry can do from here. It is reported so you know, not so you act on it in this app.");

    CheckupReport report{.results = {filevault, resultOf("a.b", CheckCategory::storage, Severity::info),
                                     resultOf("a.c", CheckCategory::storage, Severity::info)}};
    const auto three = CheckupStat::tiles(report, 2, std::nullopt);
    ASSERT_EQ(three.size(), 3u);
    EXPECT_EQ(three[0], (CheckupStat{"needsYou", "1", "need you", CheckupStat::Emphasis::wrong}));
    EXPECT_EQ(three[1], (CheckupStat{"healthy", "2", "came back healthy", CheckupStat::Emphasis::plain}));
    EXPECT_EQ(three[2], (CheckupStat{"fixable", "2", "can be fixed here", CheckupStat::Emphasis::plain}));
    const auto four = CheckupStat::tiles(CheckupReport{}, 0, std::string("12 GB"));
    ASSERT_EQ(four.size(), 4u);
    EXPECT_EQ(four[0].emphasis, CheckupStat::Emphasis::plain);
    EXPECT_EQ(four[3], (CheckupStat{"freeable", "12 GB", "you could free up", CheckupStat::Emphasis::plain}));

    EXPECT_FALSE(CheckupPageWording::freeableText(false, 40, kLocale));
    EXPECT_FALSE(CheckupPageWording::freeableText(true, 0.04, kLocale));
    // Decimal, as Clean writes the same bytes: 0.3 GB is 300 MB, never "307 MB" nor "0 GB".
    EXPECT_EQ(CheckupPageWording::freeableText(true, 0.3, kLocale), "300 MB");
    EXPECT_EQ(CheckupPageWording::freeableText(true, 1500, kLocale), "1.5 TB");
}

TEST(CheckupPageWordingTest, ExportDatesForTheHeadingAndTheFileName) {
    // 2026-01-05 15:04 UTC.
    const Date ranAt = Date{} + std::chrono::seconds(1767625440);
    std::unique_ptr<icu::TimeZone> before(icu::TimeZone::createDefault());
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("UTC"));
    EXPECT_EQ(CheckupPageWording::exportFileDate(ranAt, kLocale), "1/5/2026");
    const std::string stamp = CheckupPageWording::exportStamp(ranAt, kLocale);
    EXPECT_TRUE(stamp.starts_with("Jan 5, 2026")) << stamp;
    EXPECT_NE(stamp.find("3:04"), std::string::npos) << stamp;
    icu::TimeZone::adoptDefault(before.release());
}

MaintenanceTask taskOf(std::string id, MaintenanceStatus status, bool admin = false, std::string message = {}) {
    MaintenanceTask task;
    task.id = std::move(id);
    task.status = status;
    task.requiresAdmin = admin;
    task.message = std::move(message);
    return task;
}

TEST(CheckupTuneUpTest, StepsPairWithListedJobsInUrgencyOrder) {
    const auto dnsWarning = resultOf("network.dns", CheckCategory::network, Severity::warning,
                                     ActionVerb::tuneUp("Flush the name cache", MaintenanceTaskID::dns));
    const auto dnsAdvisory = resultOf("network.dns2", CheckCategory::network, Severity::advisory,
                                      ActionVerb::tuneUp("Flush again", MaintenanceTaskID::dns));
    const auto spotlight = resultOf("storage.spotlight", CheckCategory::storage, Severity::advisory,
                                    ActionVerb::tuneUp("Rebuild the index", MaintenanceTaskID::spotlight));
    const CheckupReport report{.results = {dnsAdvisory, spotlight, dnsWarning}};

    const std::vector<MaintenanceTask> tasks{taskOf("dns", MaintenanceStatus::idle), taskOf("ql", MaintenanceStatus::running)};
    const auto rows = CheckupTuneUp::rows(report, tasks);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].step.because.id.rawValue, "network.dns");
    EXPECT_EQ(rows[1].step.because.id.rawValue, "network.dns2");
    EXPECT_EQ(CheckupTuneUp::label(rows[0].step), "Flush the name cache");
    EXPECT_EQ(CheckupTuneUp::taskIDs(report, tasks), (std::vector<std::string>{"dns", "dns"}));
    EXPECT_TRUE(CheckupTuneUp::taskIDs(report, {}).empty());
    // A running job the report does not ask for is no tune-up in progress.
    EXPECT_FALSE(CheckupTuneUp::isTuningUp(report, tasks));
    EXPECT_TRUE(CheckupTuneUp::isTuningUp(report, {taskOf("dns", MaintenanceStatus::running)}));
}

TEST(CheckupTuneUpTest, ProgressNoteStatusWordsAndTiers) {
    auto rowsOf = [](std::vector<MaintenanceStatus> statuses) {
        std::vector<TuneUpRow> rows;
        for (MaintenanceStatus status : statuses) rows.push_back({TuneUpStep{}, taskOf("dns", status)});
        return rows;
    };
    using enum MaintenanceStatus;
    struct Note {
        std::vector<MaintenanceStatus> statuses;
        const char* note;
    };
    for (const auto& [statuses, note] : std::vector<Note>{{{done, failed}, "1 done · 1 could not run"},
                                                         {{done, done}, "all done"},
                                                         {{done, idle, running}, "1 of 3 done"},
                                                         {{previewed, idle}, "what your findings ask for"}})
        EXPECT_EQ(CheckupTuneUp::summary(rowsOf(statuses)), note);

    struct Word {
        MaintenanceTask task;
        const char* word;
        std::optional<ChipTier> tier;
    };
    for (const auto& [task, word, tier] : std::vector<Word>{
             {taskOf("a", idle, true), "Needs permission", ChipTier::improvable},
             {taskOf("a", idle), "Ready", ChipTier::improvable},
             {taskOf("a", running), "Running", std::nullopt},
             {taskOf("a", done), "Done", ChipTier::confirmed},
             {taskOf("a", failed), "Could not run", ChipTier::wrong},
             {taskOf("a", previewed), "Ready", ChipTier::improvable},
         }) {
        EXPECT_EQ(CheckupTuneUp::statusWord(task), word);
        EXPECT_EQ(CheckupTuneUp::chipTier(task.status), tier) << word;
    }
    EXPECT_EQ(CheckupTuneUp::spokenTier(running), ChipTier::improvable);
}

}  // namespace
}  // namespace checkupPageWordingTest
}  // namespace vantry
