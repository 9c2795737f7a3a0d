#include "notch/services/NotchPanelController.h"

#include "base/services/EventLoopTimers.h"
#include "model/services/SettingsState.h"

#include <QPointer>

#include <algorithm>
#include <cmath>

namespace vantry {

namespace {

// The Focus read raced against its limit: whichever answers first decides.
struct FocusRace {
    bool decided = false;
    SchedulerTimers::Handle limit = 0;
};

}  // namespace

NotchPanelController::NotchPanelController(NotchPanelParts parts, QObject* parent)
    : QObject(parent), parts_(std::move(parts)) {
    if (!parts_.timers) parts_.timers = std::make_shared<EventLoopTimers>();
}

NotchPanelController::~NotchPanelController() {
    cancel(dismissal_);
    cancel(retreat_);
    cancel(moveTimeout_);
    if (watching_ && parts_.window) parts_.window->unwatch();
    if (panel_ && parts_.window) parts_.window->close();
}

void NotchPanelController::log(const std::string& line) const {
    log_.notice("{}", line);
}

void NotchPanelController::cancel(SchedulerTimers::Handle& handle) {
    if (handle != 0) parts_.timers->cancel(handle);
    handle = 0;
}

// MARK: - Announcing

void NotchPanelController::announce(const LeftoversOffer& offer, std::function<void(bool shown)> shown) {
    considerOffer(offer, std::move(shown));
}

void NotchPanelController::considerOffer(const LeftoversOffer& offer, std::function<void(bool)> shown) {
    const bool permanent = parts_.settings && parts_.settings->values().appRemovalPermanent;
    consider(NotchAnnouncement::offer(offer, permanent ? DisposalPreference::permanent : DisposalPreference::trash),
             std::move(shown));
}

void NotchPanelController::askForAccess(const LeftoversAccessOffer& offer, std::function<void(bool shown)> shown) {
    consider(NotchAnnouncement::access(offer), std::move(shown));
}

void NotchPanelController::withdraw(const std::set<std::string>& subjectIDs) {
    if (considering_ && considering_->concernsAny(subjectIDs)) {
        dropConsideration();
        log("no panel \u2014 the app it was about is back on this computer");
    }
    if (announcement_ && announcement_->concernsAny(subjectIDs)) {
        log("taking the panel down \u2014 what it offered has stopped being true");
        retract();
    }
}

void NotchPanelController::look(const std::vector<LeftoversSubject>& subjects) {
    if (subjects.empty() || announcement_ || considering_) return;
    consider(NotchAnnouncement::looking(subjects), [](bool) {});
}

void NotchPanelController::lookEnded() {
    if (considering_ && considering_->isLooking()) {
        dropConsideration();
        log("no panel \u2014 the scan came back before the look could be put up");
    }
    if (announcement_ && announcement_->isLooking()) {
        log("taking the panel down \u2014 the scan finished with nothing to say");
        retract();
    }
}

void NotchPanelController::dropConsideration() {
    ++considered_;
    considering_.reset();
}

void NotchPanelController::consider(const NotchAnnouncement& announcement, std::function<void(bool)> shown) {
    ++considered_;
    considering_ = announcement;
    const long generation = considered_;
    QPointer<NotchPanelController> self(this);
    auto race = std::make_shared<FocusRace>();
    auto timers = parts_.timers;
    auto decide = [self, race, timers, generation, announcement, shown](std::optional<NotchReading> reading) {
        if (race->decided) return;
        race->decided = true;
        if (race->limit != 0) timers->cancel(race->limit);
        race->limit = 0;
        if (!self) {
            if (shown) shown(false);
            return;
        }
        self->weighUp(generation, announcement, reading, shown);
    };
    race->limit = timers->startOnce(kFocusSeconds, [decide, race] {
        race->limit = 0;
        decide(std::nullopt);
    });
    if (parts_.readFocus) {
        parts_.readFocus([decide](std::optional<bool> on) { decide(NotchReading{on}); });
    } else {
        timers->startOnce(0, [decide] { decide(NotchReading{}); });
    }
}

NotchFacts NotchPanelController::facts(const std::optional<NotchReading>& reading) {
    NotchFacts facts;
    facts.panelEnabled = !parts_.settings || parts_.settings->values().notchAnnouncement;
    facts.focus = reading ? reading->inFocus : std::nullopt;
    facts.popoverOpen = parts_.popoverVisible && parts_.popoverVisible();
    const auto screen = parts_.window ? parts_.window->menuBarScreen() : std::nullopt;
    facts.hasMenuBarScreen = screen.has_value();
    facts.screenClaimed = screen && parts_.window->screenClaimed();
    facts.screenMirrored = screen && parts_.window->screenMirrored();
    return facts;
}

void NotchPanelController::weighUp(long generation, const NotchAnnouncement& announcement,
                                   std::optional<NotchReading> reading, const std::function<void(bool)>& shown) {
    auto answer = [&](bool value) {
        if (shown) shown(value);
    };
    if (considered_ != generation) {
        log("saying nothing on the notch \u2014 " + std::string(announcement.logLabel()) +
            " was overtaken before it could be weighed up");
        answer(false);
        return;
    }
    considered_ = generation + 1;
    considering_.reset();
    if (!reading) {
        log("saying nothing on the notch \u2014 the desktop did not answer for its notification settings in time");
        takeDownLooking();
        answer(false);
        return;
    }
    if (const auto silence = facts(reading).silence()) {
        log(std::string(notchSilenceLine(*silence)));
        takeDownLooking();
        answer(false);
        return;
    }
    show(announcement);
    answer(true);
}

void NotchPanelController::takeDownLooking() {
    if (announcement_ && announcement_->isLooking()) lookEnded();
}

// MARK: - The reader's choices

void NotchPanelController::perform(const NotchOutcome& outcome) {
    switch (outcome.kind) {
    case NotchOutcome::Kind::review:
        log(fmt::format("opening the review over {} app(s), from the panel", outcome.subjectIDs.size()));
        if (parts_.act) parts_.act(outcome.subjectIDs);
        break;
    case NotchOutcome::Kind::openFullDiskAccess:
        log("opening the folder-access settings from the panel");
        if (parts_.openFullDiskAccess) parts_.openFullDiskAccess();
        break;
    case NotchOutcome::Kind::skip:
        if (announcement_ && announcement_->asOffer()) {
            log("the reader waved the offer away; that is their answer");
            if (parts_.wavedAway) parts_.wavedAway(announcement_->subjectIDs());
        } else {
            log("the reader waved the panel away");
        }
        break;
    case NotchOutcome::Kind::done: log("the panel has reported what it did and is withdrawing"); break;
    }
    retract();
}

void NotchPanelController::commit(const NotchLeftoversCommit& commit) {
    if (commit.subjectIDs.empty()) {
        log("nothing was ticked, so the panel's button did nothing at all");
        return;
    }
    log(fmt::format("moving {} bytes in {} file(s) from {} app(s), confirmed on the notch", commit.bytes,
                    commit.fileCount(), commit.subjectIDs.size()));
    const long generation = considered_;
    QPointer<NotchPanelController> self(this);
    cancel(moveTimeout_);
    // A move that never answers must not leave the panel up with no way to close it.
    moveTimeout_ = parts_.timers->startOnce(kMoveSeconds, [self] {
        if (!self) return;
        self->moveTimeout_ = 0;
        self->log("taking the panel down \u2014 the move did not report back within 120s");
        self->retract();
    });
    auto arrived = [self, generation](const NotchLeftoversReceipt& receipt) {
        if (self) self->receiptArrived(generation, receipt);
    };
    if (parts_.moveLeftovers) {
        parts_.moveLeftovers(commit, arrived);
    } else {
        arrived({.askedFiles = commit.fileCount()});
    }
}

void NotchPanelController::receiptArrived(long generation, const NotchLeftoversReceipt& receipt) {
    log(fmt::format("the panel was asked for {} file(s) and {} went, {} bytes; {} refused, {} app(s) failed",
                    receipt.askedFiles, receipt.goneFiles, receipt.goneBytes, receipt.refusedFiles,
                    receipt.failedApps));
    if (generation != considered_) {
        log("the receipt came after the panel had moved on; nothing is shown");
        return;
    }
    cancel(moveTimeout_);
    showReceipt(receipt);
}

void NotchPanelController::showReceipt(const NotchLeftoversReceipt& receipt) {
    if (retracting_ || !panel_ || !anchor_ || !announcement_) return;
    report_ = receipt;
    parts_.window->replaceRoot(makeRoot(*announcement_, *anchor_));
}

// MARK: - The panel

std::optional<NotchAnchor> NotchPanelController::anchorForScreen() {
    if (!parts_.window) return std::nullopt;
    const auto screen = parts_.window->menuBarScreen();
    if (!screen) return std::nullopt;
    return NotchAnchor::place(screen->frame, screen->visibleFrame, screen->safeAreaTop, screen->auxiliaryTopLeft,
                              screen->auxiliaryTopRight, kWidth);
}

void NotchPanelController::show(const NotchAnnouncement& announcement) {
    if (retracting_) takeDown();
    if (panel_ && anchor_) {
        announcement_ = announcement;
        report_.reset();
        parts_.window->replaceRoot(makeRoot(announcement, *anchor_));
        if (!pointerInside_) armDwell();
        log("the panel became " + std::string(announcement.logLabel()) + " in place");
        return;
    }
    const auto anchor = anchorForScreen();
    if (!anchor) return;
    anchor_ = anchor;
    announcement_ = announcement;
    report_.reset();
    reservedHeight_ = 0;
    heldBackHeight_.reset();
    // The view reports its height while it is being made.
    panel_ = true;
    parts_.window->open(makeRoot(announcement, *anchor), anchor->panelFrame(1));
    startWatching();
    armDwell();
    log(fmt::format("panel {} at x {} top {}, camera housing {}x{}pt occluded", announcement.logLabel(),
                    static_cast<long>(anchor->topLeft.x), static_cast<long>(anchor->topLeft.y),
                    static_cast<long>(anchor->topAnchorWidth), static_cast<long>(anchor->topAnchorHeight)));
}

void NotchPanelController::heightChanged(double height) {
    if (retracting_ || !panel_ || !anchor_) return;
    const double h = std::max(1.0, std::round(height));
    if (std::abs(h - reservedHeight_) < 0.5) {
        heldBackHeight_.reset();
        return;
    }
    if (pointerInside_) {
        heldBackHeight_ = h;
        return;
    }
    reservedHeight_ = h;
    heldBackHeight_.reset();
    parts_.window->setFrame(anchor_->panelFrame(h));
}

void NotchPanelController::pointerChanged(bool inside) {
    if (retracting_ || inside == pointerInside_) return;
    pointerInside_ = inside;
    if (!inside && heldBackHeight_) heightChanged(*heldBackHeight_);
    armDwell();
}

void NotchPanelController::armDwell() {
    cancel(dismissal_);
    if (!announcement_ || !announcement_->isLooking() || pointerInside_) return;
    QPointer<NotchPanelController> self(this);
    dismissal_ = parts_.timers->startOnce(kDwellSeconds, [self] {
        if (!self) return;
        self->dismissal_ = 0;
        self->log(fmt::format("taking the panel down \u2014 {} ran out of its {}s", "looking",
                              static_cast<long>(kDwellSeconds)));
        self->retract();
    });
}

void NotchPanelController::retract() {
    if (retracting_) return;
    dropConsideration();
    cancel(dismissal_);
    stopWatching();
    if (panel_ && anchor_ && announcement_) {
        retracting_ = true;
        const NotchAnnouncement leaving = *announcement_;
        announcement_.reset();
        parts_.window->replaceRoot(makeRoot(leaving, *anchor_));
        QPointer<NotchPanelController> self(this);
        cancel(retreat_);
        retreat_ = parts_.timers->startOnce(kRetreatSeconds, [self] {
            if (!self) return;
            self->retreat_ = 0;
            self->log("the retract did not report back; taking the window down anyway");
            self->takeDown();
        });
        return;
    }
    takeDown();
}

void NotchPanelController::retractFinished() {
    if (retracting_) takeDown();
}

void NotchPanelController::takeDown() {
    cancel(retreat_);
    retracting_ = false;
    dropConsideration();
    cancel(dismissal_);
    cancel(moveTimeout_);
    stopWatching();
    if (panel_ && parts_.window) parts_.window->close();
    panel_ = false;
    announcement_.reset();
    report_.reset();
    anchor_.reset();
    reservedHeight_ = 0;
    heldBackHeight_.reset();
    pointerInside_ = false;
}

void NotchPanelController::startWatching() {
    if (watching_ || !parts_.window) return;
    watching_ = true;
    QPointer<NotchPanelController> self(this);
    parts_.window->watch([self] { if (self) self->withdrawOnEnvironment(); },
                         [self] { if (self) self->screensReconfigured(); });
}

void NotchPanelController::stopWatching() {
    if (!watching_) return;
    watching_ = false;
    if (parts_.window) parts_.window->unwatch();
}

void NotchPanelController::withdrawOnEnvironment() {
    if (!watching_) return;
    log("taking the panel down \u2014 the screen, the Space or the session changed under it");
    retract();
}

void NotchPanelController::screensReconfigured() {
    if (!announcement_) {
        if (panel_) retract();
        return;
    }
    const auto next = anchorForScreen();
    if (!next) {
        if (panel_) retract();
        return;
    }
    const NotchAnnouncement current = *announcement_;
    if (!anchor_) {
        retract();
        show(current);
        return;
    }
    if (*next == *anchor_) return;
    if (next->maxWidth != anchor_->maxWidth || next->topAnchorWidth != anchor_->topAnchorWidth) {
        retract();
        show(current);
        return;
    }
    anchor_ = next;
    if (panel_) parts_.window->setFrame(next->panelFrame(std::max(reservedHeight_, 1.0)));
}

NotchPanelRoot NotchPanelController::makeRoot(const NotchAnnouncement& announcement, const NotchAnchor& anchor) const {
    NotchPanelRoot root;
    root.announcement = announcement;
    root.topAnchorWidth = anchor.topAnchorWidth;
    root.topAnchorHeight = anchor.topAnchorHeight;
    root.maxWidth = anchor.maxWidth;
    if (parts_.settings && parts_.settings->values().appearanceMode != AppearanceMode::system)
        root.scheme = parts_.settings->values().appearanceMode;
    root.report = report_;
    root.leaving = retracting_;
    if (parts_.language) root.language = parts_.language();
    QPointer<NotchPanelController> self(const_cast<NotchPanelController*>(this));
    root.onHeight = [self](double height) { if (self) self->heightChanged(height); };
    root.onPointerInside = [self](bool inside) { if (self) self->pointerChanged(inside); };
    root.onRetracted = [self] { if (self) self->retractFinished(); };
    root.act = [self](const NotchOutcome& outcome) { if (self) self->perform(outcome); };
    root.commit = [self](const NotchLeftoversCommit& commit) { if (self) self->commit(commit); };
    return root;
}

}  // namespace vantry
