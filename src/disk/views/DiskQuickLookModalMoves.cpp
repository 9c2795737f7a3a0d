// The quick look's moves: a step through the walk with its flash and its
// flight to the tray, the verdict's undo, and what is said aloud.
#include "disk/views/DiskQuickLookModal.h"

#include "disk/services/DiskScanState.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/DiskQuickLookTray.h"
#include "disk/views/QuickLookParts.h"
#include "platform/Log.h"
#include "platform/SignpostInterval.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/GenieFlightLayer.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KeyCommandMonitor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScale.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/ViewText.h"
#include "ui/views/WindowUndo.h"

#include <QAccessible>
#include <QPointer>
#include <QUndoStack>
#include <QVariantAnimation>

namespace vantry {

namespace {

using Verdict = FileReviewWalk::Verdict;

// The log is a function-local static: it is built on the first call and every later call returns
// the same object.
const Log& modalLog() {
    static const Log log("com.dunmarrow.vantry", "disk");
    return log;
}

// Three springs serve one move: setting the flash, clearing it, and the work inside perform().
// With reduced motion each gives way to std::nullopt.
constexpr AnimationSpec kFlashSpring = AnimationSpec::spring(0.26, 0.5);
constexpr AnimationSpec kFlashClearSpring = AnimationSpec::spring(0.5, 0.72);
constexpr AnimationSpec kMoveSpring = AnimationSpec::spring(0.25, 1.0);
constexpr double kButtonFlashScale = 1.06;

// One verdict the Edit menu can take back. Pushing runs `redo` once, which
// does nothing: the verdict is already recorded, and there is no redo.
class VerdictCommand : public QUndoCommand {
public:
    // The text names the command on the undo stack. The command keeps neither path nor verdict;
    // undo() only asks the service to take a verdict back, so which one that is rests with the
    // service.
    VerdictCommand(DiskServicing* disk, const QString& text) : disk_(disk) { setText(text); }
    void redo() override {}
    void undo() override { disk_->undoQuickLookVerdict(); }

private:
    // Not owned; it has to stay valid for as long as the command sits on the window's stack.
    DiskServicing* disk_;
};

}  // namespace

// Returns false without a service or a walk and true for any command otherwise. Steps hand move()
// an offset and no verdict, verdicts hand it offset 0, so both share the flash, the timing and the
// history handling.
bool DiskQuickLookModal::handleKey(KeyCommand command) {
    // A modal fading out after its walk ended takes no keys.
    if (!service() || !scan_.quickLook()) return false;
    switch (command) {
        case KeyCommand::left: move(-1, std::nullopt, [this] { stepWalk(-1); }); break;
        case KeyCommand::right: move(1, std::nullopt, [this] { stepWalk(1); }); break;
        case KeyCommand::up: move(0, Verdict::kept, [this] { recordVerdict(Verdict::kept); }); break;
        case KeyCommand::down:
        case KeyCommand::delete_: move(0, Verdict::added, [this] { recordVerdict(Verdict::added); }); break;
        case KeyCommand::space:
        case KeyCommand::escape:
            // With the tray expanded the first press only closes it; a second one is needed to end
            // the walk.
            if (trayExpanded_) {
                collapseTray();
            } else {
                endWalk();
            }
            break;
    }
    return true;
}

// Runs `perform` between the flash and the bookkeeping. Path and name are read first because
// `perform` may leave the walk standing on another file, while undo, voice and flight all concern
// the file the key was pressed on.
void DiskQuickLookModal::move(int offset, std::optional<Verdict> verdict, const std::function<void()>& perform) {
    const SignpostInterval signpost(modalLog(), "quickLookMove");
    const auto started = std::chrono::steady_clock::now();
    const auto path = currentPath();
    const std::optional<std::string> name = path ? std::optional(displayName(*path)) : std::nullopt;
    // The flight starts before perform() so that it takes the path and preview frame of the file
    // being added.
    if (verdict == Verdict::added) launchFlight();
    ExitDirection direction = offset >= 0 ? ExitDirection::right : ExitDirection::left;
    // A verdict overrides the sideways direction, which for its offset of 0 would come out as
    // right.
    if (verdict) direction = *verdict == Verdict::kept ? ExitDirection::up : ExitDirection::down;
    {
        MotionTransaction::Scope scope(reduceMotion() ? std::nullopt : std::optional(kFlashSpring));
        setFlash(direction);
    }
    // Each move takes a new token and its job keeps a copy. After two quick moves with tokens 1
    // and 2, the first job finds 2, does nothing, and leaves the clearing to the second.
    const int token = ++flashToken_;
    QPointer<DiskQuickLookModal> self(this);
    scheduler_(kFlashHold, this, [self, token] {
        // Only the last move of a quick series clears the flash.
        if (!self || self->flashToken_ != token) return;
        MotionTransaction::Scope scope(self->reduceMotion() ? std::nullopt : std::optional(kFlashClearSpring));
        self->setFlash(std::nullopt);
    });
    // A counter rather than a flag, so a move started from inside perform() does not make the
    // outer one look finished.
    ++moving_;
    {
        MotionTransaction::Scope scope(reduceMotion() ? std::nullopt : std::optional(kMoveSpring));
        if (perform) perform();
    }
    --moving_;
    if (verdict && path) {
        registerUndo(*verdict);
        // Asked after perform(), when the selection has had its chance to take the path. `name` is
        // set exactly when `path` is, so reading it here is valid.
        const bool refused = *verdict == Verdict::added && !scan_.selection().paths.contains(*path);
        pendingVoice_ = Voice{*verdict, *name, refused};
    }
    // Only the outermost move reports, and after the voice is queued, so historyChanged() can
    // already find it. The flag is cleared before the call so that a change noted during it is not
    // wiped out.
    if (historyDirty_ && moving_ == 0) {
        historyDirty_ = false;
        historyChanged();
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    if (elapsed > kSlowMove) {
        modalLog().error("quick look verdict held the main thread for {}",
                         pub(std::to_string(std::chrono::duration<double, std::milli>(elapsed).count()) + " ms"));
    }
}

// An empty optional equals no direction, so passing std::nullopt turns all four controls off; a
// direction lights one and turns off the other three.
void DiskQuickLookModal::setFlash(std::optional<ExitDirection> flash) {
    flash_ = flash;
    previous_->setFlashing(flash == ExitDirection::left);
    next_->setFlashing(flash == ExitDirection::right);
    MotionScale::apply(keep_, kButtonFlashScale, flash == ExitDirection::up);
    MotionScale::apply(select_, kButtonFlashScale, flash == ExitDirection::down);
}

void DiskQuickLookModal::launchFlight() {
    const auto path = currentPath();
    if (KitEnvironment::of(this).reduceMotion || !path) return;
    // A side of one point or less means there is no usable frame to fly from or to, so no flight
    // starts.
    if (previewFrame_.height() <= 1 || previewFrame_.width() <= 1 || trayFrame_.height() <= 1) return;
    GenieFlight flight;
    flight.id = QUuid::createUuid();
    flight.path = *path;
    flight.stage = previewFrame_;
    // The offsets lead to the middle of the first tile's thumbnail: the tray's margins are 14 and
    // 12, a tile is 96 wide and its thumbnail 64 high, hence 48 and 32. They must change along
    // with the tray's layout.
    flight.target = QPointF(trayFrame_.left() + 14 + 48, trayFrame_.top() + 12 + 32);
    flight.neck = 32;
    // A newer flight replaces the one in the air at once.
    ChildSwap::retire(flightLayer_);
    // Deleting null does nothing, so the first flight needs no check. Both branches below assign
    // the pointer again, so it never keeps the deleted animation.
    delete flightAnimation_;
    flight_ = flight;
    flightProgress_ = 0;
    flightLayer_ = new GenieFlightLayer(flight, this);
    flightLayer_->setGeometry(flight.bounds().toAlignedRect());
    flightLayer_->show();
    flightLayer_->raise();
    if (reduceMotion()) {
        flightProgress_ = 1;
        flightLayer_->setProgress(1);
        flightAnimation_ = nullptr;
    } else {
        flightAnimation_ = new QVariantAnimation(this);
        flightAnimation_->setStartValue(0.0);
        flightAnimation_->setEndValue(1.0);
        flightAnimation_->setDuration(static_cast<int>(kFlightTime.count()));
        // Cubic easing starts slowly: halfway through the time the progress is 0.5 cubed, or
        // 0.125.
        flightAnimation_->setEasingCurve(QEasingCurve::InCubic);
        connect(flightAnimation_, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
            flightProgress_ = value.toDouble();
            if (flightLayer_) flightLayer_->setProgress(flightProgress_);
        });
        flightAnimation_->start();
    }
    QPointer<DiskQuickLookModal> self(this);
    // The job is scheduled in both branches, so a layer that was set straight to its end state is
    // taken down too. It carries the flight's id, by which endFlight() tells an old job from the
    // current flight.
    scheduler_(kFlightTime, this, [self, id = flight.id] {
        if (self) self->endFlight(id);
    });
}

void DiskQuickLookModal::endFlight(const QUuid& id) {
    // A newer flight is left alone.
    if (!flight_ || flight_->id != id) return;
    flight_.reset();
    ChildSwap::retire(flightLayer_);
    delete flightAnimation_;
    flightAnimation_ = nullptr;
}

// The stack takes ownership of the command. The flag is set only after a push, so clearUndo()
// knows whether this walk put anything there.
void DiskQuickLookModal::registerUndo(Verdict verdict) {
    DiskServicing* disk = service();
    QUndoStack* stack = WindowUndo::stack(this);
    if (!disk || !stack) return;
    stack->push(new VerdictCommand(disk, viewText(QuickLookWording::verdictActionName(verdict))));
    undoRegistered_ = true;
}

// Empties the whole stack, hence the guard: without a registered verdict the window's stack is
// left alone.
void DiskQuickLookModal::clearUndo() {
    if (!undoRegistered_) return;
    undoRegistered_ = false;
    if (QUndoStack* stack = WindowUndo::stack(this)) stack->clear();
}

// Taking the voice out before speaking means each one is said once. Count and size come from
// trayFiles_, so the tray's files must be up to date before this is called.
void DiskQuickLookModal::announcePendingVoice() {
    if (!pendingVoice_) return;
    const Voice voice = *pendingVoice_;
    pendingVoice_.reset();
    std::int64_t bytes = 0;
    for (const auto& file : trayFiles_) bytes += file.bytes;
    const std::string sentence =
        voice.refused ? QuickLookWording::refusedAnnouncement(voice.name)
                      : QuickLookWording::announcement(voice.verdict, voice.name,
                                                       static_cast<std::int64_t>(trayFiles_.size()), bytes);
    lastAnnouncement_ = viewText(sentence);
    // The name is set before the alert goes out, so a screen reader that asks for it on the event
    // gets the new sentence.
    announcer_->setAccessibleName(lastAnnouncement_);
    QAccessibleEvent event(announcer_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

}  // namespace vantry
