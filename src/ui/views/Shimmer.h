#pragma once

#include "ui/Color.h"

#include <QColor>
#include <QGraphicsEffect>

#include <optional>

class QWidget;

namespace vantry {

class KitAnimation;
class WindowVisibilityWatcher;

// A soft band of light sweeping over a widget from left to right every 2 s,
// a sign that something is being worked on. The band shows only through the
// widget's own pixels (the glyphs of a caption), never the space around them.
// It runs while active, visible and Reduce Motion is off; otherwise the
// widget draws unchanged. Installs itself as the widget's graphics effect.
class Shimmer : public QGraphicsEffect {
    Q_OBJECT
public:
    Shimmer(QWidget* host, QColor highlight);
    // A band in a palette colour, resolved in the host's scheme and again
    // whenever the host's environment changes, so a flip never leaves the
    // band in the scheme the host was made in.
    Shimmer(QWidget* host, const Color& highlight);

    void setActive(bool active);
    bool isActive() const { return active_; }
    void setHighlight(const QColor& highlight);
    void setHighlight(const Color& highlight);
    QColor highlight() const { return highlight_; }

    // The whole widget's opacity under the band: the shimmer is the
    // widget's one graphics effect, so a fade of it goes through here.
    void setOpacity(double opacity);
    double opacity() const { return opacity_; }

    bool isSweeping() const;
    // Where the band strip (4 × the width) starts, as a multiple of the
    // widget's width: from −3 (nothing lit yet) to 0 (all passed).
    double bandPosition() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void draw(QPainter* painter) override;

private:
    void refresh();
    void resolveHighlight();
    void drawLit(QPainter* painter);

    QWidget* host_;
    QColor highlight_;
    std::optional<Color> named_;
    bool active_ = false;
    double opacity_ = 1;
    KitAnimation* sweep_;
    WindowVisibilityWatcher* watcher_;
};

}  // namespace vantry
