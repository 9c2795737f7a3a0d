/*
 * Paints one row of the flow tree in a single pass, with two cursors that close in on each other:
 * x moves right past the disclosure and the icon, while right moves left past the rates and bars
 * or the port. The titles are drawn last because they get whatever width is left between the two.
 * Nothing is kept between calls, so the caller passes in the icon, the rate history and the
 * expanded and selected flags each time.
 */
#include "network/views/TrafficFlowRow.h"

#include "network/TrafficTexts.h"
#include "network/views/TrafficColor.h"
#include "ui/BarSparklineGeometry.h"
#include "ui/DesignTokens.h"
#include "ui/TextStyle.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitText.h"
#include "ui/views/SymbolImage.h"
#include "ui/views/TextFit.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace vantry {

namespace {

QColor ink(const ViewEnvironment& environment, ColorToken token) { return toQColor(environment.color(token)); }

// Opacity runs from 0 to 1; selected rows use values under 1 to set secondary texts back behind
// the name.
QColor white(double opacity) {
    QColor color(Qt::white);
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

// Applies the text scale to the size itself, then asks for the font in a copy of the environment
// whose scale is 1, so that the scale is not counted twice. It serves the sizes given as plain
// numbers, 12.5 and 10.
QFont scaled(double size, FontWeight weight, FontDesign design, const ViewEnvironment& environment) {
    FontSpec face{scaledPixelSize(size, environment.textScale), weight, design};
    ViewEnvironment plain = environment;
    plain.textScale = 1;
    return KitText::fontFor(face, plain);
}

}  // namespace

QString TrafficFlowRow::downText(const FlowNode& node) {
    return QStringLiteral("↓ ") + QString::fromStdString(formatCompactBytes(node.downBps));
}

QString TrafficFlowRow::upText(const FlowNode& node) { return QStringLiteral("↑ ") + QString::fromStdString(formatCompactBytes(node.upBps)); }

QString TrafficFlowRow::trailingText(const FlowNode& node) {
    return node.remote ? QString::fromStdString(hostPortText(*node.remote)) : QString();
}

void TrafficFlowRow::paint(QPainter& painter, const QRectF& rect, const FlowNode& node, int depth, bool expanded,
                           bool selected, const std::vector<double>& history, const QIcon& icon,
                           const ViewEnvironment& environment) {
    // Pen, font and render hint change below; the restore at the end hands the painter back as it
    // came.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const bool isApp = node.kind == FlowNode::Kind::app;
    // One unit stays free above and below, so a 38-high app row gets a 36-high plate.
    if (selected) painter.fillPath(ContinuousShape::roundedRect(rect.adjusted(0, 1, 0, -1), 8), ink(environment, tokens::brand2));

    // With the row's left edge at 0, a row of depth 0 has its chevron at 8, its icon at 26 and its
    // titles at 54; each further depth moves all three by 18.
    double x = rect.left() + 8 + depth * kIndent;
    const double middle = rect.center().y();
    // The disclosure of an app with hosts.
    if (isApp && node.children && !node.children->empty()) {
        const QRectF box(x, middle - 6, 12, 12);
        SymbolImage::paint(painter, box, expanded ? "chevron.down" : "chevron.right",
                           selected ? white(1) : ink(environment, tokens::inkMuted));
    }
    // Advances even when no chevron was drawn, so the icons of apps with and without hosts line
    // up.
    x += kIndent;

    // Icon.
    const QRectF iconBox(x, middle - kIcon / 2, kIcon, kIcon);
    // An app without a bundle path, or with a null icon, falls back to the symbol.
    if (isApp && node.bundlePath && !icon.isNull()) {
        icon.paint(&painter, iconBox.toRect());
    } else {
        SymbolImage::paint(painter, iconBox.adjusted(2, 2, -2, -2), isApp ? "terminal" : "globe",
                           selected ? white(1) : ink(environment, tokens::inkMuted));
    }
    x += kIcon + 8;

    // Trailing part, right to left.
    double right = rect.right() - 10;
    // In a row 360 wide, right starts at 350: the rates take 292 to 350, the bars 214 to 284, and
    // the titles of an app at depth 0 keep 54 to 206.
    if (isApp) {
        const QFont rates = KitText::fontFor(styleFont(TextStyle::caption).monospacedDigits(), environment);
        painter.setFont(rates);
        const QRectF ratesBox(right - kRatesWidth, middle - 14, kRatesWidth, 28);
        painter.setPen(selected ? white(1) : ink(environment, tokens::greenChipInk));
        // The 28-high box is split into two halves of 14, download above upload.
        painter.drawText(ratesBox.adjusted(0, 0, 0, -14), Qt::AlignRight | Qt::AlignVCenter, downText(node));
        painter.setPen(selected ? white(0.85) : ink(environment, tokens::red));
        painter.drawText(ratesBox.adjusted(0, 14, 0, 0), Qt::AlignRight | Qt::AlignVCenter, upText(node));
        right -= kRatesWidth + 8;
        // The recent rates as bars.
        const QRectF bars(right - kBarsWidth, middle - kBarsHeight / 2, kBarsWidth, kBarsHeight);
        const auto values = BarSparklineGeometry::bucketMeans(history, 18);
        const double scale = BarSparklineGeometry::scale(history, std::nullopt);
        // Eighteen bars have only seventeen gaps between them; adding one spacing before dividing
        // makes the last bar end exactly at the right edge of the 70-wide area.
        const double step = (kBarsWidth + BarSparklineGeometry::kBarSpacing) / 18;
        const QColor barColor = selected ? white(1) : ink(environment, trafficColor(node.id));
        QColor lower = barColor;
        lower.setAlphaF(barColor.alphaF() * 0.5f);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const double height = BarSparklineGeometry::barHeight(values[i], scale, kBarsHeight);
            // Bars stand on the bottom edge and grow upwards, the first value leftmost.
            const QRectF bar(bars.left() + static_cast<double>(i) * step, bars.bottom() - height,
                             step - BarSparklineGeometry::kBarSpacing, height);
            QLinearGradient fill(bar.topLeft(), bar.bottomLeft());
            fill.setColorAt(0, barColor);
            fill.setColorAt(1, lower);
            painter.fillPath(ContinuousShape::roundedRect(bar, std::min(1.5, bar.width() / 2)), fill);
        }
        right -= kBarsWidth + 8;
    } else if (node.remote) {
        const QFont mono = KitText::fontFor(FontSpec{pixelSize(TextStyle::caption), FontWeight::regular,
                                                     FontDesign::monospaced},
                                            environment);
        painter.setFont(mono);
        const QString port = trailingText(node);
        // The port is measured rather than given a fixed column, so a short one leaves more room
        // to the name.
        const double width = QFontMetricsF(mono).horizontalAdvance(port);
        painter.setPen(selected ? white(0.75) : ink(environment, tokens::inkMuted));
        painter.drawText(QRectF(right - width, rect.top(), width, rect.height()), Qt::AlignRight | Qt::AlignVCenter,
                         port);
        right -= width + 8;
    }

