#pragma once

#include "overview/WidgetTone.h"
#include "overview/views/WidgetPart.h"

#include <optional>
#include <string>
#include <vector>

namespace vantry {

class MotionScope;

// What a whole is made of: a rounded track 48 high, as wide as offered,
// divided into segments in their tones' colours whose widths follow their
// shares (`WidgetSegmentsLayout`), then an empty tail for the remainder.
// Pointing at a segment makes it the hovered one: it widens to most of the
// bar and shows its label and value inside itself (cut at its edge); the
// others narrow. The hovered id belongs to the owner, who may also set it;
// changes move on a spring of 0.25 s (at once under Reduce Motion). Each
// segment is read as one element (its label, its value); the bar adds none
// of its own. Faded while the board is arranged.
class WidgetSegments : public WidgetPart {
    Q_OBJECT
public:
    struct Part {
        std::string id;
        QString label;
        QString value;
        double share = 0;
        WidgetTone tone = WidgetTone::standard;
    };

    WidgetSegments(std::vector<Part> parts, double remainder, QWidget* parent = nullptr);
    ~WidgetSegments() override;

    const std::vector<Part>& parts() const { return parts_; }
    const std::optional<std::string>& hovered() const { return hovered_; }
    // Sets the hovered id as the owner's binding does (no signal).
    void setHovered(const std::optional<std::string>& id);

    // Where each segment is drawn now, and where it is going.
    std::vector<QRectF> segmentRects() const;
    std::vector<QRectF> targetRects() const;
    // How much of a segment's label shows now (0 to 1).
    double labelOpacity(std::size_t index) const;
    MotionScope& blend() const { return *blend_; }

    QSizeF sizeFor(qreal width) const override;

signals:
    // The pointer changed the hovered id.
    void hoveredChanged();

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> widthsFor(const std::optional<std::string>& hovered) const;
    std::vector<QRectF> rectsFor(const std::vector<double>& widths) const;
    void moveTo(const std::optional<std::string>& hovered, bool animated);
    void hoverAt(QPointF point);

    std::vector<Part> parts_;
    double remainder_;
    std::optional<std::string> hovered_;
    std::optional<std::string> previous_;
    std::vector<double> from_;
    MotionScope* blend_;
};

}  // namespace vantry
