#include "ai/services/AIService.h"
#include "ai/services/AIState.h"
#include "model/AuditLog.h"
#include "platform/Places.h"
#include "model/AuditRecord.h"
#include "support/FakeCommandRunner.h"
#include "support/RecordedToast.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <thread>
#include <nlohmann/json.hpp>

#include <QSignalSpy>
#include <QTest>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <future>
#include <map>
#include <mutex>

namespace vantry {
namespace aiServiceTest {
namespace {

using namespace std::chrono_literals;
using test::RecordedToast;

AIResidueItem item(std::string tool, std::string path, AIResidueAction action) {
    const AIResidueKind kind = action == AIResidueAction::reclaim   ? AIResidueKind::caches
                               : action == AIResidueAction::archive ? AIResidueKind::transcripts
                                                                    : AIResidueKind::models;
    return {path, std::move(tool), path, kind, action, 1, ""};
}

ReclaimOutcome freed(double gigabytes, bool recoverable) {
    ReclaimOutcome outcome;
    outcome.sizeGB = gigabytes;
    outcome.recoverable = recoverable;
    outcome.status = ReclaimOutcome::Freed{};
    return outcome;
}

ReclaimOutcome failed(std::string sentence) {
    ReclaimOutcome outcome;
    outcome.status = ReclaimOutcome::Failed{std::move(sentence)};
    return outcome;
}

class AIServiceTest : public ::testing::Test {
protected:
    struct Reclaim {
        std::vector<std::string> paths;
        std::string label;
        bool permanent;
        friend bool operator==(const Reclaim&, const Reclaim&) = default;
    };

    void SetUp() override {
        test::ensureApp();
        AIServiceParts parts;
        parts.state = &state;
        parts.audit = &audit;
        parts.commands = commands;
        parts.removalPermanent = [this] { return permanent; };
        parts.showToast = [this](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
            toasts.push_back({text, style, std::move(icon)});
        };
        parts.scanResidue = [this] {
            ++residueScansStarted;
            if (gate.valid()) gate.wait();
            ++residueScans;
            return AIResidueReport{{}, clock.load()};
        };
        parts.scanUsage = [this](Date now) -> std::optional<AgentUsageReport> {
            ++usageScans;
            if (!usageFound) return std::nullopt;
            AgentUsageReport report;
            report.generatedAt = now;
            return report;
        };
        parts.reclaim = [this](const std::vector<std::string>& paths, const std::string& label, bool forGood) {
            std::lock_guard lock(mutex);
            reclaims.push_back({paths, label, forGood});
            const auto found = outcomes.find(paths.front());
            return found == outcomes.end() ? ReclaimOutcome{} : found->second;
        };
        parts.sizeOf = [this](const std::string& path) -> std::optional<std::int64_t> {
            std::lock_guard lock(mutex);
            auto& answers = sizes[path];
            if (answers.empty()) return std::nullopt;
            const auto answer = answers.front();
            answers.erase(answers.begin());
            return answer;
        };
        parts.scanInstalledAgents = [this] {
            ++installedScans;
            return std::vector<InstalledAgent>{{"home:.claude", "Claude Code", "~/.claude", InstalledAgent::Kind::cli,
                                                "/h/.claude"}};
        };
        parts.now = [this] { return clock.load(); };
        service = std::make_unique<AIService>(std::move(parts));
    }

    // Runs an action to its end and the rescan it starts.
    bool finish(const std::function<void()>& act) {
        QSignalSpy done(service.get(), &AIService::actionFinished);
        act();
        if (done.count() == 0 && !done.wait(5000)) return false;
        return settle();
    }
    bool settle() {
        for (int i = 0; i < 500 && (state.scanning() || state.agentUsageScanning()); ++i) QTest::qWait(10);
        return !state.scanning() && !state.agentUsageScanning();
    }
    std::vector<AuditRecord> records() const {
        std::vector<AuditRecord> result;
        std::ifstream in(audit.path());
        for (std::string line; std::getline(in, line);)
            if (auto record = auditRecordFromJson(nlohmann::json::parse(line))) result.push_back(*record);
        return result;
    }

