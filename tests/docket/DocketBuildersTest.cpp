#include "DocketFixtures.h"

#include "docket/DocketBuilders.h"
#include "ui/ValueFormatting.h"

#include <gtest/gtest.h>

namespace vantry {
namespace docketBuildersTest {
namespace {

using DocketReadings::UpdatesTaskMemo;
using DocketReadings::almostOutOfSpaceTask;
using DocketReadings::appNameList;
using DocketReadings::backupAbout;
using DocketReadings::backupTask;
using DocketReadings::culpritFigure;
using DocketReadings::leftoverBytes;
using DocketReadings::leftoversTask;
using DocketReadings::loginItemSince;
using DocketReadings::loginItemsTask;
using DocketReadings::microphoneMutedTask;
using DocketReadings::runningSlowTask;
using DocketReadings::runningSlowTasks;
using DocketReadings::temporaryFilesTask;
using DocketReadings::unusedAppsTask;
using DocketReadings::updatesCost;
using DocketReadings::updatesTask;
using test::daysBefore;
using test::kDocketNow;
using test::DefaultLocale;

// MARK: - Space and microphone

TEST(DocketBuildersTest, SpaceIsRaisedBelowATenthOfTheDisk) {
    DefaultLocale locale;
    struct Case {
        double free, total;
        bool raised;
    };
    for (const Case& c : {Case{49.9, 500, true}, Case{50, 500, false}, Case{0, 500, true}, Case{10, 0, false},
                          Case{10, -5, false}, Case{500, 500, false}}) {
        EXPECT_EQ(almostOutOfSpaceTask(c.free, c.total).has_value(), c.raised) << c.free << " of " << c.total;
    }
    const auto task = almostOutOfSpaceTask(49.9, 500);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->id, "almostOutOfSpace");
    EXPECT_EQ(task->muteKey, "almostOutOfSpace");
    EXPECT_EQ(task->claim, "This computer has 49.9 GB left");
    EXPECT_EQ(task->lede, "free, of 500 GB");
    EXPECT_EQ(task->row, "Only 49.9 GB left");
    EXPECT_EQ(task->value, "49.9 GB");
    EXPECT_NEAR(*task->hero.share, 0.0998, 1e-9);
    // The card's figure is the free space as every page writes it, never rounded apart.
    EXPECT_EQ(task->hero.figure, (DocketFigure{"49.9", "GB"}));
    EXPECT_EQ(task->hero.archetype, DocketArchetype::reclaim);
    EXPECT_EQ(task->verdict, "this computer has almost run out of space");
    EXPECT_FALSE(task->irreversible);
    // A terabyte and more free is written in terabytes with two decimals.
    const auto big = almostOutOfSpaceTask(1234, 20'000);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->value, "1.23 TB");
    EXPECT_EQ(big->hero.figure, (DocketFigure{"1.23", "TB"}));
}

TEST(DocketBuildersTest, TheMicrophoneTaskCarriesItsReceiptFromTheStart) {
    EXPECT_FALSE(microphoneMutedTask(false));
    const auto task = microphoneMutedTask(true);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->id, "microphoneMuted");
    EXPECT_EQ(task->claim, "Your microphone is muted");
    EXPECT_EQ(task->lede, task->claim);
    EXPECT_EQ(task->settled, (DocketSettled{"Your microphone is on", "Everything can hear you again"}));
    EXPECT_EQ(task->muteLabel, "Stop telling me about the microphone");
    EXPECT_FALSE(task->running);
}

// MARK: - Running slow

DiagnosisFinding finding(std::string id, DiagnosisSeverity severity, std::optional<DiagnosisAction> action) {
    return DiagnosisFinding{std::move(id), "title", "detail", severity, std::move(action)};
}

TEST(DocketBuildersTest, RunningSlowMakesOneTaskPerActionableFindingBySeverity) {
    DefaultLocale locale;
    using S = DiagnosisSeverity;
    const std::map<std::int32_t, double> footprints{{10, 1.5}, {11, 0.5}, {20, 0.8}, {21, 4.0}};
    const std::vector<DiagnosisFinding> findings{
        finding("w1", S::warn, DiagnosisActions::CloseProject{"Big Project", {10, 11, 99}, "code"}),
        finding("e", S::error, DiagnosisActions::QuitPid{20, "Renderer", 777}),
        finding("coach", S::error, DiagnosisActions::Coach{"Close some tabs"}),
        finding("none", S::error, std::nullopt),
        finding("w2", S::warn, DiagnosisActions::FreeMemory{}),
        finding("i", S::info, DiagnosisActions::QuitPid{30, "Renderer", 0}),
    };
    const auto tasks = runningSlowTasks(findings, footprints, 0);
    std::vector<std::string> ids;
    for (const auto& task : tasks) ids.push_back(task.id);
    EXPECT_EQ(ids, (std::vector<std::string>{"slow:e", "slow:w1", "slow:w2", "slow:i"}));

    const DocketTask& quit = tasks[0];
    EXPECT_EQ(quit.claim, "Renderer is why this computer feels slow");
    EXPECT_EQ(quit.hero.figure, DocketFigure::gigabytes(0.8));  // the one pid only
    EXPECT_EQ(quit.verb, "Quit Renderer");
    EXPECT_EQ(quit.holdingVerb, "Keep holding to quit Renderer");
    EXPECT_TRUE(quit.irreversible);
    EXPECT_EQ(quit.muteKey, "runningSlow:Renderer");
    EXPECT_EQ(quit.settled, (DocketSettled{"Renderer quit", "It is no longer taking a share of this computer"}));

    const DocketTask& close = tasks[1];
    EXPECT_EQ(close.lede, "Big Project is using the most memory");
    EXPECT_EQ(close.ledeEmphasis, std::vector<std::string>{"Big Project"});
    EXPECT_EQ(close.hero.figure, DocketFigure::gigabytes(2.0));  // 1.5 + 0.5; pid 99 adds nothing
    EXPECT_EQ(close.holdingVerb, "Keep holding to close Big Project");
    EXPECT_TRUE(close.irreversible);
    EXPECT_EQ(close.muteLabel, "Never mention Big Project");

    const DocketTask& memory = tasks[2];
    EXPECT_EQ(memory.claim, "This computer is running low on memory");
    EXPECT_EQ(memory.verdict, "this computer is running low on memory");
    EXPECT_FALSE(memory.hero.figure);  // no swap in use
    EXPECT_FALSE(memory.irreversible);
    EXPECT_FALSE(memory.holdingVerb);
    EXPECT_EQ(memory.muteKey, "runningSlow");

    // Two findings for one app: two ids, one mute key.
    EXPECT_EQ(tasks[3].muteKey, quit.muteKey);
    EXPECT_FALSE(tasks[3].hero.figure);  // pid 30 not in the map

    EXPECT_TRUE(runningSlowTasks({}, footprints, 3).empty());
    EXPECT_EQ(runningSlowTask(findings[4], {}, 2.5)->hero.figure, DocketFigure::gigabytes(2.5));
    EXPECT_FALSE(culpritFigure({10}, {}));
    EXPECT_FALSE(culpritFigure({10}, {{10, 0.0}}));
}

// A card's figure is of the kind its finding is about: a process burning the
// processor shows its processor share, one growing in memory its bytes,
// whatever its memory footprint is.
TEST(DocketBuildersTest, ACulpritsFigureIsOfItsFindingsOwnKind) {
    DefaultLocale locale;
    const std::map<std::int32_t, double> footprints{{20, 0.000267}};
    struct Case {
        const char* what;
        std::optional<DiagnosisFigure> figure;
        DocketFigure shown;
    };
    const std::vector<Case> cases{
        {"burning the processor", DiagnosisFigure{87.4, ReadingUnit::percent}, DocketFigure{"87", std::string("%")}},
        {"growing in memory", DiagnosisFigure{3.2e9, ReadingUnit::bytes}, DocketFigure::gigabytes(3.2)},
        {"no figure of its own: its footprint", std::nullopt, DocketFigure::gigabytes(0.000267)},
    };
    for (const auto& c : cases) {
        DiagnosisFinding made = finding("cpu", DiagnosisSeverity::warn, DiagnosisActions::QuitPid{20, "Renderer", 777});
        made.figure = c.figure;
        const auto task = runningSlowTask(made, footprints, 0);
        ASSERT_TRUE(task) << c.what;
        EXPECT_EQ(task->hero.figure, c.shown) << c.what;
    }
}

// MARK: - Backup, updates, temporary files

TEST(DocketBuildersTest, BackupAfterAWeekOrNeverSetUp) {
    DefaultLocale locale;
    using namespace BackupStates;
    struct Case {
        const char* name;
        std::optional<BackupStatus> backup;
        std::optional<std::string> claim;
        std::optional<std::string> word;
        std::optional<std::string> row;
    };
    const Date sixDays23h = kDocketNow - std::chrono::hours(6 * 24 + 23);
    const std::vector<Case> cases{
        {"6 days 23 hours", Idle{sixDays23h}, {}, {}, {}},
        {"exactly 7 days", Idle{daysBefore(kDocketNow, 7)}, "The last backup was a week ago", "1 week",
         "A week since a backup"},
        {"13.9 days", Idle{daysBefore(kDocketNow, 13.9)}, "The last backup was a week ago", "1 week",
         "A week since a backup"},
        {"20 days", Idle{daysBefore(kDocketNow, 20)}, "The last backup was two weeks ago", "2 weeks",
         "Two weeks since a backup"},
        {"in the future", Idle{daysBefore(kDocketNow, -30)}, {}, {}, {}},
        {"under way", Running{0.5}, {}, {}, {}},
        {"unknown", Unknown{}, {}, {}, {}},
        {"no backup tool", std::nullopt, {}, {}, {}},
        {"never set up", NotConfigured{}, "This computer has never been backed up", "Never",
         "This computer has no backup"},
    };
    for (const auto& c : cases) {
        const auto task = backupTask(c.backup, kDocketNow, true);
        ASSERT_EQ(task.has_value(), c.claim.has_value()) << c.name;
        if (!task) continue;
        EXPECT_EQ(task->claim, *c.claim) << c.name;
        EXPECT_EQ(task->hero.word, c.word) << c.name;
        EXPECT_EQ(task->row, *c.row) << c.name;
        EXPECT_EQ(task->hero.archetype, DocketArchetype::gap) << c.name;
        EXPECT_EQ(task->about, backupAbout()) << c.name;
        EXPECT_EQ(task->muteKey, "backup") << c.name;
    }
    EXPECT_EQ(backupTask(NotConfigured{}, kDocketNow, true)->verb, "Set up a backup");
    // Where the backup settings cannot be opened the verb is not offered.
    EXPECT_EQ(backupTask(NotConfigured{}, kDocketNow, false)->verb, "");
    EXPECT_EQ(backupTask(Idle{daysBefore(kDocketNow, 30)}, kDocketNow, false)->verb, "");
}

const std::optional<std::string> kUpdater = std::string("GNOME Software");

PendingUpdate update(std::string name, std::optional<std::string> version, bool system,
                     std::optional<std::int64_t> size) {
    return PendingUpdate{name, std::move(version), "id:" + name, system, size};
}

TEST(DocketBuildersTest, UpdatesOnlyOnceReadAndATotalOnlyWhenEverySizeIsKnown) {
    DefaultLocale locale;
    const std::vector<PendingUpdate> three{update("apt", "2.6.2", true, 1'500'000),
                                           update("curl", std::nullopt, false, std::nullopt),
                                           update("vim", "9.0", false, 500'000)};
    EXPECT_FALSE(updatesTask(three, std::nullopt, kUpdater));  // never read: a stale list says nothing
    EXPECT_FALSE(updatesTask({}, kDocketNow, kUpdater));

    const auto unknownTotal = updatesTask(three, kDocketNow, kUpdater);
    ASSERT_TRUE(unknownTotal);
    EXPECT_EQ(unknownTotal->claim, "Three updates are waiting");
    EXPECT_EQ(unknownTotal->row, "Three updates waiting");
    // Nothing marked as a security update: no security hole is claimed.
    EXPECT_EQ(unknownTotal->note, "The download size is not known yet");
    EXPECT_EQ(unknownTotal->cost, "One of them is for the system");
    EXPECT_TRUE(unknownTotal->costEmphasis.empty());
    EXPECT_FALSE(unknownTotal->value);
    EXPECT_EQ(unknownTotal->hero.count, 3);
    ASSERT_EQ(unknownTotal->evidence.size(), 3u);
    EXPECT_EQ(unknownTotal->evidence[0], (DocketEvidenceItem{"id:apt", "apt", "2.6.2 · 1.5 MB", std::nullopt}));
    EXPECT_EQ(unknownTotal->evidence[1].detail, "");  // neither version nor size
    EXPECT_EQ(unknownTotal->evidence[2].detail, "9.0 · 500 kB");

    const auto one = updatesTask({update("vim", "9.0", false, 2'000'000)}, kDocketNow, kUpdater);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->claim, "One update is waiting");
    EXPECT_EQ(one->lede, "update is waiting to install");
    EXPECT_EQ(one->note, "2 MB to download and unpack");
    EXPECT_EQ(one->cost, "2 MB to download");
    EXPECT_EQ(one->costEmphasis, std::vector<std::string>{"2 MB"});
    EXPECT_EQ(one->value, "2 MB");
    // The updater by the name the Updates page opens it by.
    EXPECT_EQ(one->verb, "Open GNOME Software");
    EXPECT_EQ(updatesTask({update("vim", "9.0", false, 2)}, kDocketNow, std::string("KDE Discover"))->verb,
              "Open KDE Discover");
    EXPECT_EQ(updatesTask({update("vim", "9.0", false, 2)}, kDocketNow, std::nullopt)->verb, "");

    const auto zero = updatesTask({update("a", std::nullopt, false, 0), update("b", std::nullopt, true, 0)}, kDocketNow, kUpdater);
    ASSERT_TRUE(zero);
    EXPECT_EQ(zero->note, formatByteCount(0) + " to download and unpack");
    EXPECT_EQ(zero->evidence[0].detail, formatByteCount(0));
    EXPECT_EQ(zero->cost, formatByteCount(0) + " to download · one of them is for the system");
    EXPECT_EQ(updatesCost(std::nullopt, false, false), "The download size is not known yet");
    EXPECT_EQ(updatesCost(std::nullopt, false, true), "Some of them close a security hole that is open until you install it");
    EXPECT_EQ(updatesCost(1'000'000, false, true), "1 MB to download") << "a known total is said first";

    // The package system marks one as a security update (apt: from a security suite).
    std::vector<PendingUpdate> marked = three;
    marked[1].security = true;
    const auto secure = updatesTask(marked, kDocketNow, kUpdater);
    ASSERT_TRUE(secure);
    EXPECT_EQ(secure->note, "Some of them close a security hole");
    EXPECT_EQ(secure->cost, "Some of them close a security hole that is open until you install it");
}

TEST(DocketBuildersTest, TheUpdatesMemoAnswersAsAFreshTaskWouldAfterEveryChange) {
    DefaultLocale locale;
    const std::vector<PendingUpdate> two{update("apt", "2.6.2", true, 1'500'000), update("vim", "9.0", false, 500'000)};
    std::vector<PendingUpdate> resized = two;
    resized[1].sizeBytes = 700'000;
    const Date later = kDocketNow + std::chrono::hours(1);
    const struct {
        const char* what;
        std::vector<PendingUpdate> updates;
        std::optional<Date> readAt;
        std::optional<std::string> updater;
    } steps[] = {
        {"never read", two, std::nullopt, kUpdater},
        {"read", two, kDocketNow, kUpdater},
        {"asked again", two, kDocketNow, kUpdater},
        {"another updater", two, kDocketNow, std::string("Software Updater")},
        {"no updater to open", two, kDocketNow, std::nullopt},
        {"a size changed", resized, kDocketNow, std::nullopt},
        {"one fewer", {two[0]}, kDocketNow, std::nullopt},
        {"read again, the same list", {two[0]}, later, std::nullopt},
        {"none left", {}, later, std::nullopt},
        {"the first list back", two, kDocketNow, kUpdater},
    };
    UpdatesTaskMemo memo;
    for (const auto& step : steps)
        EXPECT_EQ(memo.task(step.updates, step.readAt, step.updater), updatesTask(step.updates, step.readAt, step.updater))
            << step.what;
}

TEST(DocketBuildersTest, TemporaryFilesShareOfTheFreeSpace) {
    DefaultLocale locale;
    EXPECT_FALSE(temporaryFilesTask(std::nullopt, 100));
    EXPECT_FALSE(temporaryFilesTask(0, 100));
    struct Case {
        std::int64_t bytes;
        double free;
        double share;
        std::optional<std::string> note;
    };
    for (const Case& c : {Case{1, 100, 1e-11, "of 100 GB free"}, Case{2'000'000'000, 100, 0.02, "of 100 GB free"},
                          Case{300'000'000'000, 100, 1.0, "of 100 GB free"}, Case{5'000, 0, 0, std::nullopt},
                          Case{5'000, -4, 0, std::nullopt}}) {
        const auto task = temporaryFilesTask(c.bytes, c.free);
        ASSERT_TRUE(task) << c.bytes;
        EXPECT_NEAR(*task->hero.share, c.share, 1e-12) << c.bytes << " of " << c.free;
        EXPECT_EQ(task->hero.note, c.note) << c.bytes << " of " << c.free;
    }
    const auto task = temporaryFilesTask(2'000'000'000, 100);
    EXPECT_EQ(task->claim, "2 GB of temporary files");
    EXPECT_EQ(task->verb, "Clean up 2 GB\u2026");
    EXPECT_EQ(task->hero.figure, (DocketFigure{"2", "GB"}));
    EXPECT_EQ(task->value, "2 GB");
}

// MARK: - Leftovers

AttributedPath path(std::int64_t bytes, AttributionEvidence evidence, bool privileged = false) {
    AttributedPath p;
    p.path = "/home/u/.config/x" + std::to_string(bytes);
    p.sizeBytes = bytes;
    p.evidence = evidence;
    p.requiresPrivilege = privileged;
    return p;
}

DepartedApp departed(std::string bundlePath, std::string name, std::optional<std::string> bundleID) {
    FootprintIdentity identity;
    identity.displayName = std::move(name);
    identity.bundleID = std::move(bundleID);
    return DepartedApp{std::move(bundlePath), identity};
}

AppFootprint footprint(const std::string& bundlePath, std::vector<AttributedPath> paths) {
    AppFootprint f;
    f.bundlePath = bundlePath;
    f.paths = std::move(paths);
    return f;
}

TEST(DocketBuildersTest, LeftoversCountOnlyStrongEvidenceAndPrivilegedPathsWithTheHelper) {
    using E = AttributionEvidence;
    const std::vector<DepartedApp> apps{departed("/a.app", "Alpha", "org.a"), departed("/a.app", "Alpha", "org.a")};
    const std::map<std::string, AppFootprint> footprints{
        {"/a.app", footprint("/a.app", {path(100, E::containerMetadata), path(20, E::bundleIDAnchored),
                                        path(3, E::appPrivateName), path(4000, E::spotlightIndex),
                                        path(5000, E::appGroup), path(6000, E::teamID), path(7000, E::embeddedName),
                                        path(8000, E::normalizedName), path(900, E::containerMetadata, true)})}};
    EXPECT_EQ(leftoverBytes(apps, footprints, false), 123);  // one record per bundle path
    EXPECT_EQ(leftoverBytes(apps, footprints, true), 1023);
    EXPECT_EQ(leftoverBytes(apps, {}, true), 0);
}

TEST(DocketBuildersTest, LeftoversWaitForEveryFootprintAndAskForAccessFirst) {
    DefaultLocale locale;
    using E = AttributionEvidence;
    const auto alpha = departed("/a.app", "Alpha", "org.a");
    const auto beta = departed("/b.app", "Beta", std::nullopt);
    const std::map<std::string, AppFootprint> footprints{
        {"/a.app", footprint("/a.app", {path(2'000'000, E::containerMetadata)})},
        {"/b.app", footprint("/b.app", {path(500'000, E::spotlightIndex)})}};

    EXPECT_FALSE(leftoversTask({}, footprints, {}, false, false, true));
    // One still being measured: nothing, even with another ready.
    EXPECT_FALSE(leftoversTask({alpha, beta}, footprints, {"/b.app"}, false, false, true));
    // Only weak evidence: nothing counted, no task.
    EXPECT_FALSE(leftoversTask({beta}, footprints, {}, false, false, true));

    // No Full Disk Access: the ask, even when nothing would be counted.
    const auto ask = leftoversTask({beta}, footprints, {}, false, false, false);
    ASSERT_TRUE(ask);
    EXPECT_EQ(ask->glyph, "eye");
    EXPECT_EQ(ask->claim, "Beta may have left files behind");
    EXPECT_EQ(ask->id, "leftovers");
    EXPECT_EQ(ask->muteKey, "leftovers");  // no bundle id
    EXPECT_EQ(ask->muteLabel, "Never mention Beta");
    EXPECT_EQ(ask->about.find("You have Vantry set"), std::string::npos);
    EXPECT_EQ(ask->hero.archetype, DocketArchetype::culprit);
    EXPECT_FALSE(ask->hero.count);
    // One app recorded twice is one subject of the ask.
    const auto twice = leftoversTask({alpha, alpha}, footprints, {}, false, false, false);
    EXPECT_EQ(twice->claim, "Alpha may have left files behind");
    EXPECT_EQ(twice->muteKey, "leftovers:org.a");
    EXPECT_EQ(twice->id, "leftovers:org.a");
    EXPECT_EQ(twice->evidence.size(), 1u);
    const auto pair = leftoversTask({alpha, beta, alpha}, footprints, {}, false, false, false);
    EXPECT_EQ(pair->claim, "Two apps may have left files behind");
    EXPECT_EQ(pair->hero.count, 2);
    EXPECT_EQ(pair->artwork.size(), 2u);

    const auto sole = leftoversTask({alpha}, footprints, {}, false, false, true);
    ASSERT_TRUE(sole);
    EXPECT_EQ(sole->id, "leftovers");
    EXPECT_EQ(sole->muteKey, "leftovers:org.a");
    EXPECT_EQ(sole->claim, "Alpha left 2 MB behind.");
    EXPECT_EQ(sole->verb, "See what Alpha left");
    EXPECT_EQ(sole->cost, "2 MB · it goes to the Trash, so you can put it back");
    EXPECT_EQ(sole->note, "Move the remaining leftovers to the Trash.");
    EXPECT_EQ(sole->hero.archetype, DocketArchetype::roster);
    EXPECT_EQ(sole->hero.count, 1);
    EXPECT_EQ(sole->artwork, std::vector<WidgetArtworkRef>{WidgetArtworkRef::remembered("/a.app")});
    const auto permanent = leftoversTask({alpha}, footprints, {}, false, true, true);
    EXPECT_EQ(permanent->cost, "2 MB · deleted for good, with no copy in the Trash");
    EXPECT_NE(permanent->about.find("nothing goes to the Trash"), std::string::npos);

    // Four apps: a capital count word, three icons, every app in the evidence.
    std::vector<DepartedApp> four{alpha, beta, departed("/c.app", "Gamma", "org.c"), departed("/d.app", "Delta", {})};
    const auto many = leftoversTask(four, footprints, {}, false, false, true);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->claim, "Four apps left 2 MB behind.");
    EXPECT_EQ(many->row, "Four apps left files behind");
    EXPECT_EQ(many->muteLabel, "Never offer this");
    EXPECT_EQ(many->artwork.size(), 3u);
    ASSERT_EQ(many->evidence.size(), 4u);
    EXPECT_EQ(many->evidence[0].detail, "2 MB");
    EXPECT_EQ(many->evidence[2].detail, formatByteCount(0));
}

// One app whose survey never produced a footprint (and none is being made)
// counts as finished with nothing left; it hides no other app's leftovers.
TEST(DocketBuildersTest, AFailedFootprintSurveyDoesNotHideTheOthersLeftovers) {
    DefaultLocale locale;
    const auto alpha = departed("/a.app", "Alpha", "org.a");
    const auto lost = departed("/lost.app", "Lost", "org.lost");
    const std::map<std::string, AppFootprint> footprints{
        {"/a.app", footprint("/a.app", {path(3'000'000, AttributionEvidence::bundleIDAnchored)})}};
    const auto task = leftoversTask({alpha, lost}, footprints, {}, false, false, true);
    ASSERT_TRUE(task);
    EXPECT_EQ(task->claim, "Two apps left 3 MB behind.");
    EXPECT_FALSE(leftoversTask({lost}, {}, {}, false, false, true));
}

// MARK: - Login items and unused apps

BTMItem item(std::string name, BTMItem::Section section, bool enabled, std::optional<std::string> appPath) {
    BTMItem i;
    i.id = "id:" + name;
    i.name = std::move(name);
    i.developer = "Maker";
    i.section = section;
    i.enabled = enabled;
    i.appPath = std::move(appPath);
    return i;
}

TEST(DocketBuildersTest, LoginItemsAreTheEnabledOpenAtLoginItemsOnceReadable) {
    DefaultLocale locale;
    using S = BTMItem::Section;
    const std::map<std::string, Date> lastOpened{{"/chat.app", daysBefore(kDocketNow, 29)},
                                                 {"/drive.app", daysBefore(kDocketNow, 400)}};
    const auto chat = item("Chat", S::openAtLogin, true, "/chat.app");
    const auto drive = item("Drive", S::openAtLogin, true, "/drive.app");
    EXPECT_FALSE(loginItemsTask({chat}, true, false, lastOpened, kDocketNow));   // not readable
    EXPECT_FALSE(loginItemsTask({chat}, false, true, lastOpened, kDocketNow));   // not scanned
    EXPECT_FALSE(loginItemsTask({item("Agent", S::allowInBackground, true, "/x.app"),
                                 item("Off", S::openAtLogin, false, "/y.app")},
                                true, true, lastOpened, kDocketNow));

    const auto one = loginItemsTask({chat}, true, true, lastOpened, kDocketNow);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->claim, "One app opens itself when you log in");
    EXPECT_EQ(one->lede, "Chat opens itself when you log in");
    EXPECT_EQ(one->note, "It starts before you ask it to");  // opened 29 days ago
    EXPECT_EQ(one->value, "1");
    EXPECT_EQ(one->hero.archetype, DocketArchetype::toll);
    EXPECT_EQ(one->hero.note, "every login");

    const auto stale = loginItemsTask({drive}, true, true, lastOpened, kDocketNow);
    ASSERT_TRUE(stale);
    EXPECT_EQ(stale->note, "You have not opened it since " + std::string(loginItemSince(drive, lastOpened, kDocketNow)->substr(29)));
    EXPECT_EQ(stale->note.rfind("You have not opened it since ", 0), 0u);
    EXPECT_FALSE(loginItemSince(drive, {}, kDocketNow));
    EXPECT_FALSE(loginItemSince(std::nullopt, lastOpened, kDocketNow));

    // Two long-unopened items: no since text with more than one item.
    const auto two = loginItemsTask({chat, drive}, true, true, lastOpened, kDocketNow);
    EXPECT_EQ(two->note, "They start before you ask them to");
    EXPECT_EQ(two->claim, "Two apps open themselves when you log in");
    EXPECT_EQ(two->lede, "two apps open themselves at login");

    // Five items, the first three without an app: no artwork, five evidence rows.
    std::vector<BTMItem> five;
    for (const char* name : {"A", "B", "C"}) five.push_back(item(name, S::openAtLogin, true, std::nullopt));
    five.push_back(chat);
    five.push_back(drive);
    const auto fiveTask = loginItemsTask(five, true, true, lastOpened, kDocketNow);
    EXPECT_TRUE(fiveTask->artwork.empty());
    ASSERT_EQ(fiveTask->evidence.size(), 5u);
    EXPECT_EQ(fiveTask->evidence[3], (DocketEvidenceItem{"id:Chat", "Chat", "Maker", "/chat.app"}));
    EXPECT_EQ(fiveTask->row, "Five apps open at login");
}

TEST(DocketBuildersTest, TheSinceTextIsTheMonthAndYearOfTheLastOpening) {
    DefaultLocale locale;
    // 2024-03-15 12:00 UTC
    const Date march = Date{} + std::chrono::seconds(1'710'504'000);
    const auto text = loginItemSince(item("Drive", BTMItem::Section::openAtLogin, true, "/d.app"),
                                     {{"/d.app", march}}, march + std::chrono::hours(24 * 30));
    EXPECT_EQ(text, "You have not opened it since March 2024");
    EXPECT_FALSE(loginItemSince(item("Drive", BTMItem::Section::openAtLogin, true, "/d.app"), {{"/d.app", march}},
                                march + std::chrono::hours(24 * 30) - std::chrono::seconds(1)));
}

InstalledApp appWithSizes(std::string name, std::int64_t appBytes, std::int64_t assocBytes, std::optional<Date> lastUsed) {
    return InstalledApp("id:" + name, name, "/apps/" + name + ".app", std::nullopt, "1", appBytes, assocBytes, {},
                        lastUsed, std::nullopt, false, false, "", false, std::nullopt);
}

TEST(DocketBuildersTest, UnusedAppsNameUpToThreeAndNeverPromiseTheTrashForPermanentRemovals) {
    DefaultLocale locale;
    const auto clock = [] { return kDocketNow; };
    EXPECT_FALSE(unusedAppsTask({}, false, clock));

    const auto one = unusedAppsTask({appWithSizes("Atlas", 1'000'000, 0, daysBefore(kDocketNow, 400))}, false, clock);
    ASSERT_TRUE(one);
    EXPECT_EQ(one->claim, "Atlas has not been opened in a year");
    EXPECT_EQ(one->lede, "app unopened in a year");
    EXPECT_EQ(one->verb, "Review the app");
    EXPECT_EQ(one->row, "One app unopened in a year");
    EXPECT_EQ(one->note, "It goes to the Trash, so you can put it back");
    EXPECT_EQ(one->evidence[0].detail, "Last opened 13 months ago");

    const auto three = unusedAppsTask({appWithSizes("Atlas", 1, 0, {}), appWithSizes("Bolt", 1, 0, {}), appWithSizes("Comet", 1, 0, {})}, false,
                                      clock);
    EXPECT_EQ(three->claim, "Atlas, Bolt, and Comet have not been opened in a year");
    EXPECT_FALSE(three->evidence[0].detail);  // no last use: no detail

    std::vector<InstalledApp> four{appWithSizes("Atlas", 1'000'000, 500'000, daysBefore(kDocketNow, 45)),
                                   appWithSizes("Bolt", 2'000'000, 0, daysBefore(kDocketNow, 20)), appWithSizes("Comet", 0, 0, {}),
                                   appWithSizes("Dune", 0, 500'000, daysBefore(kDocketNow, 800))};
    const auto many = unusedAppsTask(four, false, clock);
    ASSERT_TRUE(many);
    EXPECT_EQ(many->claim, "Four apps have not been opened in a year");
    EXPECT_EQ(many->verb, "Review the four apps");
    EXPECT_EQ(many->artwork.size(), 3u);
    EXPECT_EQ(many->evidence.size(), 4u);
    EXPECT_EQ(many->value, "4 MB");
    EXPECT_EQ(many->cost, "4 MB · they go to the Trash, so you can put them back");
    EXPECT_EQ(many->costEmphasis, std::vector<std::string>{"4 MB"});
    EXPECT_EQ(many->evidence[0].detail, "Last opened 1 month ago");
    EXPECT_FALSE(many->evidence[1].detail);  // under a month
    EXPECT_EQ(many->evidence[3].detail, "Last opened 26 months ago");
    EXPECT_NE(many->about.find("where you can put it back"), std::string::npos);

    const auto permanent = unusedAppsTask(four, true, clock);
    EXPECT_EQ(permanent->note, "Deleted for good, with no copy in the Trash");
    EXPECT_EQ(permanent->cost, "4 MB · deleted for good, with no copy in the Trash");
    EXPECT_EQ(permanent->about.find("where you can put it back"), std::string::npos);
    EXPECT_NE(permanent->about.find("cannot be put back"), std::string::npos);

    const auto empty = unusedAppsTask({appWithSizes("Atlas", 0, 0, {}), appWithSizes("Bolt", 0, 0, {})}, false, clock);
    EXPECT_FALSE(empty->value);
    EXPECT_TRUE(empty->costEmphasis.empty());
    EXPECT_EQ(empty->cost, "They go to the Trash, so you can put them back");
    EXPECT_EQ(appNameList({appWithSizes("Atlas", 0, 0, {}), appWithSizes("Bolt", 0, 0, {})}), "Atlas and Bolt");
}

}  // namespace
}  // namespace docketBuildersTest
}  // namespace vantry
