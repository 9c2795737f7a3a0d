#pragma once

#include "helper/services/EnergyServicing.h"
#include "monitoring/services/MemoryService.h"
#include "processes/services/ProcessServicing.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry::test {

// A process service that only records what it is asked: each call's name,
// the processes (pid and start time) it names, and the name or bundle path
// it was given.
class RecordingProcesses final : public ProcessServicing {
public:
    struct Call {
        std::string what;
        std::vector<ProcessToken> processes;
        std::string name;
        std::optional<std::string> bundlePath;
        friend bool operator==(const Call&, const Call&) = default;
    };
    std::vector<Call> calls;

    void pause(std::vector<ProcessToken> processes) override { calls.push_back({"pause", processes, {}, {}}); }
    void pauseProcess(ProcessToken process, std::string name) override {
        calls.push_back({"pauseProcess", {process}, name, {}});
    }
    void resume(std::vector<ProcessToken> processes) override { calls.push_back({"resume", processes, {}, {}}); }
    void resumeProcess(ProcessToken process, std::string name) override {
        calls.push_back({"resumeProcess", {process}, name, {}});
    }
    void resumeAll() override { calls.push_back({"resumeAll", {}, {}, {}}); }
    void resumeApp(ProcessToken process) override { calls.push_back({"resumeApp", {process}, {}, {}}); }
    void syncPausedOverlay() override {}
    void quit(std::vector<ProcessToken> processes) override { calls.push_back({"quit", processes, {}, {}}); }
    void quitProcess(ProcessToken process, std::string name) override {
        calls.push_back({"quitProcess", {process}, name, {}});
    }
    void quitApp(std::string name, bool viaSignals, std::optional<std::string> bundlePath,
                 std::vector<ProcessToken> processes) override {
        calls.push_back({viaSignals ? "quitAppBySignals" : "quitApp", processes, name, bundlePath});
    }
    void signal(ProcessToken process, bool) override { calls.push_back({"signal", {process}, {}, {}}); }
    void reapOrphanGroup(ProcessToken process) override { calls.push_back({"reapOrphanGroup", {process}, {}, {}}); }
    void reapOrphans(std::vector<ProcessToken> processes) override { calls.push_back({"reapOrphans", processes, {}, {}}); }
    void relaunchLastQuitHog() override { calls.push_back({"relaunchLastQuitHog", {}, {}, {}}); }
    void closeProject(std::string name, std::vector<ProcessToken> processes, std::optional<std::string>) override {
        calls.push_back({"closeProject", processes, name, {}});
    }
    void quitWithReceipt(std::string name, std::optional<std::string> bundlePath, std::vector<ProcessToken> processes,
                         std::optional<std::string>) override {
        calls.push_back({"quitWithReceipt", processes, name, bundlePath});
    }

    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (const auto& call : calls) out.push_back(call.what);
        return out;
    }
};

// A memory service that records its calls.
class RecordingMemory final : public MemoryServicing {
public:
    std::vector<std::string> calls;
    std::vector<MemoryPlanItem> closedItems;
    std::set<int> closedSelection;
    void refresh(bool) override { calls.push_back("refresh"); }
    void freeUpMemory() override { calls.push_back("freeUpMemory"); }
    void preparePlan() override { calls.push_back("preparePlan"); }
    void closeSelected(std::vector<MemoryPlanItem> items, std::set<int> selected) override {
        calls.push_back("closeSelected");
        closedItems = std::move(items);
        closedSelection = std::move(selected);
    }
    void discardPlan() override { calls.push_back("discardPlan"); }
};

// An energy service that records the modes it is asked for.
class RecordingEnergy final : public EnergyServicing {
public:
    std::vector<EnergyMode> modes;
    int refreshes = 0;
    void refresh() override { ++refreshes; }
    void setMode(EnergyMode mode) override { modes.push_back(mode); }
};

}  // namespace vantry::test
