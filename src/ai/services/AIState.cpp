#include "ai/services/AIState.h"

#include "base/services/StateFields.h"

namespace vantry {

AIState::AIState(QObject* parent) : QObject(parent) {}

void AIState::setResidue(std::optional<AIResidueReport> report) {
    residue_ = std::move(report);
    emit residueChanged();
}

void AIState::setScanning(bool scanning) {
    if (assignIfChanged(scanning_, scanning)) emit scanChanged();
}

void AIState::setAgentUsage(std::optional<AgentUsageReport> report) {
    agentUsage_ = std::move(report);
    emit agentUsageChanged();
}

void AIState::setAgentUsageScanning(bool scanning) {
    if (assignIfChanged(agentUsageScanning_, scanning)) emit agentUsageScanChanged();
}

void AIState::setInstalledAgents(std::vector<InstalledAgent> agents) {
    installedAgents_ = std::move(agents);
    emit installedAgentsChanged();
}

}  // namespace vantry
