#include "ai/services/AIService.h"

#include "base/ByteUnits.h"
#include "base/CountWording.h"
#include "ai/AIResidueScan.h"
#include "ai/InstalledAgent.h"
#include "ai/LogLines.h"
#include "ai/services/AIState.h"
#include "base/services/BackgroundLane.h"
#include "disk/DiskRemover.h"
#include "files/DeletionGuard.h"
#include "files/DirectorySizer.h"
#include "model/AuditLog.h"
#include "platform/Places.h"
#include "platform/ToolEnding.h"
#include "ui/ValueFormatting.h"

#include <QPointer>

namespace vantry {
namespace {

constexpr auto kUsageReuse = std::chrono::seconds(90);
constexpr auto kResidueReuse = std::chrono::seconds(30);

std::string fileName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

void fillDefaults(AIServiceParts& parts) {
    if (!parts.commands) parts.commands = std::make_shared<SystemCommandRunner>();
    if (!parts.now) parts.now = [] { return std::chrono::system_clock::now(); };
    if (!parts.removalPermanent) parts.removalPermanent = [] { return false; };
    if (!parts.scanResidue)
        parts.scanResidue = [] {
            const auto folders = DesktopApplications::Folders::current().withPackageExports();
            AIResidueScan scan(Places::current(), DesktopApplications(folders).entries(), ScanScope::current());
            return scan.scan();
        };
    if (!parts.scanUsage)
        parts.scanUsage = [](Date now) {
            const Places& places = Places::current();
            AgentUsageReport::Sources sources;
            sources.projectRoots = codingAgentProjectRoots(places.home(), places.readingBase(BaseFolder::config));
            return AgentUsageReport::scan(now, sources);
        };
    if (!parts.scanInstalledAgents)
        parts.scanInstalledAgents = [] {
            const auto folders = DesktopApplications::Folders::current().withPackageExports();
            return findInstalledAgents(Places::current().home(), DesktopApplications(folders).entries());
        };
    if (!parts.reclaim) {
        AuditLog* audit = parts.audit;
        parts.reclaim = [audit](const std::vector<std::string>& paths, const std::string& label, bool permanent) {
            return DiskRemover::reclaim(paths, label, *audit, permanent, DeletionGuard::homeScope());
        };
    }
    if (!parts.sizeOf)
        parts.sizeOf = [](const std::string& path) -> std::optional<std::int64_t> {
            const auto reach = DirectorySizer::reach(path, ScanScope::current(), ScanBeacon::currentHand());
            if (!reach) return std::nullopt;
            return reach->bytes;
        };
}

}  // namespace

AIService::AIService(AIServiceParts parts, QObject* parent) : QObject(parent), parts_(std::move(parts)) {
    fillDefaults(parts_);
}

std::vector<std::string> AIService::archiveCommand(const std::string& path) {
    return {"find", path, "-type", "f", "-name", "*.jsonl", "-mtime", "+30", "-exec", "gzip", "-f", "{}", "+"};
}

void AIService::toast(const std::string& text, ToastStyle style, std::optional<std::string> icon) const {
    if (parts_.showToast) parts_.showToast(text, style, std::move(icon));
}

void AIService::refreshAgentUsage() {
    AIState& state = *parts_.state;
    if (state.agentUsageScanning()) return;
    const Date now = parts_.now();
    // A report stamped in the future (the clock was set back) still counts as fresh.
    if (state.agentUsage() && now - state.agentUsage()->generatedAt < kUsageReuse) return;
    state.setAgentUsageScanning(true);
    runUsage(QPointer(this), now);
}

QCoro::Task<> AIService::runUsage(QPointer<AIService> self, Date now) {
    auto scan = self->parts_.scanUsage;
    // Awaited apart from the call: g++ 12 mishandles temporaries inside a co_await expression.
    auto pending = self->offMain_.run(QualityOfService::utility, [scan, now] { return scan(now); });
    auto report = co_await pending;
    if (!self) co_return;
    self->parts_.state->setAgentUsage(std::move(report));
    self->parts_.state->setAgentUsageScanning(false);
}

void AIService::refreshInstalledAgents() {
    runInstalledAgents(QPointer(this));
}

QCoro::Task<> AIService::runInstalledAgents(QPointer<AIService> self) {
    auto scan = self->parts_.scanInstalledAgents;
    auto pending = self->offMain_.run(QualityOfService::utility, [scan] { return scan(); });
    auto agents = co_await pending;
    if (!self) co_return;
    self->parts_.state->setInstalledAgents(std::move(agents));
}

void AIService::refreshResidue() {
    AIState& state = *parts_.state;
    if (state.scanning()) return;
    if (state.residue() && parts_.now() - state.residue()->generatedAt < kResidueReuse) return;
    state.setScanning(true);
    runResidue(QPointer(this));
}

QCoro::Task<> AIService::runResidue(QPointer<AIService> self) {
    auto scan = self->parts_.scanResidue;
    auto pending = self->offMain_.run(QualityOfService::utility, [scan] { return scan(); });
    auto report = co_await pending;
    if (!self) co_return;
    self->parts_.state->setResidue(std::move(report));
    self->parts_.state->setScanning(false);
}

void AIService::rescanResidue() {
    parts_.state->setResidue(std::nullopt);
    refreshResidue();
}

void AIService::reclaimCaches(const std::vector<AIResidueItem>& items) {
    std::vector<AIResidueItem> kept;
    for (const AIResidueItem& item : items)
        if (item.action == AIResidueAction::reclaim) kept.push_back(item);
    if (kept.empty()) return;
    runReclaim(QPointer(this), std::move(kept), parts_.removalPermanent());
}

QCoro::Task<> AIService::runReclaim(QPointer<AIService> self, std::vector<AIResidueItem> items, bool permanent) {
    auto reclaim = self->parts_.reclaim;
    struct Sum {
        double gigabytes = 0;
        int failures = 0;
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [reclaim, items, permanent] {
        Sum sum;
        for (const AIResidueItem& item : items) {
            const ReclaimOutcome outcome = reclaim({item.path}, item.tool + " cache", permanent);
            sum.gigabytes += outcome.sizeGB;
            if (std::holds_alternative<ReclaimOutcome::Failed>(outcome.status)) ++sum.failures;
        }
        return sum;
    });
    const Sum sum = co_await pending;
    if (!self) co_return;
    if (sum.gigabytes > 0) {
        self->toast("Reclaimed " + formatSizeGB(sum.gigabytes) + " of AI cache", ToastStyle::success, "sparkles");
    } else if (sum.failures > 0) {
        self->toast(formatCountMessage("{count, plural, one {Couldn't reclaim # AI cache item.} other {Couldn't "
                                       "reclaim # AI cache items.}}",
                                       sum.failures),
                    ToastStyle::error);
    }
    self->rescanResidue();
    emit self->actionFinished();
}

void AIService::archiveTranscripts(const std::vector<AIResidueItem>& items) {
    std::vector<AIResidueItem> kept;
    for (const AIResidueItem& item : items)
        if (item.action == AIResidueAction::archive) kept.push_back(item);
    if (kept.empty()) return;
    runArchive(QPointer(this), std::move(kept));
}

QCoro::Task<> AIService::runArchive(QPointer<AIService> self, std::vector<AIResidueItem> items) {
    const AIServiceParts parts = self->parts_;
    struct Archived {
        std::int64_t total = 0;
        std::optional<Outcome> stuck;  // the first run of find that did not end done
    };
    auto pending = self->offMain_.run(QualityOfService::userInitiated, [parts, items] {
        Archived archived;
        for (const AIResidueItem& item : items) {
            const std::int64_t before = parts.sizeOf(item.path).value_or(0);
            const std::vector<std::string> command = archiveCommand(item.path);
            ToolStep step;
            step.tool = command.front();
            step.doing = "archive the old transcripts of " + item.tool;
            step.changes = true;
            step.limitSeconds = 120.0;
            const StepRun ran = runStep(*parts.commands, step, command.front(), {command.begin() + 1, command.end()});
            if (!ran.outcome.isDone() && !archived.stuck) archived.stuck = ran.outcome;
            // A walk that gives nothing leaves the saving unknown: it is neither
            // counted nor recorded.
            const auto after = parts.sizeOf(item.path);
            if (!after) continue;
            const std::int64_t saving = std::max<std::int64_t>(before - *after, 0);
            archived.total += saving;
            if (saving >= 1)
                parts.audit->record("ai-archive", item.tool + " transcripts >30d",
                                    static_cast<double>(saving) / kBytesPerGB, true);
        }
        return archived;
    });
    const Archived archived = co_await pending;
    if (!self) co_return;
    constexpr OutcomeAct kArchive{"archive", "archived"};
    if (archived.total >= 1) {
        std::string text = "Archived " + formatSizeGB(static_cast<double>(archived.total) / kBytesPerGB) + " of old transcripts";
        // What stayed unarchived is said as its tool ended.
        if (archived.stuck) text += "; " + outcomeCause(*archived.stuck);
        self->toast(text, ToastStyle::success, "archivebox");
    } else if (archived.stuck) {
        self->toast(outcomeSentence(*archived.stuck, kArchive), ToastStyle::error);
    } else {
        self->toast("No transcripts older than 30 days to archive", ToastStyle::info);
    }
    self->rescanResidue();
    emit self->actionFinished();
}

void AIService::removeTranscript(const std::string& path) {
    runRemove(QPointer(this), path, parts_.removalPermanent());
}

QCoro::Task<> AIService::runRemove(QPointer<AIService> self, std::string path, bool permanent) {
    auto reclaim = self->parts_.reclaim;
    const std::string label = "Transcript · " + fileName(path);
    auto pending = self->offMain_.run(QualityOfService::userInitiated,
                              [reclaim, path, label, permanent] { return reclaim({path}, label, permanent); });
    const ReclaimOutcome outcome = co_await pending;
    if (!self) co_return;
    if (const auto* failed = std::get_if<ReclaimOutcome::Failed>(&outcome.status)) {
        self->toast(failed->sentence, ToastStyle::error);
    } else if (outcome.didFree()) {
        self->toast(outcome.recoverable ? "Transcript moved to Trash" : "Transcript deleted", ToastStyle::success,
                    "trash");
        self->rescanResidue();
    } else {
        self->toast("That transcript is already gone.", ToastStyle::info);
        self->rescanResidue();
    }
    emit self->actionFinished();
}

}  // namespace vantry
