/*
 * Carries out each step and verdict of the quick look for a host widget, reaching the walk only
 * through the callbacks in its context. move() is the centre: it launches the flight, sets the
 * flash, runs the caller's work, then registers the undo, queues the voice and reports a held
 * history change. Two delayed jobs finish what it began, one clearing the flash and one removing
 * the flight, and each checks that it has not been overtaken. The host asks holdsHistory() when
 * the history changes, and calls announcePendingVoice() once its tray is up to date.
 */
#include "disk/views/DiskQuickLookMoves.h"

#include "disk/QuickLookWording.h"
#include "disk/services/DiskServicing.h"
#include "disk/views/QuickLookParts.h"
#include "platform/Log.h"
#include "platform/SignpostInterval.h"
#include "ui/MotionTransaction.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/GenieFlightLayer.h"
#include "ui/views/KeyCapButton.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionScale.h"
#include "ui/views/ViewText.h"
#include "ui/views/WindowUndo.h"

#include <QAccessible>
#include <QPointer>
#include <QTimer>
#include <QUndoStack>
#include <QVariantAnimation>

namespace vantry {

namespace {

using Verdict = FileReviewWalk::Verdict;

// Built on first use and kept for the life of the program.
const Log& movesLog() {
    static const Log log("com.dunmarrow.vantry", "disk");
    return log;
}

constexpr AnimationSpec kFlashSpring = AnimationSpec::spring(0.26, 0.5);
constexpr AnimationSpec kFlashClearSpring = AnimationSpec::spring(0.5, 0.72);
constexpr AnimationSpec kMoveSpring = AnimationSpec::spring(0.25, 1.0);
constexpr double kButtonFlashScale = 1.06;

// Asks for the system setting, whereas launchFlight() first checks the host's own environment.
bool reduceMotion() { return KitEnvironment::systemReduceMotion(); }

// One verdict the Edit menu can take back. Pushing runs `redo` once, which
// does nothing: the verdict is already recorded, and there is no redo.
class VerdictCommand : public QUndoCommand {
public:
    // Holds only the service and the label shown for the command, not the file or verdict it
    // stands for.
    VerdictCommand(DiskServicing* disk, const QString& text) : disk_(disk) { setText(text); }
    void redo() override {}
    // Relies on the service to know which verdict to take back.
    void undo() override { disk_->undoQuickLookVerdict(); }

private:
    DiskServicing* disk_;
};

}  // namespace

// The host must outlive this object's use of it, and the four controls must be set, since
// setFlash() uses the arrows without a null check. The context's callbacks are called without a
// check too, so each must hold a function.
DiskQuickLookMoves::DiskQuickLookMoves(QWidget& host, Scheduler scheduler, DiskQuickLookMoveControls controls,
                                       DiskQuickLookMovesContext context)
    : host_(host), scheduler_(std::move(scheduler)), controls_(controls), context_(std::move(context)) {
    if (!scheduler_) {
        // singleShot() drops the job when `context` is destroyed before the delay is over, which
        // is what the Scheduler type asks for.
        scheduler_ = [](std::chrono::milliseconds delay, QObject* context, std::function<void()> job) {
            QTimer::singleShot(delay, context, std::move(job));
        };
    }
    // A child of the host with no size: it shows nothing and exists to carry the spoken sentence
    // as its accessible name.
    announcer_ = new QWidget(&host_);
    announcer_->setFixedSize(0, 0);
    announcer_->setAccessibleName({});
}

// Reads path and name before `perform`, which may move the walk on, so that undo and voice
// describe the file that was judged. `perform` may be empty; the flash and the rest still happen.
void DiskQuickLookMoves::move(int offset, std::optional<Verdict> verdict, const std::function<void()>& perform) {
    const SignpostInterval signpost(movesLog(), "quickLookMove");
    const auto started = std::chrono::steady_clock::now();
    const auto path = context_.currentPath();
    const std::optional<std::string> name = path ? std::optional(context_.displayName(*path)) : std::nullopt;
    // Must precede perform(): the flight needs the current path and the preview's frame as they
    // are now.
    if (verdict == Verdict::added) launchFlight();
    ExitDirection direction = offset >= 0 ? ExitDirection::right : ExitDirection::left;
    if (verdict) direction = *verdict == Verdict::kept ? ExitDirection::up : ExitDirection::down;
    {
        MotionTransaction::Scope scope(reduceMotion() ? std::nullopt : std::optional(kFlashSpring));
        setFlash(direction);
    }
    // With moves at 0 and 150 ms, the first job runs at 200 ms, finds token 2 instead of 1 and
    // returns; the second clears the flash at 350 ms.
    const int token = ++flashToken_;
    QPointer<QWidget> host(&host_);
    // The job uses `this` but checks only the host, so this object must live as long as its host
    // does.
    scheduler_(kFlashHold, &host_, [this, host, token] {
        // Only the last move of a quick series clears the flash.
        if (!host || flashToken_ != token) return;
        MotionTransaction::Scope scope(reduceMotion() ? std::nullopt : std::optional(kFlashClearSpring));
        setFlash(std::nullopt);
    });
    // From here until the decrement holdsHistory() answers true, which keeps the host from
    // refreshing halfway through the work.
    ++moving_;
    {
        MotionTransaction::Scope scope(reduceMotion() ? std::nullopt : std::optional(kMoveSpring));
        if (perform) perform();
    }
    --moving_;
    if (verdict && path) {
        registerUndo(*verdict);
        // An added file that is still not selected after perform() was refused, and the
        // announcement then says so.
        const bool refused = *verdict == Verdict::added && !context_.selected(*path);
        pendingVoice_ = Voice{*verdict, *name, refused};
    }
    // If perform() starts another move, the count goes 1, 2, 1 and the inner move stops here with
    // the flag still set; the outer one brings it to 0 and reports once for both.
    if (historyDirty_ && moving_ == 0) {
        historyDirty_ = false;
        context_.historyChanged();
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    // Measures the whole move, the history callback included, but not the delayed jobs. Anything
    // over 16 ms is logged.
    if (elapsed > kSlowMove) {
        movesLog().error("quick look verdict held the main thread for {}",
                         pub(std::to_string(std::chrono::duration<double, std::milli>(elapsed).count()) + " ms"));
    }
}

// Outside a move this returns false and the caller deals with the change itself. Inside one it
// only sets the flag, so several changes in one move lead to a single historyChanged().
bool DiskQuickLookMoves::holdsHistory() {
    if (moving_ == 0) return false;
    historyDirty_ = true;
    return true;
}

// Each control is told its state on every call, so a new direction also switches the former one
// off and std::nullopt switches off all four.
void DiskQuickLookMoves::setFlash(std::optional<ExitDirection> flash) {
    flash_ = flash;
    controls_.previous->setFlashing(flash == ExitDirection::left);
    controls_.next->setFlashing(flash == ExitDirection::right);
    MotionScale::apply(controls_.keep, kButtonFlashScale, flash == ExitDirection::up);
    MotionScale::apply(controls_.select, kButtonFlashScale, flash == ExitDirection::down);
}

// Does nothing without a path, with reduced motion in the host's environment, or while a frame has
// no real size. Otherwise it replaces any flight still in the air.
void DiskQuickLookMoves::launchFlight() {
    const auto path = context_.currentPath();
    if (KitEnvironment::of(&host_).reduceMotion || !path) return;
    const QRectF previewFrame = context_.previewFrame();
    const QRectF trayFrame = context_.trayFrame();
    if (previewFrame.height() <= 1 || previewFrame.width() <= 1 || trayFrame.height() <= 1) return;
    GenieFlight flight;
    flight.id = QUuid::createUuid();
    flight.path = *path;
    flight.stage = previewFrame;
    // Aims at the centre of the tray's first thumbnail: margin 14 plus half of a 96-wide tile,
    // margin 12 plus half of a 64-high thumbnail. A tray at (100, 500) gives (162, 544).
    flight.target = QPointF(trayFrame.left() + 14 + 48, trayFrame.top() + 12 + 32);
    flight.neck = 32;
    // A newer flight replaces the one in the air at once.
    ChildSwap::retire(flightLayer_);
    delete flightAnimation_;
    flight_ = flight;
    flightProgress_ = 0;
    flightLayer_ = new GenieFlightLayer(flight, &host_);
    // toAlignedRect() rounds outwards to whole coordinates, so no edge of the flight's bounds is
    // cut off.
    flightLayer_->setGeometry(flight.bounds().toAlignedRect());
    flightLayer_->show();
    flightLayer_->raise();
    if (reduceMotion()) {
        flightProgress_ = 1;
        flightLayer_->setProgress(1);
        flightAnimation_ = nullptr;
    } else {
        flightAnimation_ = new QVariantAnimation(&host_);
        flightAnimation_->setStartValue(0.0);
        flightAnimation_->setEndValue(1.0);
        // Lasts 420 ms, the same as the delay of the job that removes the layer.
        flightAnimation_->setDuration(static_cast<int>(kFlightTime.count()));
        flightAnimation_->setEasingCurve(QEasingCurve::InCubic);
        QObject::connect(flightAnimation_, &QVariantAnimation::valueChanged, &host_, [this](const QVariant& value) {
            flightProgress_ = value.toDouble();
            if (flightLayer_) flightLayer_->setProgress(flightProgress_);
        });
        flightAnimation_->start();
    }
    QPointer<QWidget> host(&host_);
    // A flight begun at 0 ms and replaced at 200 ms has its job at 420 ms, which finds another id
    // and leaves the newer flight to its own job at 620 ms.
    scheduler_(kFlightTime, &host_, [this, host, id = flight.id] {
        if (host) endFlight(id);
    });
}

void DiskQuickLookMoves::endFlight(const QUuid& id) {
    // A newer flight is left alone.
    if (!flight_ || flight_->id != id) return;
    flight_.reset();
    ChildSwap::retire(flightLayer_);
    delete flightAnimation_;
    flightAnimation_ = nullptr;
}

// For the host to call after it has raised or added other children, which would otherwise cover
// the flight.
void DiskQuickLookMoves::raiseFlight() {
    if (flightLayer_) flightLayer_->raise();
}

// Without a service or a stack the verdict stands but cannot be undone from the menu, and the flag
// stays as it was.
void DiskQuickLookMoves::registerUndo(Verdict verdict) {
    DiskServicing* disk = context_.service();
    QUndoStack* stack = WindowUndo::stack(&host_);
    if (!disk || !stack) return;
    stack->push(new VerdictCommand(disk, viewText(QuickLookWording::verdictActionName(verdict))));
    undoRegistered_ = true;
}

// Safe to repeat: the flag falls on the first call, and later ones return until another verdict is
// registered.
void DiskQuickLookMoves::clearUndo() {
    if (!undoRegistered_) return;
    undoRegistered_ = false;
    if (QUndoStack* stack = WindowUndo::stack(&host_)) stack->clear();
}

// A later verdict overwrites a voice that has not been said, so only the last is spoken. Two files
// of 300 and 700 bytes in `tray` are passed on as a count of 2 and 1000 bytes; a refusal leaves
// both out.
void DiskQuickLookMoves::announcePendingVoice(const std::vector<FileCandidate>& tray) {
    if (!pendingVoice_) return;
    const Voice voice = *pendingVoice_;
    pendingVoice_.reset();
    std::int64_t bytes = 0;
    for (const auto& file : tray) bytes += file.bytes;
    const std::string sentence =
        voice.refused ? QuickLookWording::refusedAnnouncement(voice.name)
                      : QuickLookWording::announcement(voice.verdict, voice.name,
                                                       static_cast<std::int64_t>(tray.size()), bytes);
    lastAnnouncement_ = viewText(sentence);
    announcer_->setAccessibleName(lastAnnouncement_);
    QAccessibleEvent event(announcer_, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
}

}  // namespace vantry
