#pragma once

#ifndef Q_MOC_RUN
#include "ai/AgentUsageReport.h"
#include "ai/InstalledAgent.h"
#endif
#include "model/AIResidueReport.h"

#include <QObject>

#include <optional>
#include <vector>

namespace vantry {

// The AI tools page's state. Main thread only. The reports notify on every
// write; the flags only on a change.
class AIState : public QObject {
    Q_OBJECT
public:
    explicit AIState(QObject* parent = nullptr);

    const std::optional<AIResidueReport>& residue() const { return residue_; }
    void setResidue(std::optional<AIResidueReport> report);
    // True while a residue scan runs.
    bool scanning() const { return scanning_; }
    void setScanning(bool scanning);

    // The coding agent's spend; none before the first scan and after one that found nothing.
    const std::optional<AgentUsageReport>& agentUsage() const { return agentUsage_; }
    void setAgentUsage(std::optional<AgentUsageReport> report);
    bool agentUsageScanning() const { return agentUsageScanning_; }
    void setAgentUsageScanning(bool scanning);

    // The AI tools found on disk, running or not; empty before the first scan.
    const std::vector<InstalledAgent>& installedAgents() const { return installedAgents_; }
    void setInstalledAgents(std::vector<InstalledAgent> agents);

signals:
    void residueChanged();
    void scanChanged();
    void agentUsageChanged();
    void agentUsageScanChanged();
    void installedAgentsChanged();

private:
    std::optional<AIResidueReport> residue_;
    bool scanning_ = false;
    std::optional<AgentUsageReport> agentUsage_;
    bool agentUsageScanning_ = false;
    std::vector<InstalledAgent> installedAgents_;
};

}  // namespace vantry