    // Titles, cut to one line each.
    const double titleWidth = std::max(0.0, right - x);
    const QFont nameFont = scaled(12.5, isApp ? FontWeight::semibold : FontWeight::regular, FontDesign::standard, environment);
    const QFont subtitleFont = scaled(10, FontWeight::regular, isApp ? FontDesign::standard : FontDesign::monospaced,
                                      environment);
    const QFontMetricsF nameMetrics(nameFont);
    const QFontMetricsF subtitleMetrics(subtitleFont);
    // A subtitle adds its own line and a gap of 1; without one the name alone is centred on the
    // middle line.
    const double total = nameMetrics.height() + (node.subtitle ? 1 + subtitleMetrics.height() : 0);
    double y = middle - total / 2;
    painter.setFont(nameFont);
    painter.setPen(selected ? white(1) : ink(environment, isApp ? tokens::inkLabel : tokens::inkBody));
    painter.drawText(QRectF(x, y, titleWidth, nameMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     TextFit::line(QString::fromStdString(node.name), nameMetrics, titleWidth, TextCut::tail, nullptr));
    if (node.subtitle) {
        y += nameMetrics.height() + 1;
        painter.setFont(subtitleFont);
        painter.setPen(selected ? white(0.75) : ink(environment, tokens::inkMuted));
        painter.drawText(QRectF(x, y, titleWidth, subtitleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         TextFit::line(QString::fromStdString(*node.subtitle), subtitleMetrics, titleWidth, TextCut::tail, nullptr));
    }
    painter.restore();
}

}  // namespace vantry
