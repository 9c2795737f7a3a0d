#pragma once

#include "ui/Color.h"
#include "ui/views/AccessibleControl.h"

#include <QWidget>

#include <optional>
#include <string>
#include <vector>

namespace vantry {

// How a whole divides: one bar split into coloured segments as wide as their
// share (segments under half a percent of the whole are not drawn), `gap`
// apart, the bar's ends rounded. A segment's help text is its tooltip and
// its name when the meter is read: "Apps 75 percent, System 25 percent".
// Without a label the meter is decoration, hidden from assistive technology.
class SegmentedMeter : public QWidget, public AccessibleControl {
    Q_OBJECT
public:
    struct Segment {
        double value = 0;
        Color color = Color(tokens::brand2);
        std::optional<std::string> help;  // a key of the string table
    };

    SegmentedMeter(std::vector<Segment> segments, double height, double cornerRadius, double gap,
                   std::optional<std::string> axLabel = std::nullopt, QWidget* parent = nullptr);

    void setSegments(std::vector<Segment> segments);
    const std::vector<Segment>& segments() const { return segments_; }

    // Every segment above 0, drawn or not, with its share in whole percent.
    static QString spokenSummary(const std::vector<Segment>& segments);
    // The segment under a point of the bar, if any.
    std::optional<std::size_t> segmentAt(const QPointF& point) const;

    QSize sizeHint() const override;

    QAccessible::Role accessibleRole() const override { return QAccessible::Chart; }
    QString accessibleLabel() const override;
    QString accessibleValue() const override { return spokenSummary(segments_); }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<double> values() const;

    std::vector<Segment> segments_;
    double height_;
    double cornerRadius_;
    double gap_;
    std::optional<std::string> axLabel_;
};

}  // namespace vantry
