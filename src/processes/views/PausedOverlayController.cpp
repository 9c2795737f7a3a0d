/*
 * Turns a set of paused pids into panels on screen by comparing the app in front with that set.
 * New pids and timer ticks both end in refresh, which asks the sources for the front app, works
 * out a presentation and rebuilds the panels only if it differs from the one shown. The panels and
 * the stored presentation are set and cleared together, so hide must run before new panels are
 * made. Desktop access stays behind the sources object, which is dereferenced unchecked and so
 * must not be null.
 */
#include "processes/views/PausedOverlayController.h"

#include "platform/WindowServer.h"
#include "processes/WorkingState.h"
#include "processes/views/PausedOverlayView.h"
#include "ui/views/SystemArtwork.h"

#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>

#include <cmath>

namespace vantry {

namespace {

class DesktopSources final : public PausedOverlaySources {
public:
    explicit DesktopSources(std::function<std::optional<PausedOverlayController::AppFacts>(std::int32_t)> appOf)
        : appOf_(std::move(appOf)) {}

    std::optional<FrontmostApp> frontmost() const override {
        const auto pid = activeWindowOwnerPid();
        if (!pid) return std::nullopt;
        FrontmostApp app{*pid, std::nullopt, std::nullopt};
        // An empty lookup function, an unknown pid or an empty name leaves the name unset, and
        // present then falls back to "This app".
        if (auto facts = appOf_ ? appOf_(*pid) : std::nullopt) {
            if (!facts->name.empty()) app.name = facts->name;
            if (!facts->bundlePath.empty()) app.icon = SystemArtwork::iconForFile(facts->bundlePath);
        }
        return app;
    }

    std::vector<QRect> windowFrames(std::int32_t pid) const override {
        std::vector<QRect> frames;
        for (const auto& window : OnScreenWindows::list()) {
            if (window.ownerPID != pid) continue;
            frames.push_back(QRect(static_cast<int>(window.bounds.x), static_cast<int>(window.bounds.y),
                                   static_cast<int>(window.bounds.width), static_cast<int>(window.bounds.height)));
        }
        return frames;
    }

    std::optional<QRect> mainScreenArea() const override {
        QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen && !QGuiApplication::screens().isEmpty()) screen = QGuiApplication::screens().front();
        if (!screen) return std::nullopt;
        return screen->availableGeometry();
    }

private:
    std::function<std::optional<PausedOverlayController::AppFacts>(std::int32_t)> appOf_;
};

}  // namespace

PausedOverlayController::PausedOverlayController(std::shared_ptr<PausedOverlaySources> sources, QObject* parent)
    : QObject(parent), sources_(std::move(sources)) {
    look_.setInterval(kLookInterval);
    connect(&look_, &QTimer::timeout, this, &PausedOverlayController::frontmostChanged);
}

// The panels have no parent widget, so Qt would not delete them along with the controller.
PausedOverlayController::~PausedOverlayController() { hide(); }

std::shared_ptr<PausedOverlaySources> PausedOverlayController::desktopSources(
    std::function<std::optional<AppFacts>(std::int32_t pid)> appOf) {
    return std::make_shared<DesktopSources>(std::move(appOf));
}

void PausedOverlayController::showPaused(const std::set<std::int32_t>& pausedPids) {
    pausedPids_ = pausedPids;
    // The timer runs only while something is paused. A running timer is not restarted, so frequent
    // syncs cannot keep pushing back the next look.
    if (pausedPids_.empty()) look_.stop();
    else if (!look_.isActive()) look_.start();
    refresh();
}

std::vector<QWidget*> PausedOverlayController::panels() const {
    std::vector<QWidget*> out;
    // Panels delete themselves when closed, which leaves a null pointer in the list.
    for (const auto& panel : panels_)
        if (panel) out.push_back(panel);
    return out;
}

// The width is raised to the card's minimum and the height to at least 1. A resulting 400 by 300
// card in an area of 1920 by 1040 at the origin has its centre at 960, 520 and lands at 760, 370.
// With no area the card keeps its size and sits at 0, 0.
QRect PausedOverlayController::centredCardFrame(const QSize& fitting, const std::optional<QRect>& area) {
    const int width = std::max(fitting.width(), PausedOverlayView::kCardWidth);
    const int height = std::max(fitting.height(), 1);
    const QRectF screen = area ? QRectF(*area) : QRectF();
    const auto x = static_cast<int>(std::round(screen.center().x() - width / 2.0));
    const auto y = static_cast<int>(std::round(screen.center().y() - height / 2.0));
    return area ? QRect(x, y, width, height) : QRect(0, 0, width, height);
}

PausedOverlayController::Presentation PausedOverlayController::present(
    const PausedOverlaySources::FrontmostApp& app) const {
    Presentation presentation;
    presentation.pid = app.pid;
    presentation.name = app.name ? QString::fromStdString(*app.name) : tr("This app");
    presentation.plan.frames = sources_->windowFrames(app.pid);
    presentation.plan.coversWindows = !presentation.plan.frames.empty();
    if (presentation.plan.frames.empty()) {
        // This view is never shown; it exists only to measure the card for this name and icon.
        PausedOverlayView probe(presentation.name, app.icon, false, {});
        presentation.plan.frames = {centredCardFrame(probe.sizeHint(), sources_->mainScreenArea())};
    }
    return presentation;
}

void PausedOverlayController::refresh() {
    const auto app = sources_->frontmost();
    if (!app || !pausedPids_.contains(app->pid)) {
        hide();
        return;
    }
    const Presentation presentation = present(*app);
    // Pid, name and frames in order are compared, so a moved or resized window rebuilds the
    // panels, while a changed icon alone does not.
    if (shown_ && *shown_ == presentation) return;
    show(presentation, app->icon);
}

void PausedOverlayController::hide() {
    for (auto& panel : panels_) {
        if (!panel) continue;
        panel->hide();
        // Deletion is deferred because a Resume click can lead back here while the button in this
        // panel is still handling it.
        panel->deleteLater();
    }
    panels_.clear();
    shown_.reset();
}

void PausedOverlayController::show(const Presentation& presentation, const std::optional<QIcon>& icon) {
    // Hiding resets the stored presentation, so the argument must not refer to it.
    hide();
    for (const QRect& frame : presentation.plan.frames) {
        panels_.emplace_back(
            makePanel(presentation.name, icon, presentation.pid, frame, presentation.plan.coversWindows));
    }
    shown_ = presentation;
}

QWidget* PausedOverlayController::makePanel(const QString& name, const std::optional<QIcon>& icon, std::int32_t pid,
                                            const QRect& frame, bool coversWindow) {
    // A floating panel that never takes the focus, above normal windows.
    auto* panel = new QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                                           Qt::WindowDoesNotAcceptFocus | Qt::NoDropShadowWindowHint);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    // Activating the panel would put this app in front, and the next look would then take the
    // panels away.
    panel->setAttribute(Qt::WA_ShowWithoutActivating);
    panel->setAttribute(Qt::WA_DeleteOnClose);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    // A panel awaiting deferred deletion can outlive the controller, hence the guarded pointer.
    layout->addWidget(new PausedOverlayView(name, icon, coversWindow, [self = QPointer(this), pid] {
        if (self && self->onResume) self->onResume(pid);
    }));
    panel->setGeometry(frame);
    panel->show();
    panel->raise();
    return panel;
}

}  // namespace vantry
