#pragma once

#include "apps/services/AppsServiceParts.h"

#include <QObject>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QTimer;

namespace vantry {

class LeftoversAnswerBook;

// What the follow-up of departed apps is handed by the service it runs for.
struct LeftoversFollowUpReach {
    AppsServiceParts& parts;
    LeftoversAnswerBook& book;
    // The apps the last ledger pass found on disk, written here.
    std::vector<BundleOnDisk>& onDisk;
    // The departed apps whose access was asked for.
    std::set<std::string>& accessAsked;
    // Whether the departure watch waits on the app at this path to be gone.
    std::function<bool(const std::string& key)> waitingToGo;
    // Vantry took apps off the installed list.
    std::function<void()> listShortened;
    std::function<void(const std::vector<InstalledApp>& apps)> surveyMissingFootprints;
    std::function<void(std::set<std::string> paths)> forgetInLedger;
    std::function<void(std::vector<InstalledApp> apps, std::map<std::string, std::vector<std::string>> itemsByApp,
                       bool permanent, std::set<std::string> departedIDs, std::function<void()> completion)>
        uninstallBatch;
};

// What departed apps are said to have left: the departures published (and
// apps installed again taken back, with what was said about them), the one
// offer or the ask for folder access, the reader's answers, and acting on
// them: the review opened over departed apps, the files the notch panel
// confirmed moved.
class LeftoversFollowUp : public QObject {
public:
    static constexpr const char* kDocketMutedKey = "vantry.docket.muted";

    explicit LeftoversFollowUp(LeftoversFollowUpReach reach);

    // The silent announcer when the parts name none.
    void setUp();
    void setUpAskWait();

    void publishLedgerIndexes(const std::vector<AppLedgerRecord>& records);
    void publishDepartures(std::vector<AppLedgerRecord> departed, bool quietly, const std::vector<BundleOnDisk>* presence);
    void dropFromLists(const std::set<std::string>& keys);
    void resurveyNamesakes(const std::vector<AppLedgerRecord>& departed);

    std::optional<DepartureSilence> followUp();
    std::optional<DepartureSilence> offerLeftovers(const std::set<std::string>& muted,
                                                   const std::vector<std::string>& places);
    bool accessAskOnTheWay() const { return askOnTheWay_; }
    void answerLeftovers(const std::vector<std::string>& keys, LeftoversAnswerKind kind);
    void forgetDepartures(const std::vector<std::string>& paths);

    void openReview(const std::vector<std::string>& ids);
    void moveNotchLeftovers(const NotchLeftoversCommit& commit, std::function<void(NotchLeftoversReceipt)> done);
    static NotchLeftoversReceipt notchReceipt(const UninstallRun& run,
                                              const std::map<std::string, std::vector<std::string>>& paths);

private:
    void offerAnswered(bool shown, const LeftoversOffer& offer, const std::set<std::string>& keys);
    void accessAskAnswered(bool shown, const LeftoversAccessOffer& offer, const std::set<std::string>& keys);
    void takeBackAnnouncements(const std::vector<AppLedgerRecord>& returned, const std::set<std::string>& goneKeys);
    void takeOutOfOpenReview(const std::set<std::string>& keys);
    std::map<std::string, std::int64_t> chosenSizes(const std::map<std::string, std::vector<std::string>>& chosen) const;
    // The unanswered departed apps' footprints as they are on disk now.
    void refreshUnansweredFootprints();

    AppsServiceParts& parts_;
    LeftoversAnswerBook& book_;
    std::vector<BundleOnDisk>& onDisk_;
    std::set<std::string>& accessAsked_;
    LeftoversFollowUpReach reach_;
    bool askOnTheWay_ = false;
    QTimer* askWait_ = nullptr;
    std::set<std::string> offering_;  // keys an offer is out for, not answered yet
    std::set<std::string> standing_;  // the keys the offer that is up names
    std::shared_ptr<LeftoversAnnouncing> silentAnnouncer_;  // when the parts name none
};

}  // namespace vantry
