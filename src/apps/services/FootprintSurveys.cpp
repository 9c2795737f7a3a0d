#include "apps/services/FootprintSurveys.h"

#include "apps/FootprintBlindSpots.h"
#include "apps/FootprintHunt.h"
#include "apps/FootprintMatchKeys.h"
#include "apps/UninstallReview.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "base/TextCase.h"
#include "base/services/BackgroundLane.h"
#include "base/services/OwnedWork.h"
#include "files/ScanScope.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "platform/Places.h"
#include "ui/MotionAnimating.h"

#include <algorithm>

namespace vantry {

using AppsServiceLogs::ledgerLog;

FootprintSurveys::FootprintSurveys(FootprintSurveysReach reach) : reach_(std::move(reach)) {}

void FootprintSurveys::survey(const InstalledApp& app) {
    AppsState* apps = reach_.apps;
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
    for (const auto& other : reach_.onDisk) {
        if (other.bundlePath == app.bundlePath || other.bundlePath == key) continue;
        if (other.bundleID) siblingIDs.insert(lowercased(*other.bundleID));
        if (auto name = normalizedToken(other.name); name.size() >= 3) siblingNames.insert(std::move(name));
    }
    run(app, std::move(siblingIDs), std::move(siblingNames), rememberedIdentity(key));
}

QCoro::Task<> FootprintSurveys::run(InstalledApp app, std::set<std::string> siblingIDs,
                                    std::set<std::string> siblingNames, std::optional<FootprintIdentity> identity) {
    // The surveys go with their service: after each wait, nothing of them is
    // read unless the service is still there.
    const QPointer<QObject> owner = reach_.owner;
    if (!owner) co_return;
    const std::string key = app.id;
    auto hunting = reach_.offMain.run(QualityOfService::userInitiated, [app, siblingIDs, siblingNames, identity] {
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
    if (!owner || !reach_.apps->footprintScanning().contains(key)) co_return;
    if (app.owner == AppOwner::dpkg) {
        // What its package system keeps through a removal, so the review
        // never says nothing stays where dpkg keeps the app's settings.
        auto reading = runOffMain(QualityOfService::userInitiated,
                                  [app, tools = *reach_.removal] { return AppRemoval::keptByOwner(app, tools); });
        auto kept = co_await reading;
        if (!owner || !reach_.apps->footprintScanning().contains(key)) co_return;
        if (kept) {
            found.keptByOwner = std::move(*kept);
        } else {
            found.keptByOwnerUnread = true;
            ledgerLog().error("what the package system keeps of {} could not be read: {} ({})", app.name,
                              outcomeKindName(kept.error()), kept.error().detail);
        }
        // What its removal takes with it: the plan the review lists and the uninstall runs.
        auto planning = runOffMain(QualityOfService::userInitiated,
                                   [app, tools = *reach_.removal] { return AppRemoval::ownerRemovalPlan(app, tools); });
        auto plan = co_await planning;
        if (!owner || !reach_.apps->footprintScanning().contains(key)) co_return;
        if (plan) {
            found.ownerRemoval = std::move(*plan);
        } else {
            found.ownerRemovalUnread = true;
            ledgerLog().error("what removing {} takes with it could not be read: {} ({})", app.name,
                              outcomeKindName(plan.error()), plan.error().detail);
        }
    }
    if (reach_.motion) {
        reach_.motion->animate(MotionKind::quick, [&] { reach_.apps->setFootprint(key, found); });
    } else {
        reach_.apps->setFootprint(key, found);
    }

    auto measuring = reach_.offMain.run(QualityOfService::utility, [found] { return measureFootprint(found); });
    AppFootprint measured = co_await measuring;
    if (!owner || !reach_.apps->footprintScanning().contains(key)) co_return;
    reach_.apps->setFootprint(key, std::move(measured));
    reach_.apps->removeFootprintScanning(key);
    logDepartedLeftovers(key);
    forgetIfNothingLeft(key);
    const auto& departed = reach_.apps->departed();
    if (std::any_of(departed.begin(), departed.end(), [&](const AppLedgerRecord& r) { return r.bundlePath == key; })) {
        reach_.departedSurveyed();
    }
}

void FootprintSurveys::surveyMissing(const std::vector<InstalledApp>& apps) {
    std::vector<InstalledApp> missing;
    for (const auto& app : apps) {
        if (!reach_.apps->footprints().contains(app.id)) missing.push_back(app);
    }
    if (missing.empty()) return;
    // A new batch of surveys starts from an empty register of blind spots.
    if (reach_.apps->footprintScanning().empty()) FootprintBlindSpots::clear();
    for (const auto& app : missing) survey(app);
}

std::optional<FootprintIdentity> FootprintSurveys::rememberedIdentity(const std::string& key) const {
    for (const auto& record : reach_.apps->departed()) {
        if (record.bundlePath == key) return record.identity;
    }
    return std::nullopt;
}

void FootprintSurveys::logDepartedLeftovers(const std::string& key) const {
    const auto& departed = reach_.apps->departed();
    auto record = std::find_if(departed.begin(), departed.end(), [&](const AppLedgerRecord& r) { return r.bundlePath == key; });
    if (record == departed.end()) return;
    auto footprint = reach_.apps->footprints().find(key);
    if (footprint == reach_.apps->footprints().end()) return;
    const auto& paths = footprint->second.paths;
    std::int64_t bytes = 0;
    for (const auto& path : paths) bytes += path.sizeBytes;
    const std::int64_t offered = footprint->second.bytes(reach_.power && reach_.power->helperReachable());
    ledgerLog().notice("{} left {} item(s), {} bytes, {} of them offered", record->identity.displayName, paths.size(),
                       bytes, offered);
}

void FootprintSurveys::forgetIfNothingLeft(const std::string& key) {
    AppsState* apps = reach_.apps;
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
    reach_.accessAsked.erase(key);
    reach_.forgetInLedger({key});
}

}  // namespace vantry
