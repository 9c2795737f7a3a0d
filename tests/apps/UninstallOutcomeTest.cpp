// How an uninstall ends, said as itself: the administrator prompt's
// answers told apart, dpkg's state of a package read, what left the disk
// counted, and each app's outcome carried through a batch to its total.
#include "UninstallReviewFixture.h"
#include "apps/AppLedgerStore.h"
#include "apps/AppRemoval.h"
#include "apps/AppsServiceTestSupport.h"
#include "apps/DebianPackageState.h"
#include "apps/DepartingFiles.h"
#include "apps/OwnerRemoval.h"
#include "apps/PackageRegistry.h"
#include "base/TextCase.h"
#include "platform/SystemRoot.h"
#include "platform/ToolEnding.h"
#include "base/services/BackgroundLane.h"
#include "support/FakeCommandRunner.h"
#include "ui/KitTesting.h"

#include <gtest/gtest.h>

#include <QThreadPool>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>

namespace vantry {
namespace uninstallOutcomeTest {

namespace fs = std::filesystem;
using namespace uninstallreviewtest;

std::int64_t blocksOf(const std::string& path) {
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 ? static_cast<std::int64_t>(status.st_blocks) * 512 : -1;
}

// MARK: - The words

// Each kind an uninstall can end in, and the words every surface takes
// from the outcome table: the sentence of the app's stage and the cause
// its run's total names.
TEST(UninstallOutcomeWords, EachKindHasItsSentenceAndItsCause) {
    struct Row {
        const char* name;
        Outcome outcome;
        std::string sentence;
        std::string tally;  // a run's line for one app that ended so
    };
    const std::vector<Row> rows = {
        {"dismissed", Outcome::refusedBy(Refusal::dismissed),
         "The administrator prompt was dismissed, so nothing was removed.",
         "1 app stayed: the administrator prompt was dismissed"},
        {"no way to ask", Outcome::refusedBy(Refusal::noWayToAsk, "Error getting authority"),
         "This computer has no way to ask for an administrator's approval, so nothing was removed.",
         "1 app stayed: this computer has no way to ask for an administrator's approval"},
        {"not permitted", Outcome::refusedBy(Refusal::notPermitted), "That isn't permitted here, so nothing was removed.",
         "1 app stayed: that isn't permitted here"},
        {"a tool missing", Outcome::missing("the package tool apt-get"),
         "The package tool apt-get is missing, so nothing was removed.",
         "1 app stayed: the package tool apt-get is missing"},
        {"an unread plan", Outcome::unread("what removing Tiny would do"),
         "Couldn't read what removing Tiny would do, so nothing was removed.",
         "1 app stayed: couldn't read what removing Tiny would do"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(outcomeSentence(row.outcome, OwnerRemoval::kRemoveAct), row.sentence);
        const UninstallStage stage = UninstallStage::failed(row.outcome);
        EXPECT_EQ(stage.text, row.sentence);
        EXPECT_EQ(stage.outcome, row.outcome);
        EXPECT_EQ(UninstallWording::failureTally({row.outcome, {"Tiny"}}), row.tally);
    }
    // Nothing to do is no failure: it has its sentence and names no cause.
    EXPECT_EQ(outcomeSentence(Outcome::nothing(), OwnerRemoval::kRemoveAct), "There was nothing to remove.");
    EXPECT_EQ(outcomeCause(Outcome::nothing()), "");
    // A failure said in its own words names no cause.
    EXPECT_EQ(UninstallWording::failureTally({std::nullopt, {"A", "B"}}), "2 apps couldn't be removed");
    // Two refusals by different hands are two causes; the log's detail is not one.
    EXPECT_TRUE(sameCause(Outcome::refusedBy(Refusal::noWayToAsk, "a"), Outcome::refusedBy(Refusal::noWayToAsk, "b")));
    EXPECT_FALSE(sameCause(Outcome::refusedBy(Refusal::dismissed), Outcome::refusedBy(Refusal::noWayToAsk)));
    EXPECT_FALSE(sameCause(Outcome::missing("apt-get"), Outcome::missing("pkexec")));
}

TEST(UninstallOutcomeWords, TheAdministratorPromptsExitsAreToldApart) {
    struct Row {
        const char* name;
        ShellResult result;
        std::optional<Refusal> refusal;  // nothing: not the prompt's refusal
    };
    const std::vector<Row> rows = {
        {"dismissed", {"", "", 126}, Refusal::dismissed},
        {"no authority",
         {"", "Error getting authority: Error initializing authority: Could not connect: No such file or directory\n", 127},
         Refusal::noWayToAsk},
        {"no agent", {"", "Error executing command as another user: No authentication agent found.\n", 127},
         Refusal::noWayToAsk},
        {"not authorized", {"", "Error executing command as another user: Not authorized\n", 127}, Refusal::notPermitted},
        {"127 with nothing said", {"", "", 127}, Refusal::notPermitted},
        // Words on standard output are the program's, past the prompt.
        {"words on the wrong stream", {"No authentication agent\n", "", 127}, std::nullopt},
        {"apt-get's own failure", {"", "E: Could not get lock /var/lib/dpkg/lock\n", 100}, std::nullopt},
        {"succeeded", {"", "", 0}, std::nullopt},
        {"ended by a signal", {"", "", 9, 9}, std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const Outcome ending = classifyEnding(OwnerRemoval::debianRemovalStep("Tiny"), row.result);
        EXPECT_EQ(ending.kind == OutcomeKind::refused, row.refusal.has_value()) << outcomeKindName(ending);
        if (row.refusal) {
            EXPECT_EQ(ending.refusal, *row.refusal);
        }
    }
}

// MARK: - dpkg's state of a package

TEST(DebianPackageStateTest, TheStateLineAndTheConffilesAreRead) {
    struct Row {
        const char* output;
        std::optional<DebianPackageReading> reading;
    };
    using State = DebianPackageState;
    const std::vector<Row> rows = {
        {"ii \n /etc/tiny.conf 0a1b\n /etc/tiny/more.conf 2c3d obsolete\n",
         DebianPackageReading{State::installed, 'i', {"/etc/tiny.conf", "/etc/tiny/more.conf"}}},
        {"rc \n /etc/tiny.conf 0a1b\n", DebianPackageReading{State::configFiles, 'c', {"/etc/tiny.conf"}}},
        {"un \n\n", DebianPackageReading{State::notInstalled, 'n', {}}},
        {"pn \n", DebianPackageReading{State::notInstalled, 'n', {}}},
        {"iW \n", DebianPackageReading{State::installed, 'W', {}}},
        // apt-mark hold: dpkg's desired letter.
        {"hi \n", DebianPackageReading{State::installed, 'i', {}, true}},
        {"hU \n", DebianPackageReading{State::unfinished, 'U', {}, true}},
        // dpkg did not finish with these: an install or a removal was cut
        // short, and its files may be gone.
        {"iU \n", DebianPackageReading{State::unfinished, 'U', {}}},
        {"iHR\n", DebianPackageReading{State::unfinished, 'H', {}}},
        {"rH \n", DebianPackageReading{State::unfinished, 'H', {}}},
        {"iF \n /etc/tiny.conf 0a1b\n", DebianPackageReading{State::unfinished, 'F', {"/etc/tiny.conf"}}},
        // A second architecture's instance follows; its files are not this one's.
        {"ii \n /etc/a.conf 1\nrc \n /etc/b.conf 2\n", DebianPackageReading{State::installed, 'i', {"/etc/a.conf"}}},
        {"", std::nullopt},
        {"xx \n", std::nullopt},
        {"iz \n", std::nullopt},
        {"dpkg-query: error\n", std::nullopt},
    };
    for (const auto& row : rows) EXPECT_EQ(parseDebianPackageReading(row.output), row.reading) << row.output;

    // Every letter dpkg writes has a state; the registry's split follows it.
    for (char letter : std::string("ncHUFWti")) EXPECT_TRUE(debianStateOfLetter(letter).has_value()) << letter;
    EXPECT_EQ(PackageRegistry::parseDebianStates("rc  tiny\nii  other\nun  gone\nzz  odd\n").size(), 3u);
}

TEST(DebianPackageStateTest, AbsentIsNotInstalledAndAFailureIsUnread) {
    const std::string query = "/usr/bin/dpkg-query";
    const std::vector<std::string> status{"-W", "-f", "${db:Status-Abbrev}\\n${Conffiles}\\n", "tiny"};
    struct Row {
        const char* name;
        std::string tool;
        std::optional<ShellResult> answer;  // nothing: unanswered, it fails to start
        std::optional<DebianPackageState> state;
        OutcomeKind failure;
    };
    const std::vector<Row> rows = {
        {"rc", query, ShellResult{"rc \n /etc/tiny.conf 1\n", "", 0}, DebianPackageState::configFiles, {}},
        {"unknown to dpkg", query, ShellResult{"", "dpkg-query: no packages found matching tiny\n", 1},
         DebianPackageState::notInstalled, {}},
        // Its words are the user's language: the status alone says it.
        {"unknown to dpkg, said in German", query,
         ShellResult{"", "dpkg-query: Kein Paket gefunden, das auf tiny passt\n", 1}, DebianPackageState::notInstalled, {}},
        {"a status 1 that printed a state", query, ShellResult{"ii \n", "dpkg-query: warning: odd\n", 1}, std::nullopt,
         OutcomeKind::couldNotRead},
        {"the database locked", query, ShellResult{"", "dpkg-query: error: unable to access the database\n", 2},
         std::nullopt, OutcomeKind::couldNotRead},
        {"an answer that is no state", query, ShellResult{"hello\n", "", 0}, std::nullopt, OutcomeKind::couldNotRead},
        {"no dpkg-query here", "", std::nullopt, std::nullopt, OutcomeKind::unavailable},
        {"dpkg-query not at its path", "/nowhere/dpkg-query", std::nullopt, std::nullopt, OutcomeKind::unavailable},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        test::FakeCommandRunner runner;
        if (row.answer) runner.answer(row.tool, status, *row.answer);
        const auto reading = readDebianPackage(runner, row.tool, "tiny");
        ASSERT_EQ(reading.has_value(), row.state.has_value());
        if (reading) {
            EXPECT_EQ(reading->state, *row.state);
        } else {
            EXPECT_EQ(reading.error().kind, row.failure);
        }
    }

    test::FakeCommandRunner runner;
    runner.answer(query, {"-L", "tiny"},
                  {"/.\n/opt\n/opt/tiny\n/opt/tiny/tool\npackage diverts others to: /usr/bin/tiny.real\n"
                   "diverted by other to: /opt/tiny/shared\n",
                   "", 0});
    EXPECT_EQ(debianPackageFiles(runner, query, "tiny").value_or(std::vector<std::string>{"unread"}),
              (std::vector<std::string>{"/opt", "/opt/tiny", "/opt/tiny/tool"}));
    runner.answer(query, {"-L", "gone"}, {"", "dpkg-query: package 'gone' is not installed\n", 1});
    EXPECT_EQ(debianPackageFiles(runner, query, "gone").value_or(std::vector<std::string>{"unread"}),
              std::vector<std::string>{});
    runner.answer(query, {"-L", "fort"}, {"", "dpkg-query: Paket »fort« ist nicht installiert\n", 1});
    EXPECT_EQ(debianPackageFiles(runner, query, "fort").value_or(std::vector<std::string>{"unread"}),
              std::vector<std::string>{});
}

// MARK: - What left the disk

TEST(DepartingFilesTest, OnlyWhatLeftTheDiskCountsAndEachFileOnce) {
    test::TempFolder temp;
    const std::string gone = temp.write("pkg/gone.bin", std::string(20'000, 'g'));
    const std::string stays = temp.write("pkg/stays.conf", std::string(9'000, 's'));
    const std::string replaced = temp.write("pkg/replaced", std::string(12'000, 'r'));
    const std::string linkedIn = temp.write("pkg/linked", std::string(16'000, 'l'));
    const std::string linkedTwin = temp / "pkg/linked-twin";
    fs::create_hard_link(linkedIn, linkedTwin);
    const std::string sharedIn = temp.write("pkg/shared", std::string(14'000, 'h'));
    fs::create_hard_link(sharedIn, temp / "elsewhere-link");  // a link the package does not list
    const std::string link = temp.symlink("pkg/to-gone", gone);
    const std::string folder = temp / "pkg";

    const DepartingFiles departing =
        DepartingFiles::ofPaths({folder, gone, stays, replaced, linkedIn, linkedTwin, linkedTwin, sharedIn, link,
                                 temp / "pkg/never-there"});
    const std::int64_t linkBytes = blocksOf(link);
    EXPECT_EQ(departing.bytesMeasured(), blocksOf(folder) + blocksOf(gone) + blocksOf(stays) + blocksOf(replaced) +
                                             blocksOf(linkedIn) + linkBytes)
        << "two links of one file once; a file linked from outside never";
    EXPECT_EQ(departing.bytesGone(), 0);

    const std::int64_t goneBytes = blocksOf(gone);
    const std::int64_t linkedBytes = blocksOf(linkedIn);
    fs::remove(gone);
    fs::remove(link);
    fs::remove(replaced);
    std::ofstream(replaced) << "a new file where the old one was";
    fs::remove(linkedIn);  // its twin still holds the blocks
    fs::remove(sharedIn);
    EXPECT_EQ(departing.bytesGone(), goneBytes + linkBytes);
    fs::remove(linkedTwin);
    EXPECT_EQ(departing.bytesGone(), goneBytes + linkBytes + linkedBytes);

    // A tree: everything under the folder, the folder too, once it is gone.
    temp.mkdir("deploy/files/bin");
    temp.write("deploy/files/bin/app", std::string(30'000, 'a'));
    const DepartingFiles tree = DepartingFiles::ofTrees({temp / "deploy"});
    EXPECT_GE(tree.bytesMeasured(), 30'000);
    const std::int64_t measured = tree.bytesMeasured();
    fs::remove_all(temp / "deploy");
    EXPECT_EQ(tree.bytesGone(), measured);
}

// The package's own files are read before it goes and again after; its
// stated Installed-Size never counts, and a package left "rc" says so.
TEST(DepartingFilesTest, ARemovedPackageCountsItsFilesThatWentNotItsStatedSize) {
    test::TempFolder root;
    SystemRoot::setForTesting(root.path());
    const std::string tool = root.write("opt/tiny/tool", std::string(24'000, 't'));
    root.write("etc/tiny.conf", "setting=1\n");
    const std::int64_t toolBytes = blocksOf(tool);

    // Recorded answers as dpkg would give them; the removal itself takes
    // the tool away, as apt-get would.
    class Package final : public CommandRunner {
    public:
        explicit Package(std::string tool) : tool_(std::move(tool)) {}
        ShellResult run(const std::string& program, const std::vector<std::string>& arguments,
                        std::optional<double>) override {
            if (program == "/usr/bin/pkexec") {
                fs::remove(tool_);
                removed_ = true;
                return {"", "", 0};
            }
            if (arguments.front() == "-L") return {"/opt\n/opt/tiny\n/opt/tiny/tool\n/etc/tiny.conf\n", "", 0};
            if (arguments.front() == "-s") return {"Remv tiny [1.0]\n", "", 0};
            if (arguments[2] == "${Essential}") return {"no\n", "", 0};
            return {removed_ ? "rc \n /etc/tiny.conf 0a1b\n" : "ii \n /etc/tiny.conf 0a1b\n", "", 0};
        }

    private:
        std::string tool_;
        bool removed_ = false;
    } runner(tool);
    OwnerRemoval::Tools tools;
    tools.dpkgQuery = "/usr/bin/dpkg-query";
    tools.aptGet = "/usr/bin/apt-get";
    tools.pkexec = "/usr/bin/pkexec";

    const auto outcome = OwnerRemoval::removeDebianPackage(runner, tools, "tiny", "Tiny");
    SystemRoot::setForTesting("");
    EXPECT_EQ(outcome.kind, OwnerRemoval::Outcome::Kind::removed);
    EXPECT_EQ(outcome.freedBytes, toolBytes) << "the folder and the conffile stay; 41 kB stated is not read";
    EXPECT_TRUE(outcome.settingsKept);
}

// MARK: - The review and the run

TEST(UninstallOutcomeReview, AnAppWhosePackageKeepsItsSettingsNeverLeavesNothingBehind) {
    test::ensureApp();
    struct Row {
        const char* name;
        OwnerKeeps keeps;
        int held;
        std::string chip;
    };
    const std::string kb = formatByteCount(500);
    const std::vector<Row> rows = {
        {"nothing kept", OwnerKeeps::nothing, 0, "Nothing left behind"},
        {"settings kept", OwnerKeeps::settings, 0, "Settings kept by the package system"},
        {"not read", OwnerKeeps::unread, 0, "Couldn't read what the package system keeps"},
        {"files and settings", OwnerKeeps::settings, 2, "Keeping 2 files (" + kb + ") and its settings"},
        {"files, the rest unread", OwnerKeeps::unread, 2, "Keeping 2 files (" + kb + ")"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(UninstallWording::leftBehindText(row.held, 500, false, row.keeps), row.chip);
        UninstallAppRow::Figures figures;
        // A made-up entry under the sandbox's own data folder.
        figures.app = uapp(test::TestEnvironment::sandbox() + "/usr/share/applications/tiny.desktop", "Tiny");
        figures.app.ownerKeeps = row.keeps;
        figures.held = {row.held, 500};
        UninstallAppRow shown(figures, {}, {});
        ASSERT_TRUE(shown.chip());
        EXPECT_EQ(shown.chip()->text()->text().toStdString(), row.chip);
        // Drawn in both schemes, for people to look at.
        for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
            UninstallCard card;
            KitEnvironment::setOverrides(&card, {.colorScheme = scheme});
            auto* inCard = new UninstallAppRow(figures, {}, {});
            card.body()->addWidget(inCard);
            card.resize(860, UninstallAppRow::kHeight);
            card.show();
            QApplication::processEvents();
            const QImage image =
                test::snapshot(&card, QString::fromStdString(std::string("uninstall-row-") + row.name +
                                                       (scheme == ColorScheme::dark ? "-dark" : "-light")));
            // The chip's words fit beside the name, whole.
            const QRect chip(inCard->chip()->mapTo(&card, QPoint(0, 0)), inCard->chip()->size());
            EXPECT_LE(chip.right(), image.width());
            EXPECT_GE(inCard->chip()->text()->width(), inCard->chip()->text()->sizeHint().width());
        }
    }

    // The plan takes it from the footprint the survey read.
    auto app = test::installedApp("/usr/share/applications/tiny.desktop");
    app.owner = AppOwner::dpkg;
    app.package = "tiny";
    AppFootprint kept;
    kept.keptByOwner = {"/etc/tiny.conf"};
    AppFootprint unread;
    unread.keptByOwnerUnread = true;
    const auto keeps = [&](const AppFootprint& footprint, std::set<std::string> departed = {}) {
        const auto plan = UninstallReviewPlan::build({app}, {{app.id, footprint}}, {}, DisposalPreference::trash, false,
                                                     departed, {}, [](const std::string&) { return std::nullopt; });
        return plan.apps.front().ownerKeeps;
    };
    EXPECT_EQ(keeps(kept), OwnerKeeps::settings);
    EXPECT_EQ(keeps(unread), OwnerKeeps::unread);
    EXPECT_EQ(keeps(AppFootprint{}), OwnerKeeps::nothing);
    EXPECT_EQ(keeps(kept, {app.id}), OwnerKeeps::nothing) << "a departed app's package is no longer there to keep them";
}

TEST(UninstallOutcomeReview, ACountWithoutAReadingOfWhereItWentIsSaidAsUnread) {
    const auto a = uapp("/A.app", "A");
    for (auto disposal : {DisposalPreference::trash, DisposalPreference::permanent}) {
        SCOPED_TRACE(disposal == DisposalPreference::trash ? "trash" : "permanent");
        auto run = runOf({a}, {UninstallStage::done("ok")}, false, disposal, 2'000'000'000);
        EXPECT_EQ(UninstallWording::resultSubtitle(run), "Couldn't read where the removed files went");
        EXPECT_EQ(UninstallWording::resultCaption(run), "Couldn't read where the removed files went.");
        EXPECT_EQ(UninstallWording::runDriveText(run).find("moved to the Trash"), std::string::npos);
        EXPECT_EQ(UninstallWording::runDriveText(run).find("freed"), std::string::npos);
        for (const auto& note : UninstallWording::runNotes(run)) EXPECT_NE(note.id, "ledger") << note.text;
    }
    auto trash = runOf({a}, {UninstallStage::done("ok")}, false, DisposalPreference::trash, 2'000'000'000);
    EXPECT_FALSE(UninstallWording::runTitleSubtitle(trash));
    // Once read, the reading speaks.
    trash.departed.addTrashed(2'000'000'000);
    EXPECT_EQ(UninstallWording::runTitleSubtitle(trash), formatByteCount(2'000'000'000) + " is in the Trash");
}

// Debian packages as dpkg and the administrator prompt answer for them:
// each package's prompt answers as the test says, and a package the prompt
// let through reads back in the state the test gives for afterwards.
class PromptedPackages final : public CommandRunner {
public:
    void add(const std::string& package, ShellResult asked, std::string after) {
        std::lock_guard lock(mutex_);
        packages_[package] = {std::move(asked), std::move(after), false};
    }
    ShellResult run(const std::string& program, const std::vector<std::string>& arguments,
                    std::optional<double>) override {
        std::lock_guard lock(mutex_);
        // Nothing was auto-removable before.
        if (arguments == std::vector<std::string>{"-s", "autoremove"}) return {"Reading package lists...\n", "", 0};
        auto found = packages_.find(arguments.back());
        if (found == packages_.end()) return {"", "No such file or directory", -1};
        Package& package = found->second;
        if (program == "/usr/bin/pkexec") {
            package.asked = true;
            return package.prompt;
        }
        if (arguments.front() == "-s") return {"Remv " + arguments.back() + " [1.0]\n", "", 0};
        if (arguments.front() == "-L") return {"", "", 0};
        if (arguments[2] == "${Essential}") return {"no\n", "", 0};
        const bool went = package.asked && package.prompt.exit == 0;
        return {went ? package.after : "ii \n", "", 0};
    }

private:
    struct Package {
        ShellResult prompt;
        std::string after;
        bool asked = false;
    };
    std::mutex mutex_;
    std::map<std::string, Package> packages_;
};

// Three apps through the batch: one whose prompt was dismissed, one on a
// computer that has no way to ask, one removed. Each is said as itself,
// in its row, in the run's notes, in its caption and in the toast.
class UninstallOutcomeBatch : public ::testing::Test {
protected:
    UninstallOutcomeBatch() {
        harness.parts.removal = AppRemovalTools::standard(packages, [](const std::string&, double) { return true; });
        OwnerRemoval::Tools owners;
        owners.dpkgQuery = "/usr/bin/dpkg-query";
        owners.aptGet = "/usr/bin/apt-get";
        owners.pkexec = "/usr/bin/pkexec";
        harness.parts.removal->owners = owners;
        harness.parts.driveSpace = [] { return std::pair<std::int64_t, std::int64_t>{1'000'000'000, 400'000'000}; };
        harness.parts.ledger = std::make_shared<AppLedgerStore>(temp / "ledger/app-ledger.json");
        harness.parts.audit = std::make_shared<AuditLog>(temp / "audit/audit.jsonl");
    }
    ~UninstallOutcomeBatch() override {
        harness.release();
        QThreadPool::globalInstance()->waitForDone();
        BackgroundLane::shared().userInitiatedPool().waitForDone();
    }
    // A Debian package's app, its stated size 41 kB.
    InstalledApp packaged(const std::string& name, ShellResult asked, std::string after = "un \n") {
        const std::string package = "fixture-" + lowercased(name);
        auto app = test::installedApp(temp / ("applications/" + package + ".desktop"), 41 * 1024);
        app.name = name;
        app.owner = AppOwner::dpkg;
        app.package = package;
        packages->add(package, std::move(asked), std::move(after));
        return app;
    }

    test::TempFolder temp;
    std::shared_ptr<PromptedPackages> packages = std::make_shared<PromptedPackages>();
    test::AppsServiceHarness harness{temp};
};

TEST_F(UninstallOutcomeBatch, EachAppsOutcomeIsCarriedAsItselfPerAppAndInTheTotal) {
    const auto dismissed = packaged("Alpha", {"", "", 126});
    const auto cannotAsk = packaged(
        "Beta", {"", "Error getting authority: Error initializing authority: Could not connect: No such file\n", 127});
    const auto removed = packaged("Gamma", {"", "", 0});
    harness.apps.setInstalled({dismissed, cannotAsk, removed});
    harness.service().uninstallBatch({dismissed, cannotAsk, removed}, {}, false, {}, {});
    ASSERT_TRUE(harness.waitFor([&] { return !harness.apps.uninstallRun().isRunning; }));

    const UninstallRun& run = harness.apps.uninstallRun();
    const std::string wasDismissed = "The administrator prompt was dismissed, so nothing was removed.";
    const std::string noWay = "This computer has no way to ask for an administrator's approval, so nothing was removed.";
    EXPECT_EQ(run.stages.at(dismissed.id).kind, UninstallStage::Kind::failed);
    EXPECT_EQ(run.stages.at(dismissed.id).text, wasDismissed);
    ASSERT_TRUE(run.stages.at(dismissed.id).outcome);
    EXPECT_TRUE(run.stages.at(dismissed.id).outcome->isRefusal(Refusal::dismissed));
    EXPECT_EQ(run.stages.at(cannotAsk.id).text, noWay);
    ASSERT_TRUE(run.stages.at(cannotAsk.id).outcome);
    EXPECT_EQ(run.stages.at(cannotAsk.id).outcome->refusal, Refusal::noWayToAsk);
    EXPECT_EQ(run.stages.at(removed.id), UninstallStage::done("Uninstalled"));
    EXPECT_EQ(run.freedBytes, 0) << "nothing of its files was read to have gone; 41 kB stated is not read";

    std::vector<std::string> notes;
    for (const auto& note : UninstallWording::runNotes(run)) notes.push_back(note.text);
    EXPECT_EQ(notes, (std::vector<std::string>{
                         "1 app stayed: the administrator prompt was dismissed",
                         "1 app stayed: this computer has no way to ask for an administrator's approval"}));
    EXPECT_EQ(UninstallWording::resultCaption(run),
              "Alpha stayed: the administrator prompt was dismissed. Beta stayed: this computer has no way to ask for "
              "an administrator's approval.");
    ASSERT_FALSE(harness.toasts.empty());
    EXPECT_EQ(harness.toasts.back().text,
              "Removed 1 of 3 · " + DepartureWording::sentence(run.departed) +
                  ". 1 app stayed: the administrator prompt was dismissed; 1 app stayed: this computer has no way to "
                  "ask for an administrator's approval.");
    EXPECT_EQ(harness.toasts.back().style, ToastStyle::error);
    // The two that stayed are still listed; the one that went is not.
    EXPECT_EQ(harness.apps.installed().size(), 2u);

    // The run on screen says the same, row by row and in its notes.
    test::ensureApp();
    const auto plan = UninstallReviewPlan::build({dismissed, cannotAsk, removed}, {}, {}, DisposalPreference::trash, false,
                                                 {}, {}, [](const std::string&) { return std::nullopt; });
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        QWidget window;
        KitEnvironment::setOverrides(&window, {.colorScheme = scheme});
        auto* body = new UninstallRunBody(harness.apps, plan, &window);
        window.resize(860, 900);
        body->resize(860, 900);
        window.show();
        QApplication::processEvents();
        test::snapshot(&window, scheme == ColorScheme::dark ? "uninstall-run-outcomes-dark" : "uninstall-run-outcomes-light");
        std::set<std::string> messages;
        for (auto* row : body->stageRows()) {
            if (row->message()) messages.insert(row->message()->text().toStdString());
        }
        EXPECT_TRUE(messages.contains(wasDismissed));
        EXPECT_TRUE(messages.contains(noWay));
        std::vector<std::string> shown;
        for (auto* note : body->notes()) shown.push_back(note->textLabel()->text().toStdString());
        EXPECT_EQ(shown, notes);
    }
}

// The profile's Remove says the same: the prompt's answer as itself, a
// dismissal as the user's own choice, the rest as failures; and an app
// its package system removed with its settings kept says so.
TEST_F(UninstallOutcomeBatch, TheProfilesRemovalSaysHowThePromptAnswered) {
    struct Row {
        const char* name;
        ShellResult asked;
        std::string after;
        std::string toast;
        ToastStyle style;
    };
    const std::vector<Row> rows = {
        {"Dismissed", {"", "", 126}, "ii \n",
         "Dismissed stays. The administrator prompt was dismissed, so nothing was removed.", ToastStyle::info},
        {"Agentless", {"", "Error executing command as another user: No authentication agent found.\n", 127}, "ii \n",
         "Agentless stays. This computer has no way to ask for an administrator's approval, so nothing was removed.",
         ToastStyle::error},
        {"Forbidden", {"", "Error executing command as another user: Not authorized\n", 127}, "ii \n",
         "Forbidden stays. That isn't permitted here, so nothing was removed.", ToastStyle::error},
        {"Kept", {"", "", 0}, "rc \n /etc/kept.conf 0a1b\n",
         "Uninstalled Kept · " + DepartureWording::sentence([] {
             DepartureSums sums;
             sums.addGone(0);
             return sums;
         }()) + " · settings kept by the package system",
         ToastStyle::success},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        const auto app = packaged(row.name, row.asked, row.after);
        harness.apps.setInstalled({app});
        const std::size_t before = harness.toasts.size();
        harness.service().removeItems({app.bundlePath}, app);
        ASSERT_TRUE(harness.waitFor([&] { return harness.toasts.size() > before; }));
        EXPECT_EQ(harness.toasts.back().text, row.toast);
        EXPECT_EQ(harness.toasts.back().style, row.style);
    }
}

}  // namespace uninstallOutcomeTest
}  // namespace vantry
