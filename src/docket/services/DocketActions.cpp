#include "docket/services/DocketActions.h"

#include "apps/services/AppsState.h"
#include "clean/services/CleanServicing.h"
#include "docket/services/DocketRefresh.h"
#include "docket/services/DocketState.h"
#include "monitoring/services/MemoryService.h"
#include "overview/OverviewQueries.h"
#include "processes/services/ProcessServicing.h"

namespace vantry {

namespace {

void navigate(DocketReach& reach, DesktopSection section) {
    if (reach.navigate) reach.navigate(section);
}

void performSlowTask(const DocketTask& task, DocketReach& reach, DocketRefresh& refresh, DocketState& state) {
    const std::string findingID = task.id.size() > 5 ? task.id.substr(5) : std::string();
    const DiagnosisFinding* finding = nullptr;
    for (const auto& candidate : refresh.findings())
        if (candidate.id == findingID) {
            finding = &candidate;
            break;
        }
    if (!finding || !finding->action) return;
    if (const auto* close = std::get_if<DiagnosisActions::CloseProject>(&*finding->action)) {
        if (!reach.processes) return;
        std::vector<ProcessToken> tokens;
        for (auto pid : close->pids)
            if (auto token = refresh.tokenOf(pid)) tokens.push_back(*token);
        reach.processes->closeProject(close->project, tokens, close->editor);
        if (!tokens.empty()) state.setEnding(task.id, {close->project, tokens, true, refresh.now()});
        return;
    }
    if (const auto* quit = std::get_if<DiagnosisActions::QuitPid>(&*finding->action)) {
        if (!reach.processes) return;
        // The start time the scan saw with the pid, never one read now.
        std::optional<ProcessToken> token;
        if (quit->startTime != 0) token = ProcessToken{quit->pid, quit->startTime};
        else token = refresh.tokenOf(quit->pid);
        if (!token) return;
        reach.processes->quitProcess(*token, quit->displayName);
        state.setEnding(task.id, {quit->displayName, {*token}, false, refresh.now()});
        return;
    }
    if (std::holds_alternative<DiagnosisActions::FreeMemory>(*finding->action)) {
        if (reach.memory) reach.memory->preparePlan();
        if (reach.showMemoryRescue) reach.showMemoryRescue();
    }
}

}  // namespace

void performDocketTask(const DocketTask& task, DocketReach& reach, DocketRefresh& refresh, DocketState& state) {
    switch (task.kind) {
        case DocketTaskKind::almostOutOfSpace:
            navigate(reach, DesktopSection::clean);
            // A scan only before anything was looked at: never over a scan,
            // a clean, its result or its receipt.
            if (reach.clean && reach.clean->stage() == CleanStage::invitation) reach.clean->startScan();
            return;
        case DocketTaskKind::runningSlow:
            performSlowTask(task, reach, refresh, state);
            return;
        case DocketTaskKind::microphoneMuted:
            if (!reach.setMicMuted) return;
            reach.setMicMuted(false);
            state.recordReceipt(task.id, refresh.now());
            return;
        case DocketTaskKind::backup:
            if (reach.openSettingsPane) reach.openSettingsPane(SettingsPane::timeMachine);
            return;
        case DocketTaskKind::updates:
            if (reach.openSettingsPane) reach.openSettingsPane(SettingsPane::softwareUpdate);
            return;
        case DocketTaskKind::temporaryFiles:
            state.setOpensReview(DocketReview::plunge);
            return;
        case DocketTaskKind::leftovers: {
            const DocketInputs in = refresh.inputs();
            if (in.readsOtherAppData) {
                std::set<std::string> ids;
                for (const auto& app : in.departed) ids.insert(app.bundlePath);
                if (reach.apps) reach.apps->setReviewIDs(std::move(ids));
                navigate(reach, DesktopSection::apps);
            } else if (reach.openFullDiskAccessSettings) {
                reach.openFullDiskAccessSettings();
            }
            return;
        }
        case DocketTaskKind::loginItems:
            navigate(reach, DesktopSection::apps);
            return;
        case DocketTaskKind::unusedApps: {
            std::set<std::string> ids;
            if (reach.apps)
                for (const auto& app : appsUnusedFor(reach.apps->installed(), refresh.now(), DocketReadings::kUnusedSeconds))
                    ids.insert(app.id);
            if (reach.apps) reach.apps->setReviewIDs(std::move(ids));
            navigate(reach, DesktopSection::apps);
            return;
        }
    }
}

void askFromDocket(DocketReach& reach) {
    if (reach.focusAsk) reach.focusAsk();
}

}  // namespace vantry
