#pragma once

#include "apps/AppLedgerRecord.h"
#include "apps/AppRemoval.h"
#include "model/FootprintIdentity.h"
#include "model/InstalledApp.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

class AppsState;
class MotionAnimating;
class OwnedWork;
class PowerState;

// What the footprint surveys read and write of the apps service they run for.
struct FootprintSurveysReach {
    // The service the surveys belong to; once it is gone a survey stops at its next step.
    QPointer<QObject> owner;
    AppsState* apps;
    // Whether the helper answers: what it alone may remove counts as offered then.
    PowerState* power;
    // None: a survey's findings are shown at once.
    MotionAnimating* motion;
    // What the package system keeps of an app through a removal is read with them.
    const std::optional<AppRemovalTools>& removal;
    OwnedWork& offMain;
    // The apps the last ledger pass found on disk: installed too, whether or
    // not the list has read them yet.
    const std::vector<BundleOnDisk>& onDisk;
    // The departed apps whose access was asked for; an app forgotten leaves it.
    std::set<std::string>& accessAsked;
    // A departed app's survey finished: what it left may be offered now.
    std::function<void()> departedSurveyed;
    // Takes departed apps out of the ledger for good.
    std::function<void(std::set<std::string> paths)> forgetInLedger;
};

// The surveys of what apps leave on disk: one survey per app at a time,
// hunted from the app (or, for a departed one, from the identity the ledger
// remembered), published found, then measured. A departed app that left
// nothing is forgotten.
class FootprintSurveys {
public:
    explicit FootprintSurveys(FootprintSurveysReach reach);

    void survey(const InstalledApp& app);
    // Surveys each app that has no footprint yet.
    void surveyMissing(const std::vector<InstalledApp>& apps);
    std::optional<FootprintIdentity> rememberedIdentity(const std::string& key) const;

private:
    QCoro::Task<> run(InstalledApp app, std::set<std::string> siblingIDs, std::set<std::string> siblingNames,
                      std::optional<FootprintIdentity> identity);
    void logDepartedLeftovers(const std::string& key) const;
    void forgetIfNothingLeft(const std::string& key);

    FootprintSurveysReach reach_;
};

}  // namespace vantry
