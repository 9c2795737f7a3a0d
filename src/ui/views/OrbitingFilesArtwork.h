#pragma once

#include "ui/OrbitingFilesPlan.h"

#include <QPixmap>
#include <QWidget>

#include <functional>
#include <vector>

namespace vantry {

class FrameTimeline;
class WindowVisibilityWatcher;

// The layer of file icons behind the subject: each slot drawn at its pose
// for the layer's edge and the time, up to 60 frames a second only while
// active, motion is allowed and the window can be seen (otherwise it holds
// its last frame; under Reduce Motion every icon rests on its orbit at full
// size). Icons come from the shared content-type icon cache, made once per
// kind and size. Main thread only.
class OrbitingIcons : public QWidget {
    Q_OBJECT
public:
    using Slot = OrbitingFilesPlan::Slot;

    static constexpr int kMaxFramesPerSecond = 60;

    explicit OrbitingIcons(QWidget* parent = nullptr);

    // Redraws only when one of them changes.
    void setState(double edge, bool active, bool reduceMotion, bool windowVisible);

    double edge() const { return edge_; }
    bool isActive() const { return active_; }
    bool isTicking() const;
    // The time of the frame shown, seconds since the reference date.
    double frameTime() const { return frameTime_; }
    // Each slot's pose now, relative to the layer's centre.
    std::vector<OrbitingFilesPlan::Pose> poses() const;

    // Where the layer reads the time (tests set theirs).
    void setClock(std::function<double()> clock);
    void frame();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void refreshTimeline();

    double edge_ = 0;
    bool active_ = false;
    bool reduceMotion_ = false;
    bool windowVisible_ = false;
    double frameTime_ = 0;
    std::function<double()> clock_;
    FrameTimeline* timeline_;
    std::vector<QPixmap> icons_;
    double iconsSide_ = -1;
};

// Files circling a subject (a glyph, a mascot, a drive): while active,
// twenty file icons fly out of the subject, circle it on two rings turning
// opposite ways and are drawn back in, one after another, for ever. The
// subject sits in the middle, `edge` square; the artwork takes
// `edge` × 2.1956 while active and only `edge` while not. Pure decoration:
// hidden from assistive technology.
class OrbitingFilesArtwork : public QWidget {
    Q_OBJECT
public:
    // Takes the subject widget.
    OrbitingFilesArtwork(double edge, bool active, QWidget* subject, QWidget* parent = nullptr);

    void setActive(bool active);
    bool isActive() const { return active_; }
    void setEdge(double edge);
    double edge() const { return edge_; }
    QWidget* subject() const { return subject_; }
    OrbitingIcons& icons() const { return *icons_; }
    bool windowVisible() const;

    // The artwork's side for its edge and state.
    double side() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void refresh();

    double edge_;
    bool active_;
    QWidget* subject_;
    OrbitingIcons* icons_;
    WindowVisibilityWatcher* watcher_;
};

}  // namespace vantry
