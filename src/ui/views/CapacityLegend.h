#pragma once

#include "ui/CapacitySegment.h"
#include "ui/ViewEnvironment.h"

#include <QWidget>

#include <functional>
#include <optional>
#include <set>
#include <string>
#include <vector>

class QAbstractButton;
class QPainter;

namespace vantry {

// Names the parts of a capacity bar: one entry per segment (whatever its
// weight), in order, each a swatch (the fill, or "surface-panel" in a
// separator outline when hollow), the label and the value (shown as written).
//   inline: small entries (9-pixel swatch, caption texts, label "ink-body",
//     value in `valueTint` or the label ink, semibold when emphasised) in a
//     row 24 apart from the leading edge (going on to further lines 4 apart
//     where the width runs out), or in a column 4 apart with each
//     value pushed to the trailing edge;
//   card: a group card of full rows (12-pixel swatch, body label in the label
//     ink, headline value in `valueTint` or "ink-body") with hairlines
//     between them. A row whose segment id is in `actionIDs` acts when
//     `action` is set: it shows "arrow.up.right.square", has the button
//     style's wash, calls `action` with its segment when pressed, and is
//     read as "<label>, <value>" with `actionHint` as its hint.
class CapacityLegend : public QWidget {
    Q_OBJECT
public:
    enum class Presentation { inlined, card };
    using Action = std::function<void(const CapacitySegment&)>;

    CapacityLegend(std::vector<CapacitySegment> segments, Presentation presentation, Qt::Orientation axis,
                   Action action, std::set<std::string> actionIDs, std::optional<QString> actionHint,
                   QWidget* parent = nullptr);

    const std::vector<CapacitySegment>& segments() const { return segments_; }
    Presentation presentation() const { return presentation_; }
    bool acts(const CapacitySegment& segment) const;
    // The acting rows of the card, in order.
    const std::vector<QAbstractButton*>& actingRows() const { return actingRows_; }

    // The swatch: the fill, or "surface-panel" with a separator outline when hollow.
    static void paintSwatch(QPainter& painter, const QRectF& rect, double radius, const CapacitySegment& segment,
                            const ViewEnvironment& environment);

private:
    void buildInline(Qt::Orientation axis);
    void buildCard();

    std::vector<CapacitySegment> segments_;
    Presentation presentation_;
    Action action_;
    std::set<std::string> actionIDs_;
    std::optional<QString> actionHint_;
    std::vector<QAbstractButton*> actingRows_;
};

}  // namespace vantry
