#pragma once

#include "processes/services/PauseOverlayPresenting.h"

#include <QIcon>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace vantry {

// What the overlay reads of the desktop. On Linux the app in front is the
// owner of the window the window manager marks active, its windows those the
// window server lists (X11 with EWMH); without them there is no app in front
// and the overlay stays away.
class PausedOverlaySources {
public:
    struct FrontmostApp {
        std::int32_t pid = 0;
        std::optional<std::string> name;
        std::optional<QIcon> icon;
    };
    virtual ~PausedOverlaySources() = default;
    virtual std::optional<FrontmostApp> frontmost() const = 0;
    // The pid's own normal on-screen windows larger than 80 × 80, in global
    // coordinates (top left of the primary screen, y down), front to back.
    virtual std::vector<QRect> windowFrames(std::int32_t pid) const = 0;
    // The usable area of the main screen (without panels and docks), if any.
    virtual std::optional<QRect> mainScreenArea() const = 0;
};

// Where the panels go: over each window of the paused app, or, when it has
// no window on screen, one card centred on the main screen.
struct PausedOverlayPlan {
    std::vector<QRect> frames;
    bool coversWindows = false;
    friend bool operator==(const PausedOverlayPlan&, const PausedOverlayPlan&) = default;
};

// Covers the windows of the app in front while the app has paused it, with a
// dimmed panel saying so and a Resume button. It learns the paused pids from
// the process service (`showPaused`) and looks again whenever another app
// may have come to the front (`frontmostChanged`: on Linux a one-second look
// while anything is paused, since the window manager's activation is not
// announced to the app). It never signals a process: Resume calls `onResume`
// with the pid; the panels go once a later sync no longer lists it. Every
// change rebuilds all panels; an unchanged presentation leaves them alone.
class PausedOverlayController : public QObject, public PauseOverlayPresenting {
    Q_OBJECT
public:
    struct Presentation {
        std::int32_t pid = 0;
        QString name;
        PausedOverlayPlan plan;
        friend bool operator==(const Presentation&, const Presentation&) = default;
    };

    explicit PausedOverlayController(std::shared_ptr<PausedOverlaySources> sources, QObject* parent = nullptr);
    ~PausedOverlayController() override;

    // The machine's sources; `appOf` names the app a pid runs as (its name
    // and bundle or desktop entry path), for the name and icon.
    struct AppFacts {
        std::string name;
        std::string bundlePath;
    };
    static std::shared_ptr<PausedOverlaySources> desktopSources(
        std::function<std::optional<AppFacts>(std::int32_t pid)> appOf);

    void showPaused(const std::set<std::int32_t>& pausedPids) override;
    const std::set<std::int32_t>& pausedPids() const { return pausedPids_; }

    std::function<void(std::int32_t pid)> onResume;

    // Brings the panels in line with the app in front.
    void refresh();
    void frontmostChanged() { refresh(); }

    const std::optional<Presentation>& shown() const { return shown_; }
    std::vector<QWidget*> panels() const;

    // The centred card's frame in an area (a zero rectangle when none).
    static QRect centredCardFrame(const QSize& fitting, const std::optional<QRect>& area);

    static constexpr int kLookInterval = 1000;  // ms

private:
    Presentation present(const PausedOverlaySources::FrontmostApp& app) const;
    void show(const Presentation& presentation, const std::optional<QIcon>& icon);
    void hide();
    QWidget* makePanel(const QString& name, const std::optional<QIcon>& icon, std::int32_t pid, const QRect& frame,
                       bool coversWindow);

    std::shared_ptr<PausedOverlaySources> sources_;
    std::set<std::int32_t> pausedPids_;
    std::optional<Presentation> shown_;
    std::vector<QPointer<QWidget>> panels_;
    QTimer look_;
};

}  // namespace vantry