    test::TempFolder folder;
    AIState state;
    AuditLog audit{folder / "audit.jsonl"};
    std::shared_ptr<test::FakeCommandRunner> commands = std::make_shared<test::FakeCommandRunner>();
    std::atomic<Date> clock{std::chrono::system_clock::now()};
    bool permanent = false;
    bool usageFound = true;
    std::atomic<int> residueScans = 0;
    std::atomic<int> residueScansStarted = 0;
    std::atomic<int> usageScans = 0;
    std::atomic<int> installedScans = 0;
    std::mutex mutex;
    std::vector<Reclaim> reclaims;
    std::map<std::string, ReclaimOutcome> outcomes;
    std::map<std::string, std::vector<std::optional<std::int64_t>>> sizes;
    std::vector<RecordedToast> toasts;
    std::shared_future<void> gate;  // when set, residue scans wait for it
    std::unique_ptr<AIService> service;
};

TEST_F(AIServiceTest, ReusesAResidueReportFor30Seconds) {
    service->refreshResidue();
    service->refreshResidue();  // while the first runs
    ASSERT_TRUE(settle());
    EXPECT_EQ(residueScans, 1);
    ASSERT_TRUE(state.residue());

    const Date scanned = clock.load();
    struct Step {
        std::chrono::seconds later;
        int scans;
    };
    // 29 s later: reused; a report stamped in the future (clock set back): reused; 30 s: rescanned.
    for (const Step step : {Step{29s, 1}, Step{-3600s, 1}, Step{30s, 2}}) {
        clock = scanned + step.later;
        service->refreshResidue();
        ASSERT_TRUE(settle());
        EXPECT_EQ(residueScans, step.scans) << step.later.count();
    }
}

TEST_F(AIServiceTest, ReusesAUsageReportFor90SecondsOnlyWhenOneWasFound) {
    usageFound = false;
    service->refreshAgentUsage();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(state.agentUsage());
    service->refreshAgentUsage();  // nothing found: scans again at once
    ASSERT_TRUE(settle());
    EXPECT_EQ(usageScans, 2);

    usageFound = true;
    service->refreshAgentUsage();
    ASSERT_TRUE(settle());
    ASSERT_TRUE(state.agentUsage());
    const Date scanned = clock.load();
    clock = scanned + 89s;
    service->refreshAgentUsage();
    ASSERT_TRUE(settle());
    EXPECT_EQ(usageScans, 3);
    clock = scanned + 90s;
    service->refreshAgentUsage();
    ASSERT_TRUE(settle());
    EXPECT_EQ(usageScans, 4);
}

// No reuse window: every call looks again, and the list lands in the state.
TEST_F(AIServiceTest, RefreshingInstalledAgentsScansEveryTime) {
    QSignalSpy changed(&state, &AIState::installedAgentsChanged);
    // A scan may land before the call returns: wait on the count, not the next signal.
    service->refreshInstalledAgents();
    for (int i = 0; i < 1000 && changed.count() < 1; ++i) QTest::qWait(10);
    ASSERT_EQ(changed.count(), 1);
    ASSERT_EQ(state.installedAgents().size(), 1u);
    EXPECT_EQ(state.installedAgents()[0].name, "Claude Code");
    service->refreshInstalledAgents();
    for (int i = 0; i < 1000 && changed.count() < 2; ++i) QTest::qWait(10);
    EXPECT_EQ(changed.count(), 2);
    EXPECT_EQ(installedScans.load(), 2);
}

TEST_F(AIServiceTest, ReclaimToastsTheFreedTotalOrTheFailures) {
    const auto hf = item("Hugging Face", "/h/.cache/huggingface", AIResidueAction::reclaim);
    const auto uv = item("uv", "/h/.cache/uv", AIResidueAction::reclaim);
    struct Case {
        ReclaimOutcome first, second;
        std::vector<RecordedToast> toasts;
    };
    const Case cases[] = {
        {freed(1.5, true), failed("No."), {{"Reclaimed 1.5 GB of AI cache", ToastStyle::success, "sparkles"}}},
        {failed("No."), failed("No."), {{"Couldn't reclaim 2 AI cache items.", ToastStyle::error, std::nullopt}}},
        {ReclaimOutcome{}, ReclaimOutcome{}, {}},
    };
    for (const Case& c : cases) {
        outcomes = {{hf.path, c.first}, {uv.path, c.second}};
        toasts.clear();
        reclaims.clear();
        state.setResidue(AIResidueReport{{hf, uv}, clock.load()});
        const int scansBefore = residueScans;
        ASSERT_TRUE(finish([&] { service->reclaimCaches({hf, uv}); }));
        EXPECT_EQ(toasts, c.toasts);
        EXPECT_EQ(reclaims, (std::vector<Reclaim>{{{hf.path}, "Hugging Face cache", false}, {{uv.path}, "uv cache", false}}));
        EXPECT_EQ(residueScans, scansBefore + 1);  // cleared and rescanned although fresh
    }
}

TEST_F(AIServiceTest, ReclaimIgnoresItemsThatAreNotCaches) {
    state.setResidue(AIResidueReport{{}, clock.load()});
    service->reclaimCaches({item("Claude", "/h/.claude/projects", AIResidueAction::archive),
                            item("Ollama", "/h/.ollama/models", AIResidueAction::manage)});
    QTest::qWait(50);
    EXPECT_TRUE(reclaims.empty());
    EXPECT_TRUE(toasts.empty());
    EXPECT_TRUE(state.residue());
    EXPECT_EQ(residueScans, 0);
}

TEST_F(AIServiceTest, ArchivesThroughFindAndRecordsOnlyKnownSavings) {
    const auto claude = item("Claude", "/h/it's/.claude/projects", AIResidueAction::archive);
    const auto codex = item("Codex", "/h/.codex/sessions", AIResidueAction::archive);
    const auto gone = item("Gemini", "/h/.gemini/history", AIResidueAction::archive);
    sizes[claude.path] = {3'000'000'000LL, 1'000'000'000LL};  // saves 2 GB
    sizes[codex.path] = {500, 500};                             // nothing older than 30 days
    sizes[gone.path] = {1'000'000, std::nullopt};                 // no answer after: unknown
    commands->answerAny("find", ShellResult{"", "", 0});
    ASSERT_TRUE(finish([&] { service->archiveTranscripts({claude, codex, gone, item("uv", "/h/uv", AIResidueAction::reclaim)}); }));

    const auto calls = commands->calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].executable, "find");
    EXPECT_EQ(calls[0].arguments, (std::vector<std::string>{claude.path, "-type", "f", "-name", "*.jsonl", "-mtime",
                                                            "+30", "-exec", "gzip", "-f", "{}", "+"}));
    EXPECT_EQ(calls[0].timeoutSeconds, 120.0);
    EXPECT_EQ(toasts, (std::vector<RecordedToast>{{"Archived 2 GB of old transcripts", ToastStyle::success, "archivebox"}}));
    const auto written = records();
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].action, "ai-archive");
    EXPECT_EQ(written[0].label, "Claude transcripts >30d");
    EXPECT_DOUBLE_EQ(written[0].sizeGB, 2.0);
    EXPECT_TRUE(written[0].restorable);
    EXPECT_EQ(residueScans, 1);
}

