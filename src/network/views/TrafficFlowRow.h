#pragma once

#include "network/FlowNode.h"
#include "ui/ViewEnvironment.h"

#include <QIcon>
#include <QRectF>
#include <QString>

#include <vector>

class QPainter;

namespace vantry {

// How one node of the traffic tree is drawn in the flow list: the icon
// (the app's, else "terminal"; "globe" for a host), the name (12.5, semibold
// for an app) and subtitle (10, monospaced for a host), and at the trailing
// end an app's recent-rate bars (18, in its traffic colour) with its current
// rates, or a host's port. A selected row draws its texts white on the
// accent.
struct TrafficFlowRow {
    static constexpr double kAppHeight = 38;
    static constexpr double kHostHeight = 34;
    static constexpr double kIndent = 18;  // per depth, the disclosure's room
    static constexpr double kIcon = 20;
    static constexpr double kBarsWidth = 70;
    static constexpr double kBarsHeight = 20;
    static constexpr double kRatesWidth = 58;

    static double height(const FlowNode& node) { return node.kind == FlowNode::Kind::app ? kAppHeight : kHostHeight; }

    // "↓ 1.5M" and "↑ 34K": no per-second mark, the column heads say it.
    static QString downText(const FlowNode& node);
    static QString upText(const FlowNode& node);
    // What a host row shows at its end (":443"); nothing without a remote.
    static QString trailingText(const FlowNode& node);

    // Draws the row into `rect` (the whole row, disclosure room included).
    static void paint(QPainter& painter, const QRectF& rect, const FlowNode& node, int depth, bool expanded,
                      bool selected, const std::vector<double>& history, const QIcon& icon,
                      const ViewEnvironment& environment);
};

}  // namespace vantry
