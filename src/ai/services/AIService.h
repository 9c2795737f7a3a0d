#pragma once

#include "base/services/OwnedWork.h"

#ifndef Q_MOC_RUN
#include "ai/AgentUsageReport.h"
#include "ai/InstalledAgent.h"
#include "disk/ReclaimOutcome.h"
#include "model/ToastMessage.h"
#include "platform/CommandRunner.h"
#endif
#include "ai/services/AIServicing.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vantry {

class AIState;
class AuditLog;

// What the AI service is built from. Everything but the state and the audit
// log has this machine's behaviour when left empty; tests replace the scans,
// the remover, the sizer, the runner and the clock.
struct AIServiceParts {
    AIState* state = nullptr;  // required
    AuditLog* audit = nullptr;  // required: reclaims, removals and archives are recorded there
    std::shared_ptr<CommandRunner> commands;  // the system runner
    // Whether removed items go for good (else to the Trash); read on the main thread.
    std::function<bool()> removalPermanent;
    std::function<void(const std::string& text, ToastStyle style, std::optional<std::string> icon)> showToast;
    // The residue of this home (AIResidueScan over the process's places,
    // installed desktop applications and scan scope). Any thread.
    std::function<AIResidueReport()> scanResidue;
    // The coding agent's usage up to the instant. Any thread.
    std::function<std::optional<AgentUsageReport>(Date now)> scanUsage;
    // DiskRemover::reclaim of the paths with the audit log and the home's scope.
    std::function<ReclaimOutcome(const std::vector<std::string>& paths, const std::string& label, bool permanent)> reclaim;
    // The bytes below a path; nothing when the walk gave no result.
    std::function<std::optional<std::int64_t>(const std::string& path)> sizeOf;
    // The AI tools installed in this home (findInstalledAgents). Any thread.
    std::function<std::vector<InstalledAgent>()> scanInstalledAgents;
    std::function<Date()> now;
};

// Fills the AI state and acts on AI residue. Main thread; every slow step
// runs on the background lane and holds the service weakly, so a result
// that comes back after the service is gone is dropped.
class AIService : public QObject, public AIServicing {
    Q_OBJECT
public:
    explicit AIService(AIServiceParts parts, QObject* parent = nullptr);

    void refreshAgentUsage() override;
    void refreshInstalledAgents() override;
    void refreshResidue() override;
    void reclaimCaches(const std::vector<AIResidueItem>& items) override;
    void archiveTranscripts(const std::vector<AIResidueItem>& items) override;
    void removeTranscript(const std::string& path) override;

    // The archive command for one folder, as program and arguments (never a shell).
    static std::vector<std::string> archiveCommand(const std::string& path);

signals:
    // After an action's toast (tests wait on it).
    void actionFinished();

private:
    static QCoro::Task<> runUsage(QPointer<AIService> self, Date now);
    static QCoro::Task<> runInstalledAgents(QPointer<AIService> self);
    static QCoro::Task<> runResidue(QPointer<AIService> self);
    static QCoro::Task<> runReclaim(QPointer<AIService> self, std::vector<AIResidueItem> items, bool permanent);
    static QCoro::Task<> runArchive(QPointer<AIService> self, std::vector<AIResidueItem> items);
    static QCoro::Task<> runRemove(QPointer<AIService> self, std::string path, bool permanent);
    void toast(const std::string& text, ToastStyle style, std::optional<std::string> icon = std::nullopt) const;
    void rescanResidue();

    AIServiceParts parts_;
    // Last: the work it hands to a pool reads what it holds.
    OwnedWork offMain_;
};

}  // namespace vantry