TEST_F(AIServiceTest, ArchiveWithNothingOldSaysSo) {
    const auto codex = item("Codex", "/h/.codex/sessions", AIResidueAction::archive);
    sizes[codex.path] = {500, 600};  // grew meanwhile: saved nothing
    commands->answerAny("find", ShellResult{"", "", 0});
    ASSERT_TRUE(finish([&] { service->archiveTranscripts({codex}); }));
    EXPECT_EQ(toasts, (std::vector<RecordedToast>{{"No transcripts older than 30 days to archive", ToastStyle::info, std::nullopt}}));
    EXPECT_TRUE(records().empty());
}

// An archive that find did not finish is never "nothing old to archive":
// the toast says how find ended, and never in find's words.
TEST_F(AIServiceTest, AnArchiveSaysHowFindEnded) {
    const auto claude = item("Claude", "/h/.claude/projects", AIResidueAction::archive);
    const auto codex = item("Codex", "/h/.codex/sessions", AIResidueAction::archive);
    const std::string gzipGone = "find: \u2018gzip\u2019: No such file or directory\n";
    ShellResult stopped{"", "", SIGTERM};
    stopped.signal = SIGTERM;
    struct Case {
        ShellResult codexEnding;
        bool claudeSaves;
        RecordedToast toast;
    };
    const std::vector<Case> cases{
        {{"", "No such file or directory", -1}, false, {"find is missing, so nothing was archived.", ToastStyle::error, std::nullopt}},
        {{"", gzipGone, 1}, false,
         {"find could not archive the old transcripts of Codex.", ToastStyle::error, std::nullopt}},
        {stopped, false,
         {"find was stopped before it could archive the old transcripts of Codex.", ToastStyle::error, std::nullopt}},
        {{"", gzipGone, 1}, true,
         {"Archived 1 GB of old transcripts; find could not archive the old transcripts of Codex", ToastStyle::success,
          "archivebox"}},
    };
    for (const auto& c : cases) {
        toasts.clear();
        sizes[claude.path] = {2'000'000'000LL, c.claudeSaves ? 1'000'000'000LL : 2'000'000'000LL};
        sizes[codex.path] = {500, 500};
        auto arguments = [](const std::string& path) {
            const auto command = AIService::archiveCommand(path);
            return std::vector<std::string>(command.begin() + 1, command.end());
        };
        commands->answer("find", arguments(claude.path), ShellResult{"", "", 0});
        commands->answer("find", arguments(codex.path), c.codexEnding);
        ASSERT_TRUE(finish([&] { service->archiveTranscripts({claude, codex}); }));
        ASSERT_EQ(toasts.size(), 1u);
        EXPECT_EQ(toasts[0], c.toast);
        EXPECT_EQ(toasts[0].text.find("gzip"), std::string::npos);
    }
}

TEST_F(AIServiceTest, RemovingATranscriptToastsByOutcome) {
    const std::string path = "/h/.claude/projects/-p/s1.jsonl";
    struct Case {
        bool permanent;
        ReclaimOutcome outcome;
        RecordedToast toast;
        bool rescans;
    };
    const Case cases[] = {
        {false, freed(0.1, true), {"Transcript moved to Trash", ToastStyle::success, "trash"}, true},
        {true, freed(0.1, false), {"Transcript deleted", ToastStyle::success, "trash"}, true},
        {false, ReclaimOutcome{}, {"That transcript is already gone.", ToastStyle::info, std::nullopt}, true},
        {false, failed("Couldn't remove s1.jsonl."), {"Couldn't remove s1.jsonl.", ToastStyle::error, std::nullopt}, false},
    };
    for (const Case& c : cases) {
        permanent = c.permanent;
        outcomes = {{path, c.outcome}};
        toasts.clear();
        reclaims.clear();
        state.setResidue(AIResidueReport{{}, clock.load()});
        const int scansBefore = residueScans;
        ASSERT_TRUE(finish([&] { service->removeTranscript(path); }));
        EXPECT_EQ(toasts, std::vector<RecordedToast>{c.toast});
        EXPECT_EQ(reclaims, (std::vector<Reclaim>{{{path}, "Transcript · s1.jsonl", c.permanent}}));
        EXPECT_EQ(residueScans, scansBefore + (c.rescans ? 1 : 0)) << c.toast.text;
    }
}

TEST_F(AIServiceTest, DropsResultsWhenTheServiceIsGone) {
    std::promise<void> open;
    gate = open.get_future().share();
    service->refreshResidue();
    ASSERT_TRUE(QTest::qWaitFor([&] { return residueScansStarted == 1; }, 10'000));
    // The service's end waits for the scan under way, let go meanwhile.
    std::thread opener([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        open.set_value();
    });
    service.reset();
    EXPECT_EQ(residueScans, 1);
    opener.join();
    QTest::qWait(50);
    EXPECT_FALSE(state.residue());
}

}  // namespace
}  // namespace aiServiceTest
}  // namespace vantry

