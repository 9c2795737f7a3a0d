#pragma once

#include "files/FileCandidate.h"
#include "files/FileReviewWalk.h"
#include "ui/views/GenieFlight.h"

#include <QRectF>
#include <QString>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class QObject;
class QUuid;
class QVariantAnimation;
class QWidget;

namespace vantry {

class DiskServicing;
class GenieFlightLayer;
class KeyCapButton;
class NavArrow;

// What the moves read of the walk and its stage; the modal hands it over.
struct DiskQuickLookMovesContext {
    std::function<std::optional<std::string>()> currentPath;
    std::function<std::string(const std::string& path)> displayName;
    std::function<bool(const std::string& path)> selected;
    // Where a selected file flies from (the stage) and to (the tray), in the host's frame.
    std::function<QRectF()> previewFrame;
    std::function<QRectF()> trayFrame;
    // The walk's history changed inside a move, now ended.
    std::function<void()> historyChanged;
    // The disk service (none when the environment has none).
    std::function<DiskServicing*()> service;
};

// The controls a move flashes: the arrows for a step, Keep and Select for a verdict.
struct DiskQuickLookMoveControls {
    NavArrow* previous = nullptr;
    NavArrow* next = nullptr;
    KeyCapButton* keep = nullptr;
    KeyCapButton* select = nullptr;
};

// The quick look's moves: a step through the walk with its flash and its
// flight to the tray, the verdict's undo, and what is said aloud. The flight
// and the announcer are children of `host`, the modal's widget.
class DiskQuickLookMoves {
public:
    enum class ExitDirection { left, right, up, down };
    struct Voice {
        FileReviewWalk::Verdict verdict;
        std::string name;
        bool refused = false;  // the selection would not take the path
    };
    // Runs `job` after `delay` unless `context` has gone; tests run them by hand.
    using Scheduler = std::function<void(std::chrono::milliseconds delay, QObject* context, std::function<void()> job)>;

    // An empty `scheduler` runs the jobs on a timer.
    DiskQuickLookMoves(QWidget& host, Scheduler scheduler, DiskQuickLookMoveControls controls,
                       DiskQuickLookMovesContext context);

    // The one operation behind every step and verdict.
    void move(int offset, std::optional<FileReviewWalk::Verdict> verdict, const std::function<void()>& perform);
    // Whether a change of the walk's history comes inside a move, which then
    // reports it once it has queued what it says.
    bool holdsHistory();
    // Says the last verdict, with the tray's count and size after it.
    void announcePendingVoice(const std::vector<FileCandidate>& tray);
    // Takes the verdicts off the window's undo stack.
    void clearUndo();
    // Keeps the flight in the air above the host's other children.
    void raiseFlight();

    std::optional<ExitDirection> flash() const { return flash_; }
    int flashToken() const { return flashToken_; }
    const std::optional<GenieFlight>& flight() const { return flight_; }
    double flightProgress() const { return flightProgress_; }
    const std::optional<Voice>& pendingVoice() const { return pendingVoice_; }
    const QString& lastAnnouncement() const { return lastAnnouncement_; }
    GenieFlightLayer* flightLayer() const { return flightLayer_; }

    static constexpr std::chrono::milliseconds kFlashHold{200};
    static constexpr std::chrono::milliseconds kFlightTime{420};
    static constexpr std::chrono::milliseconds kSlowMove{16};

private:
    void setFlash(std::optional<ExitDirection> flash);
    void launchFlight();
    void endFlight(const QUuid& id);
    void registerUndo(FileReviewWalk::Verdict verdict);

    QWidget& host_;
    Scheduler scheduler_;
    DiskQuickLookMoveControls controls_;
    DiskQuickLookMovesContext context_;
    std::optional<ExitDirection> flash_;
    int flashToken_ = 0;
    std::optional<GenieFlight> flight_;
    double flightProgress_ = 0;
    std::optional<Voice> pendingVoice_;
    QString lastAnnouncement_;
    int moving_ = 0;
    bool historyDirty_ = false;
    bool undoRegistered_ = false;
    GenieFlightLayer* flightLayer_ = nullptr;
    QVariantAnimation* flightAnimation_ = nullptr;
    QWidget* announcer_ = nullptr;
};

}  // namespace vantry
