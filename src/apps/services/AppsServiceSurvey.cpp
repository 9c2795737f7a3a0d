#include "apps/FootprintBlindSpots.h"
#include "apps/FootprintHunt.h"
#include "apps/FootprintMatchKeys.h"
#include "apps/UninstallReview.h"
#include "apps/services/AppsService.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/TextCase.h"
#include "base/services/BackgroundLane.h"
#include "files/ScanScope.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "ui/MotionAnimating.h"

#include <algorithm>

namespace vantry {

using AppsServiceLogs::ledgerLog;

void AppsService::surveyFootprint(const InstalledApp& app) {
    AppsState* apps = parts_.apps;
    const std::string& key = app.id;
    if (apps->footprintScanning().contains(key)) return;
    apps->insertFootprintScanning(key);
    std::set<std::string> siblingIDs;
    std::set<std::string> siblingNames;
    for (const auto& other : apps->installed()) {
        if (other.id == key) continue;
        if (other.bundleId) siblingIDs.insert(lowercased(*other.bundleId));
        if (auto name = normalizedToken(other.name); name.size() >= 3) siblingNames.insert(std::move(name));
    }
    // What the last ledger pass found on disk is installed too, whether or
    // not the list has read it yet: a copy still there keeps what it shares.
    for (const auto& other : onDisk_) {
        if (other.bundlePath == app.bundlePath || other.bundlePath == key) continue;
        if (other.bundleID) siblingIDs.insert(lowercased(*other.bundleID));
        if (auto name = normalizedToken(other.name); name.size() >= 3) siblingNames.insert(std::move(name));
    }
    runSurvey(QPointer(this), app, std::move(siblingIDs), std::move(siblingNames), rememberedIdentity(key));
}

QCoro::Task<> AppsService::runSurvey(QPointer<AppsService> self, InstalledApp app, std::set<std::string> siblingIDs,
                                     std::set<std::string> siblingNames, std::optional<FootprintIdentity> identity) {
    if (!self) co_return;
    const std::string key = app.id;
    auto hunting = self->offMain_.run(QualityOfService::userInitiated, [app, siblingIDs, siblingNames, identity] {
        if (!identity) return huntFootprint(app, siblingIDs, siblingNames);
        // A departed app is hunted from the identity the ledger remembered.
        const Places& places = Places::current();
        FootprintHuntInputs inputs;
        inputs.identity = *identity;
        inputs.bundlePath = app.bundlePath;
        inputs.siblingBundleIDs = siblingIDs;
        inputs.siblingNames = siblingNames;
        inputs.surfaces = huntSurfaces(places);
        inputs.readsOtherAppData = ScanScope::current().readsOtherAppData;
        inputs.home = places.home();
        for (const auto& folder : places.counterparts(Place::userContainers)) inputs.ownerNamedContainers.insert(folder);
        return huntFootprint(inputs);
    });
    AppFootprint found = co_await hunting;
    if (!self || !self->parts_.apps->footprintScanning().contains(key)) co_return;
    if (app.owner == AppOwner::dpkg) {
        // What its package system keeps through a removal, so the review
        // never says nothing stays where dpkg keeps the app's settings.
        auto reading = runOffMain(QualityOfService::userInitiated,
                                  [app, tools = *self->parts_.removal] { return AppRemoval::keptByOwner(app, tools); });
        auto kept = co_await reading;
        if (!self || !self->parts_.apps->footprintScanning().contains(key)) co_return;
        if (kept) {
            found.keptByOwner = std::move(*kept);
        } else {
            found.keptByOwnerUnread = true;
            ledgerLog().error("what the package system keeps of {} could not be read: {} ({})", app.name,
                              outcomeKindName(kept.error()), kept.error().detail);
        }
    }
    if (self->parts_.motion) {
        self->parts_.motion->animate(MotionKind::quick, [&] { self->parts_.apps->setFootprint(key, found); });
    } else {
        self->parts_.apps->setFootprint(key, found);
    }

    auto measuring = self->offMain_.run(QualityOfService::utility, [found] { return measureFootprint(found); });
    AppFootprint measured = co_await measuring;
    if (!self || !self->parts_.apps->footprintScanning().contains(key)) co_return;
    self->parts_.apps->setFootprint(key, std::move(measured));
    self->parts_.apps->removeFootprintScanning(key);
    self->logDepartedLeftovers(key);
    self->forgetIfNothingLeft(key);
    // A departed app's survey finished: what it left may be offered now.
    const auto& departed = self->parts_.apps->departed();
    if (std::any_of(departed.begin(), departed.end(), [&](const AppLedgerRecord& r) { return r.bundlePath == key; })) {
        self->followUpDepartures();
    }
}

void AppsService::surveyMissingFootprints(const std::vector<InstalledApp>& apps) {
    std::vector<InstalledApp> missing;
    for (const auto& app : apps) {
        if (!parts_.apps->footprints().contains(app.id)) missing.push_back(app);
    }
    if (missing.empty()) return;
    // A new batch of surveys starts from an empty register of blind spots.
    if (parts_.apps->footprintScanning().empty()) FootprintBlindSpots::clear();
    for (const auto& app : missing) surveyFootprint(app);
}

std::optional<FootprintIdentity> AppsService::rememberedIdentity(const std::string& key) const {
    for (const auto& record : parts_.apps->departed()) {
        if (record.bundlePath == key) return record.identity;
    }
    return std::nullopt;
}

void AppsService::logDepartedLeftovers(const std::string& key) const {
    const auto& departed = parts_.apps->departed();
    auto record = std::find_if(departed.begin(), departed.end(), [&](const AppLedgerRecord& r) { return r.bundlePath == key; });
    if (record == departed.end()) return;
    auto footprint = parts_.apps->footprints().find(key);
    if (footprint == parts_.apps->footprints().end()) return;
    const auto& paths = footprint->second.paths;
    std::int64_t bytes = 0;
    for (const auto& path : paths) bytes += path.sizeBytes;
    const std::int64_t offered = footprint->second.bytes(parts_.power && parts_.power->helperReachable());
    ledgerLog().notice("{} left {} item(s), {} bytes, {} of them offered", record->identity.displayName, paths.size(),
                       bytes, offered);
}

void AppsService::forgetIfNothingLeft(const std::string& key) {
    AppsState* apps = parts_.apps;
    const auto& departed = apps->departed();
    if (std::none_of(departed.begin(), departed.end(), [&](const AppLedgerRecord& r) { return r.bundlePath == key; })) {
        return;
    }
    auto footprint = apps->footprints().find(key);
    if (footprint == apps->footprints().end()) return;
    if (!footprint->second.paths.empty()) return;
    const auto& bundleID = footprint->second.identity.bundleID;
    if (!bundleID || bundleID->empty()) return;
    if (!unlookedBlindSpotPlaces(ScanScope::current().readsOtherAppData, Places::current().home()).empty()) return;

    std::vector<AppLedgerRecord> kept = departed;
    std::erase_if(kept, [&](const AppLedgerRecord& r) { return r.bundlePath == key; });
    apps->setDeparted(std::move(kept));
    apps->removeFootprint(key);
    // Its answer stays: only installing it again takes that back.
    accessAsked_.erase(key);
    forgetInLedger(QPointer(this), {key});
}

void AppsService::forgetDepartures(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const std::set<std::string> keys(paths.begin(), paths.end());
    for (const auto& path : paths) accessAsked_.erase(path);
    // Whatever was said or answered about them goes with them.
    if (answers_.forget(keys)) persistAnswers();
    forgetInLedger(QPointer(this), {paths.begin(), paths.end()});
}

QCoro::Task<> AppsService::forgetInLedger(QPointer<AppsService> self, std::set<std::string> paths) {
    if (!self) co_return;
    auto forgetting = self->offMain_.run(QualityOfService::utility,
                                 [ledger = self->parts_.ledger, paths] { return ledger->forget(paths).size(); });
    co_await forgetting;
}

}  // namespace vantry