namespace vantry {
namespace aiServiceTest {
namespace {

// The machine's own parts: the residue scan of the test home, the disk
// remover, the Trash and the audit log.
TEST(AIServiceOnThisHome, ReclaimsAModelCacheToTheTrash) {
    test::ensureApp();
    const Places& places = Places::current();
    const std::string cache = places.home() + "/.cache/huggingface";
    std::filesystem::create_directories(cache + "/hub");
    std::ofstream(cache + "/hub/model.bin") << std::string(64 * 1024, 'w');

    test::TempFolder folder;
    AIState state;
    AuditLog audit(folder / "audit.jsonl");
    std::vector<RecordedToast> toasts;
    AIServiceParts parts;
    parts.state = &state;
    parts.audit = &audit;
    parts.showToast = [&](const std::string& text, ToastStyle style, std::optional<std::string> icon) {
        toasts.push_back({text, style, std::move(icon)});
    };
    AIService service(std::move(parts));
    QSignalSpy scanned(&state, &AIState::residueChanged);
    service.refreshResidue();
    ASSERT_TRUE(scanned.count() > 0 || scanned.wait(10000));
    ASSERT_TRUE(state.residue());
    std::vector<AIResidueItem> reclaimable = state.residue()->reclaimableItems();
    ASSERT_EQ(reclaimable.size(), 1u);
    EXPECT_EQ(reclaimable[0].tool, "Hugging Face");
    EXPECT_EQ(reclaimable[0].path, cache);

    QSignalSpy done(&service, &AIService::actionFinished);
    service.reclaimCaches(reclaimable);
    // The work may be done before the call returns.
    ASSERT_TRUE(done.count() > 0 || done.wait(10000));
    EXPECT_FALSE(std::filesystem::exists(cache));
    EXPECT_TRUE(std::filesystem::exists(places.readingBase(BaseFolder::data) + "/Trash/files/huggingface"));
    ASSERT_EQ(toasts.size(), 1u);
    EXPECT_EQ(toasts[0].style, ToastStyle::success);
    EXPECT_TRUE(toasts[0].text.starts_with("Reclaimed ")) << toasts[0].text;
    std::ifstream in(audit.path());
    std::string line;
    ASSERT_TRUE(std::getline(in, line));
    const auto record = auditRecordFromJson(nlohmann::json::parse(line));
    ASSERT_TRUE(record);
    EXPECT_EQ(record->label, "Hugging Face cache");
    std::filesystem::remove_all(places.readingBase(BaseFolder::data) + "/Trash");
}

}  // namespace
}  // namespace aiServiceTest
}  // namespace vantry
