// What departed apps are said to have left: the departures published (and
// apps installed again taken back), the one offer and the reader's answers.
#include "apps/DepartedUpdates.h"
#include "apps/LeftoversAnnouncers.h"
#include "apps/LeftoversOffers.h"
#include "apps/MeasurePathSizes.h"
#include "apps/UninstallReview.h"
#include "apps/UninstallSelection.h"
#include "apps/services/LeftoversFollowUp.h"
#include "apps/services/LeftoversAnswerBook.h"
#include "apps/services/LedgerPasses.h"
#include "apps/services/AppsServiceLogs.h"
#include "apps/services/AppsState.h"
#include "apps/services/LedgerArtworkStoring.h"
#include "base/RawEnum.h"
#include "base/TextCase.h"
#include "files/ScanScope.h"
#include "model/StoredValues.h"
#include "model/services/PowerState.h"
#include "platform/Log.h"
#include "platform/Places.h"

#include <QTimer>

#include <algorithm>
#include <filesystem>

namespace vantry {

using namespace AppsServiceLogs;

namespace {

std::string joinedNames(const std::vector<AppLedgerRecord>& records) {
    std::string joined;
    // Records are joined in the order they come, with the separator added before a name once the
    // text holds something. An empty list gives an empty string, and two names give "A, B".
    for (const auto& record : records) {
        if (!joined.empty()) joined += ", ";
        joined += record.identity.displayName;
    }
    return joined;
}

void logSilence(const DepartureSilence& silence) {
    // A silence without a sentence leaves no line in the log, so an absent line does not mean the
    // decision was never made.
    if (auto sentence = silence.sentence()) watchLog().notice("{}", pub(*sentence));
}

// No announcer took it: nothing is recorded, so a later run may say it again.
void logUnheard(const std::vector<LeftoversSubject>& subjects) {
    std::vector<std::string> names;
    for (const auto& subject : subjects) names.push_back(subject.name);
    logSilence(DepartureSilence{DepartureSilence::Kind::unheard, std::move(names)});
}

// The named apps that are still departed, as installed apps in the departed
// list's order, and their keys.
std::pair<std::vector<InstalledApp>, std::set<std::string>> stillDeparted(const std::vector<AppLedgerRecord>& departed,
                                                                         const std::vector<std::string>& ids) {
    // Ids that name no departed app drop out without an error, and an id given twice counts once.
    // With ids B, A, A, C and a departed list of A then B, the result is the apps A, B and the
    // keys {A, B}. Callers read an empty first part as nothing left to act on.
    const std::set<std::string> named(ids.begin(), ids.end());
    std::pair<std::vector<InstalledApp>, std::set<std::string>> found;
    for (const auto& record : departed) {
        if (!named.contains(record.bundlePath)) continue;
        found.first.push_back(record.installedApp());
        found.second.insert(record.bundlePath);
    }
    return found;
}

}  // namespace

// The four references point at what the caller handed in, so writes to accessAsked_ and onDisk_
// are seen there as well, and the referred objects must outlive this one. The callbacks stay in
// reach_, which is moved in last.
LeftoversFollowUp::LeftoversFollowUp(LeftoversFollowUpReach reach)
    : parts_(reach.parts),
      book_(reach.book),
      onDisk_(reach.onDisk),
      accessAsked_(reach.accessAsked),
      reach_(std::move(reach)) {}

// Must run before the first departure is published or offered: announcements, access asks and
// withdrawals go through parts_.announcer with no null check. The parts hold a bare pointer, so
// silentAnnouncer_ is what keeps the fallback alive.
void LeftoversFollowUp::setUp() {
    if (!parts_.announcer) {
        silentAnnouncer_ = std::make_shared<NoLeftoversAnnouncement>(false);
        parts_.announcer = silentAnnouncer_.get();
    }
}

// Must run before offerLeftovers, which starts askWait_ without checking it, as accessAskAnswered
// stops it. The timer is a child of this object and is deleted with it.
void LeftoversFollowUp::setUpAskWait() {
    askWait_ = new QTimer(this);
    askWait_->setSingleShot(true);
    connect(askWait_, &QTimer::timeout, this, [this] {
        // When the wait runs out, just the flag is dropped: accessAsked_ and the stored count of
        // asks stay as they were, since no one confirmed that the reader saw anything. An answer
        // arriving later still goes through accessAskAnswered and is recorded there.
        if (!askOnTheWay_) return;
        askOnTheWay_ = false;
        watchLog().notice("no announcer ever said whether the ask for folder access reached the reader \u2014 "
                          "letting the next departure try again");
    });
}

// MARK: - Publishing

void LeftoversFollowUp::publishLedgerIndexes(const std::vector<AppLedgerRecord>& records) {
    // Both maps are built from nothing on each call and replace the published ones whole, so an
    // app missing from the records vanishes from the lookups. Keys are lowercased, and empty ones
    // are skipped. When two records share a key, such as "Notes" and "notes", the later record's
    // path wins.
    std::map<std::string, std::string> byID;
    std::map<std::string, std::string> byName;
    for (const auto& record : records) {
        if (record.iconPNG && parts_.artwork) parts_.artwork->rememberIconPNG(*record.iconPNG, record.bundlePath);
        if (auto name = lowercased(record.identity.displayName); !name.empty()) byName[name] = record.bundlePath;
        if (record.identity.bundleID) {
            if (auto id = lowercased(*record.identity.bundleID); !id.empty()) byID[id] = record.bundlePath;
        }
    }
    parts_.apps->setLedgerKeysByBundleID(std::move(byID));
    parts_.apps->setLedgerNamesToKeys(std::move(byName));
}

// Takes the whole list of departed apps, not a change to it, and compares it with the published
// one. The answers are settled first, then the list is replaced, then installed apps, footprints,
// announcements and the open review are brought in line with it, and the survey for missing
// footprints comes last.
void LeftoversFollowUp::publishDepartures(std::vector<AppLedgerRecord> departed, bool quietly,
                                    const std::vector<BundleOnDisk>* presence) {
    AppsState* apps = parts_.apps;
    for (const auto& record : departed) {
        if (record.iconPNG && parts_.artwork) parts_.artwork->rememberIconPNG(*record.iconPNG, record.bundlePath);
    }
    const std::set<std::string> goneKeys = keysOf(departed);
    // Has to be read before setDeparted below replaces the list; read afterwards it would equal
    // goneKeys, and no app would ever count as newly gone.
    const std::set<std::string> before = keysOf(apps->departed());
    std::vector<AppLedgerRecord> left;
    for (const auto& record : apps->departed())
        if (!goneKeys.contains(record.bundlePath)) left.push_back(record);
    // Only an app installed again is back; one a later list merely leaves
    // out keeps its answer.
    const std::vector<BundleOnDisk> present = presence ? *presence : LedgerPasses::presentApps(left, apps->installed());
    if (presence) onDisk_ = *presence;
    std::vector<AppLedgerRecord> returned;
    for (const auto& record : left)
        if (LedgerPasses::isPresentAgain(record, present)) returned.push_back(record);
    // These are answered apps found installed again. Keys still in the departed list keep their
    // answers, and those in returned are left to takeBackAnnouncements, which forgets them and
    // also withdraws what was announced. What remains, say an app answered about long ago and no
    // longer listed as departed, is forgotten here.
    std::set<std::string> reinstalled = book_.ledger().installedAgain(present);
    for (const auto& key : goneKeys) reinstalled.erase(key);
    for (const auto& key : keysOf(returned)) reinstalled.erase(key);
    if (book_.ledger().forget(reinstalled)) book_.persist();
    if (book_.takeUnreadable()) {
        // What was answered cannot be read: nothing gone now is offered again.
        book_.record(goneKeys, LeftoversAnswerKind::answered, {});
    }
    if (quietly) {
        // Found gone by the reconcile or a scan, not seen going: never
        // announced, and no one was asked. An app the live watch is still
        // waiting on is its to speak of.
        std::set<std::string> quiet;
        // With A, B and C gone, A already published before and B awaited by the live watch, just C
        // is written down as found gone, and not even C if it has an answer. This runs after the
        // unreadable case above, so the answers written there are taken into account.
        for (const auto& key : goneKeys)
            if (!before.contains(key) && !reach_.waitingToGo(key) && !book_.ledger().answered(key)) quiet.insert(key);
        book_.record(quiet, LeftoversAnswerKind::foundGone, departed);
    }
    apps->setDeparted(departed);
    if (!apps->ledgerRead()) apps->setLedgerRead(true);
    // Newly gone means absent from the previous list: with {A} before and {A, B} now, it is B. An
    // app that stays departed from one pass to the next therefore does not trigger the list
    // changes and the fresh survey again.
    std::set<std::string> newlyGone;
    for (const auto& key : goneKeys)
        if (!before.contains(key)) newlyGone.insert(key);
    dropFromLists(newlyGone);
    // Comes after the installed list was shortened and before the survey at the end, so a
    // footprint dropped here is already missing when surveyMissingFootprints is called.
    if (!newlyGone.empty()) resurveyNamesakes(departed);
    takeBackAnnouncements(returned, goneKeys);
    takeOutOfOpenReview(keysOf(returned));
    if (departed.empty()) return;
    std::vector<InstalledApp> surveyed;
    for (const auto& record : departed) surveyed.push_back(record.installedApp());
    reach_.surveyMissingFootprints(surveyed);
}

// One path matched by name alone is enough to drop the app's whole footprint, since a stored
// footprint is not searched again while it exists. Apps with a final answer are passed over, as
// are those with no footprint or with a scan under way.
void LeftoversFollowUp::resurveyNamesakes(const std::vector<AppLedgerRecord>& departed) {
    // A folder named like a departed app was its only loosely while an
    // installed app bore the same name; with apps gone it may be its alone.
    AppsState* apps = parts_.apps;
    for (const auto& record : departed) {
        const std::string& key = record.bundlePath;
        const LeftoversAnswer* answer = book_.ledger().find(key);
        auto footprint = apps->footprints().find(key);
        if ((answer && answer->isFinal()) || footprint == apps->footprints().end() ||
            apps->footprintScanning().contains(key))
            continue;
        if (std::ranges::any_of(footprint->second.paths, [](const AttributedPath& path) {
                return path.evidence == AttributionEvidence::normalizedName;
            }))
            apps->removeFootprint(key);
    }
}

// Splits the installed list in two, matching a key against either the bundle path or the id.
// Pending updates of the departed apps go as well. When none of the keys was listed, the installed
// list is not set again and listShortened is not called.
void LeftoversFollowUp::dropFromLists(const std::set<std::string>& keys) {
    if (keys.empty()) return;
    AppsState* apps = parts_.apps;
    std::vector<InstalledApp> gone;
    std::vector<InstalledApp> kept;
    for (const auto& app : apps->installed()) {
        (keys.contains(app.bundlePath) || keys.contains(app.id) ? gone : kept).push_back(app);
    }
    // Who installed it is known only while it is listed: kept for its answer.
    for (const auto& app : gone) {
        if (app.owner != AppOwner::none) book_.keepOwner(app.bundlePath, std::string(rawValue(app.owner)), app.package);
    }
    for (const auto& id : updatesOfDeparted(apps->updates(), gone)) apps->removeUpdates(id);
    if (gone.empty()) return;
    // Called while installed() still returns the longer list; the shorter one is set right after.
    reach_.listShortened();
    apps->setInstalled(std::move(kept));
    watchLog().notice("{} app(s) left the installed list as they left this computer", static_cast<long>(gone.size()));
}

// Clears each trace of an offer or ask for the apps that came back, then does the same for
// unanswered apps that are still gone. Nothing is announced from here: with the traces removed,
// the next offerLeftovers is free to name the remaining apps again.
void LeftoversFollowUp::takeBackAnnouncements(const std::vector<AppLedgerRecord>& returned,
                                        const std::set<std::string>& goneKeys) {
    if (returned.empty()) return;
    const std::set<std::string> keys = keysOf(returned);
    for (const auto& key : keys) {
        accessAsked_.erase(key);
        offering_.erase(key);
        book_.offeredEarlier().erase(key);
    }
    // The panel naming them is taken down: what stays unanswered is offered afresh.
    if (std::ranges::any_of(keys, [&](const std::string& key) { return standing_.contains(key); })) standing_.clear();
    if (book_.ledger().forget(keys)) book_.persist();
    ledgerLog().notice("back on this computer: {} \u2014 taking back anything Vantry said about what they left",
                       pub(joinedNames(returned)));
    parts_.announcer->withdraw(keys);
    // An offer the reader has not answered yet is made again without the
    // app that came back; a given answer holds.
    std::set<std::string> unanswered;
    // Suppose A and B were offered together and A came back. B's answer is of the kind offered,
    // which is not final, so B is gathered here and its entry removed below. Had the reader
    // already decided about B, that final answer would keep it out, unless folder access was asked
    // for it.
    for (const auto& key : goneKeys) {
        const LeftoversAnswer* answer = book_.ledger().find(key);
        if ((answer && !answer->isFinal()) || accessAsked_.contains(key)) unanswered.insert(key);
    }
    if (unanswered.empty()) return;
    ledgerLog().notice("the announcement named {} app(s) that are still gone \u2014 saying it again without the one "
                       "that came back",
                       static_cast<long>(unanswered.size()));
    for (const auto& key : unanswered) {
        accessAsked_.erase(key);
        // Looked up a second time because a key can be here through accessAsked_ alone. Such an
        // app may have no answer at all, or a final one that has to stay.
        const LeftoversAnswer* answer = book_.ledger().find(key);
        if (answer && !answer->isFinal()) book_.ledger().forget({key});
    }
    book_.persist();
}

// Leaves the review alone while a removal runs, and also once it has finished with all its apps,
// for instance 3 finished of 3 in the order, so the outcome stays on show. A run with an empty
// order has not begun and does not hold the change back.
void LeftoversFollowUp::takeOutOfOpenReview(const std::set<std::string>& keys) {
    AppsState* apps = parts_.apps;
    if (keys.empty() || !apps->reviewIDs()) return;
    const UninstallRun& run = apps->uninstallRun();
    if (run.isRunning) return;
    if (!run.order.empty() && run.finishedCount() == static_cast<int>(run.order.size())) return;
    std::set<std::string> remaining = *apps->reviewIDs();
    for (const auto& key : keys) {
        if (remaining.erase(key) > 0) {
            ledgerLog().notice("{} is back on this computer \u2014 taking it out of the open review", pub(key));
        }
    }
    if (remaining == *apps->reviewIDs()) return;
    // With no app left the review is closed, not shown empty: the ids become null, and the ticks,
    // expanded rows and drive state go with them so that the next review does not inherit them.
    if (remaining.empty()) {
        apps->setReviewIDs(std::nullopt);
        apps->setReviewSelection(UninstallSelection{});
        apps->setReviewExpanded({});
        apps->setReviewDrive({});
        return;
    }
    apps->setReviewIDs(std::move(remaining));
}

// MARK: - The offer

std::optional<DepartureSilence> LeftoversFollowUp::followUp() {
    // A missing list of muted apps counts as an empty one. The places come from the parts when
    // they supply a function for it, otherwise from the current scan scope and the home folder.
    auto muted = storedStringArray(*parts_.defaults, kDocketMutedKey).value_or(std::vector<std::string>{});
    std::vector<std::string> places =
        parts_.unreadablePlaces ? parts_.unreadablePlaces()
                                : scopeBlindSpotPlaces(ScanScope::current().readsOtherAppData, Places::current().home());
    return offerLeftovers({muted.begin(), muted.end()}, places);
}

// Gathers the state into one input, lets decideLeftoversOffer choose, and carries the choice out.
// Returns the silence when nothing was said, and nothing when an offer or an ask was handed to the
// announcer. Whether that reached the reader is learned later, in offerAnswered or
// accessAskAnswered.
std::optional<DepartureSilence> LeftoversFollowUp::offerLeftovers(const std::set<std::string>& muted,
                                                            const std::vector<std::string>& places) {
    AppsState* apps = parts_.apps;
    if (places.empty()) accessAsked_.clear();
    const LeftoversAccessAsking asking = LeftoversAccessAsking::read(*parts_.defaults);
    const bool reachable = parts_.power && parts_.power->helperReachable();

    // Has to precede the pricing below, or the offer would count files deleted or grown since the
    // survey.
    refreshUnansweredFootprints();
    // Each folder priced once, and none an answer has settled.
    const auto footprints = LeftoversOffers::offerable(apps->departed(), apps->footprints(), book_.ledger());
    LeftoversDecisionInput input;
    input.departed = apps->departed();
    // Only an answer settles an app; one merely offered is carried into the
    // next offer, and the offer that is up is not made again as it is.
    input.spoken = book_.ledger().settled();
    input.standing = standing_;
    // Shown before this start and still unanswered: a start alone says nothing new.
    for (const auto& key : book_.offeredEarlier()) {
        // Keys gathered at the start can be out of date by now: an app may have been answered
        // about or forgotten since. Just those whose entry still says offered are passed on.
        const LeftoversAnswer* answer = book_.ledger().find(key);
        if (answer && answer->kind == LeftoversAnswerKind::offered) input.offeredEarlier.insert(key);
    }
    for (const auto& [key, footprint] : footprints) {
        input.firmBytes[key] = LeftoversOffers::firmBytes(footprint, reachable);
    }
    input.surveying = apps->footprintScanning();
    input.muted = muted;
    input.unreadablePlaces = places;
    input.asksMade = asking.made;
    input.askRefused = asking.refused;
    input.askOnTheWay = askOnTheWay_;
    input.accessAsked = accessAsked_;
    LeftoversDecision decision = decideLeftoversOffer(input);

    if (decision.forgetAsks) {
        LeftoversAccessAsking{}.write(*parts_.defaults);
        watchLog().notice("every place is readable again \u2014 forgetting that folder access was ever asked for");
    }
    if (auto* silence = std::get_if<DepartureSilence>(&decision.action)) {
        // There are three cases. A silence for another reason clears the looking display with an
        // empty list, a search under way with apps to name shows them, and a search with none to
        // name leaves the display as it is.
        if (parts_.looking) {
            if (silence->kind != DepartureSilence::Kind::stillLooking) {
                parts_.looking({});
            } else if (!decision.looking.empty()) {
                parts_.looking(LeftoversOffers::subjects(decision.looking, footprints, reachable));
            }
        }
        logSilence(*silence);
        return *silence;
    }
    // The announcer may answer after this object is gone. The guarded pointer turns such an answer
    // into nothing, and the offer and keys are captured by copy because the locals will have ended
    // by then.
    QPointer self(this);
    const std::set<std::string> keys = decision.unspokenKeys;
    if (auto* offered = std::get_if<LeftoversDecision::Offer>(&decision.action)) {
        const bool permanent = parts_.removalPermanent && parts_.removalPermanent();
        LeftoversOffer offer = LeftoversOffers::offer(
            LeftoversOffers::subjects(offered->priced, footprints, reachable), permanent);
        watchLog().notice("offering {} bytes from {} app(s)", static_cast<long long>(offer.bytes),
                          static_cast<long>(offer.subjects.size()));
        // Both sets are filled before announce, because an announcer may answer within that call.
        // Filled afterwards, the keys would stay in offering_ for good, and
        // refreshUnansweredFootprints would keep skipping those apps.
        offering_.insert(keys.begin(), keys.end());
        standing_ = keys;
        auto answer = [self, offer, keys](bool shown) {
            if (self) self->offerAnswered(shown, offer, keys);
        };
        parts_.announcer->announce(offer, answer);
        return std::nullopt;
    }
    const auto& ask = std::get<LeftoversDecision::AskForAccess>(decision.action);
    LeftoversAccessOffer offer =
        LeftoversOffers::accessOffer(LeftoversOffers::subjects(ask.audible, footprints, reachable));
    // The flag and the timer are set before the announcer is called, so an immediate answer can
    // clear the one and stop the other. In the reverse order the ask would look unanswered until
    // the timer ran out.
    askOnTheWay_ = true;
    askWait_->start(parts_.timings.accessAskWait);
    auto answer = [self, offer, keys](bool shown) {
        if (self) self->accessAskAnswered(shown, offer, keys);
    };
    parts_.announcer->askForAccess(offer, answer);
    return std::nullopt;
}

void LeftoversFollowUp::offerAnswered(bool shown, const LeftoversOffer& offer, const std::set<std::string>& keys) {
    for (const auto& key : keys) offering_.erase(key);
    if (!shown) {
        // Compared first because a newer offer may have replaced this one while its answer was on
        // the way; that newer offer must stay standing.
        if (standing_ == keys) standing_.clear();
        logUnheard(offer.subjects);
        return;
    }
    // It reached the reader, who has not chosen yet: written down as
    // offered, which settles nothing.
    const Date now = std::chrono::system_clock::now();
    bool changed = false;
    for (const auto& key : keys) {
        // A key with no matching subject in the offer is still written down, without the desktop
        // id and bytes set here; identify then adds what the book knows about the app.
        LeftoversAnswer answer{.key = key, .kind = LeftoversAnswerKind::offered, .when = now};
        for (const auto& subject : offer.subjects) {
            if (subject.id != key) continue;
            answer.desktopID = subject.bundleID;
            answer.bytesOffered = subject.bytes;
        }
        book_.identify(answer);
        // The call to record stands on the left on purpose: with changed first, the short circuit
        // would skip recording the remaining keys after the first change. The ledger is then saved
        // once for all of them.
        changed = book_.ledger().record(answer) || changed;
    }
    if (changed) book_.persist();
}

void LeftoversFollowUp::accessAskAnswered(bool shown, const LeftoversAccessOffer& offer, const std::set<std::string>& keys) {
    askWait_->stop();
    askOnTheWay_ = false;
    if (shown) {
        accessAsked_.insert(keys.begin(), keys.end());
        // Read afresh from the defaults, since time has passed since the decision. An ask that was
        // not shown never gets here and is not counted; with none made before, the log reads "ask
        // 1 of 2".
        LeftoversAccessAsking asking = LeftoversAccessAsking::read(*parts_.defaults);
        ++asking.made;
        asking.write(*parts_.defaults);
        watchLog().notice("asked for folder access before pricing what {} app(s) left \u2014 ask {} of {}",
                          static_cast<long>(offer.subjects.size()), static_cast<long long>(asking.made), 2);
        return;
    }
    logUnheard(offer.subjects);
}

// MARK: - The answers

void LeftoversFollowUp::answerLeftovers(const std::vector<std::string>& keys, LeftoversAnswerKind kind) {
    if (keys.empty()) return;
    AppsState* apps = parts_.apps;
    const std::set<std::string> named(keys.begin(), keys.end());
    // The answer is about folders: every departed app that shares them is settled with it.
    std::set<std::string> settled = LeftoversOffers::settledWith(named, apps->departed(), apps->footprints(), book_.ledger());
    const long sharing = static_cast<long>(settled.size());
    settled.insert(named.begin(), named.end());
    book_.record(settled, kind, apps->departed());
    watchLog().notice("the reader answered about {} app(s): {}", static_cast<long>(keys.size()), pub(rawName(kind)));
    if (sharing > 0)
        watchLog().notice("{} more app(s) shared the folders answered about \u2014 settled with them", sharing);
}

// Returns the size of each path in the footprints of the chosen apps, not just of the chosen
// paths. An app without a footprint adds nothing.
std::map<std::string, std::int64_t> LeftoversFollowUp::chosenSizes(
    const std::map<std::string, std::vector<std::string>>& chosen) const {
    std::map<std::string, std::int64_t> sizes;
    for (const auto& [id, paths] : chosen) {
        auto footprint = parts_.apps->footprints().find(id);
        if (footprint == parts_.apps->footprints().end()) continue;
        for (const auto& path : footprint->second.paths) sizes[path.path] = path.sizeBytes;
    }
    return sizes;
}

void LeftoversFollowUp::forgetDepartures(const std::vector<std::string>& paths) {
    if (paths.empty()) return;
    const std::set<std::string> keys(paths.begin(), paths.end());
    for (const auto& path : paths) accessAsked_.erase(path);
    // Whatever was said or answered about them goes with them.
    if (book_.ledger().forget(keys)) book_.persist();
    reach_.forgetInLedger({paths.begin(), paths.end()});
}

// Apps with an offer still out are skipped, so the figures being shown do not shift under it.
// Settled apps and those being scanned are left alone too, and an app without a footprint is left
// to the survey.
void LeftoversFollowUp::refreshUnansweredFootprints() {
    AppsState* apps = parts_.apps;
    for (const auto& record : apps->departed()) {
        const std::string& key = record.bundlePath;
        const LeftoversAnswer* answer = book_.ledger().find(key);
        if ((answer && answer->isFinal()) || offering_.contains(key) || apps->footprintScanning().contains(key))
            continue;
        auto found = apps->footprints().find(key);
        if (found == apps->footprints().end()) continue;
        AppFootprint footprint = found->second;
        std::vector<std::string> there;
        // Looks at the link itself and not its target, so a dangling symlink still counts as a
        // leftover. The error code keeps a failed lookup from throwing.
        std::erase_if(footprint.paths, [&](const AttributedPath& path) {
            std::error_code error;
            return !std::filesystem::exists(std::filesystem::symlink_status(path.path, error));
        });
        for (const auto& path : footprint.paths) there.push_back(path.path);
        const auto sizes = measurePathSizes(there);
        for (auto& path : footprint.paths) {
            auto size = sizes.find(path.path);
            path.sizeBytes = size == sizes.end() ? 0 : size->second;
        }
        // The sizes are compared first because std::equal is given no end for the second list. If
        // 3 stored paths have shrunk to 2, the footprint is already known to differ. An unchanged
        // one is not set again.
        const bool same = footprint.paths.size() == found->second.paths.size() &&
                          std::equal(footprint.paths.begin(), footprint.paths.end(), found->second.paths.begin(),
                                     [](const AttributedPath& a, const AttributedPath& b) {
                                         return a.path == b.path && a.sizeBytes == b.sizeBytes;
                                     });
        if (!same) apps->setFootprint(key, std::move(footprint));
    }
}

// MARK: - Acting on leftovers

void LeftoversFollowUp::openReview(const std::vector<std::string>& ids) {
    AppsState* apps = parts_.apps;
    auto show = [&](bool appsSection) {
        if (parts_.showMainWindow) parts_.showMainWindow(appsSection);
    };
    // The window is still brought up, but the review state stays untouched, because the running
    // removal is shown through it.
    if (apps->uninstallRun().isRunning) {
        show(false);
        watchLog().notice("not opening the review \u2014 a removal is already running, and swapping what it is "
                          "about under it would be a lie");
        return;
    }
    auto [departed, keys] = stillDeparted(apps->departed(), ids);
    if (departed.empty()) {
        watchLog().notice("no review to open \u2014 none of the {} app(s) named is still gone",
                          static_cast<long>(ids.size()));
        return;
    }
    const bool permanent = parts_.removalPermanent && parts_.removalPermanent();
    const auto plan = UninstallReviewPlan::build(departed, apps->footprints(), apps->pinnedDockTiles(),
                                                 permanent ? DisposalPreference::permanent : DisposalPreference::trash,
                                                 parts_.power && parts_.power->helperReachable(), keys);
    UninstallSelection selection;
    selection.selectAllApps(plan.apps);
    // Tells the selection which apps already have a footprint, so that one whose files are not
    // known yet is not taken for one without any. Those are surveyed further down.
    std::set<std::string> searched;
    for (const auto& app : departed)
        if (apps->footprints().contains(app.id)) searched.insert(app.id);
    selection.seed(plan, searched);
    const long ticked = static_cast<long>(selection.selectedItems(plan.items).size());
    // The ticks are counted before the selection is moved away, and the selection is in place
    // before the ids, so the newly named apps never appear with the ticks of an earlier review.
    apps->setReviewSelection(std::move(selection));
    apps->setReviewExpanded({});
    apps->setReviewIDs(keys);
    reach_.surveyMissingFootprints(departed);
    show(true);
    watchLog().notice("opening the review over {} app(s), {} file(s) already ticked", static_cast<long>(departed.size()),
                      ticked);
}

NotchLeftoversReceipt LeftoversFollowUp::notchReceipt(const UninstallRun& run,
                                                const std::map<std::string, std::vector<std::string>>& paths) {
    NotchLeftoversReceipt receipt;
    receipt.disposal = run.disposal;
    // Counts what the panel asked for, including files that were filtered out before the run,
    // while the other figures come from the run itself. Asked and gone can therefore differ
    // without a refusal.
    for (const auto& [id, list] : paths) receipt.askedFiles += static_cast<int>(list.size());
    receipt.goneFiles = run.goneFiles;
    receipt.goneBytes = run.freedBytes;
    receipt.refusedFiles = run.refusedFiles;
    receipt.failedApps = run.failedCount();
    receipt.neededBackgroundItem = run.blockedByAppManagement;
    receipt.usedBackgroundItem = run.usedTheHelper;
    return receipt;
}

void LeftoversFollowUp::moveNotchLeftovers(const NotchLeftoversCommit& commit,
                                     std::function<void(NotchLeftoversReceipt)> done) {
    AppsState* apps = parts_.apps;
    const bool permanent = parts_.removalPermanent && parts_.removalPermanent();
    // Used on the early ways out, so the panel still gets its answer: the receipt carries the
    // number of files asked for and reports nothing from a run, as none was started.
    auto empty = [&] {
        NotchLeftoversReceipt receipt;
        receipt.disposal = permanent ? DisposalPreference::permanent : DisposalPreference::trash;
        for (const auto& [id, list] : commit.paths) receipt.askedFiles += static_cast<int>(list.size());
        if (done) done(receipt);
    };
    if (apps->uninstallRun().isRunning) {
        watchLog().notice("not acting on the panel \u2014 a removal is already running, and starting a second one "
                          "over it would leave neither reportable");
        return empty();
    }
    auto [departed, ids] = stillDeparted(apps->departed(), commit.subjectIDs);
    if (departed.empty()) {
        watchLog().notice("nothing to move \u2014 none of the {} app(s) the panel named is still gone",
                          static_cast<long>(commit.subjectIDs.size()));
        return empty();
    }
    // Only files of the footprint the panel showed for that app are acted on.
    std::map<std::string, std::vector<std::string>> chosen;
    // Suppose the panel sent p1 and p2 for A and p3 for B, B has come back, and A's footprint now
    // holds just p1. Then chosen is A with p1. An app whose paths all drop out gets no entry,
    // though it is still in the departed list handed on.
    for (const auto& [id, list] : commit.paths) {
        if (!ids.contains(id)) continue;
        auto footprint = apps->footprints().find(id);
        if (footprint == apps->footprints().end()) continue;
        std::set<std::string> shown;
        for (const auto& path : footprint->second.paths) shown.insert(path.path);
        for (const auto& path : list)
            if (shown.contains(path)) chosen[id].push_back(path);
    }
    long asked = 0;
    for (const auto& [id, list] : commit.paths) asked += static_cast<long>(list.size());
    QPointer self(this);
    // The sizes are taken while this callback is being built, before the batch starts, because
    // afterwards the moved files can no longer be measured. The paths are copied since commit is
    // just a reference. If this object is gone by the end, nothing is recorded and done is not
    // called.
    reach_.uninstallBatch(departed, chosen, permanent, ids, [self, chosen, sizes = chosenSizes(chosen), paths = commit.paths, done] {
        if (!self) return;
        self->book_.recordMoved(chosen, sizes);
        if (done) done(notchReceipt(self->parts_.apps->uninstallRun(), paths));
    });
    watchLog().notice("moving {} file(s) from {} app(s), confirmed on the panel", asked,
                      static_cast<long>(departed.size()));
}

}  // namespace vantry
