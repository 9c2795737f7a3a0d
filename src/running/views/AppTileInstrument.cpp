/*
 * Lays out a full tile's chart with its axis labels and caption, and paints the chart.
 * AppTileInstrument does the layout and creates an InstrumentChart, which takes its own copy of
 * the instrument, fixes its size from the kind and draws that kind in paintEvent. Sizing and
 * drawing repeat the same numbers, such as 74 x 18 for the trail, so the two have to change
 * together. Colours are looked up at each paint and not stored.
 */
#include "running/views/AppTileInstrument.h"

#include "running/TileInstruments.h"
#include "ui/DesignTokens.h"
#include "ui/views/AccessibilityHidden.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

namespace vantry {

namespace {

// Fixed heights, not taken from the instrument's values. sizeHint counts the 11 bars by hand, so a
// longer or shorter list needs a new width there; the tallest, 16, has to stay within the chart's
// height of 18.
constexpr double kWaveform[] = {4, 8, 13, 7, 16, 10, 5, 12, 8, 14, 6};

struct Bars {
    int count;
    double width, gap, radius;
};
constexpr Bars kSince{48, 2, 1.14, 0.9};
constexpr Bars kAwake{24, 4, 2.3, 1.6};

// There is one gap fewer than bars. kSince gives 48 x 2 + 47 x 1.14 = 149.58, which sizeHint
// rounds up to 150; kAwake gives 24 x 4 + 23 x 2.3 = 148.9, so 149.
double barsWidth(const Bars& bars) { return bars.count * bars.width + (bars.count - 1) * bars.gap; }

// The drawing of one instrument at its own fixed size.
class InstrumentChart : public QWidget {
public:
    explicit InstrumentChart(AppInstrument instrument, QWidget* parent = nullptr)
        : QWidget(parent), instrument_(std::move(instrument)) {
        // Needs instrument_ to be set already, as the initializer list does, because sizeHint
        // depends on its kind.
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override {
        using Kind = AppInstrument::Kind;
        switch (instrument_.kind) {
            case Kind::since: return {static_cast<int>(std::ceil(barsWidth(kSince))), 14};
            case Kind::awake: return {static_cast<int>(std::ceil(barsWidth(kAwake))), 14};
            case Kind::trail: return {74, 18};
            case Kind::waveform: return {static_cast<int>(std::ceil(11 * 2.6 + 10 * 3.8)), 18};
            case Kind::ring: return {18, 18};
            case Kind::none: return {0, 0};
        }
        return {0, 0};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        const ViewEnvironment environment = KitEnvironment::of(this);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QColor amber = toQColor(environment.color(tokens::amberText2));
        const QColor faint = toQColor(environment.color(tokens::inkLabel.at(0.12)));
        const QColor slate = toQColor(environment.color(tokens::metricSlate));
        using Kind = AppInstrument::Kind;
        switch (instrument_.kind) {
            case Kind::since: {
                const auto lit = sinceTrackBars(instrument_.hoursAgo);
                paintBars(painter, kSince, std::vector<bool>(lit.begin(), lit.end()), amber, faint);
                break;
            }
            case Kind::awake: {
                const auto lit = awakeStripBars(instrument_.values);
                paintBars(painter, kAwake, std::vector<bool>(lit.begin(), lit.end()), amber, faint);
                break;
            }
            case Kind::trail: {
                const auto points = tileSparklinePoints(instrument_.values, 74, 18);
                // One point makes no line, and the test also keeps points[0] and points.back()
                // from being read on an empty list.
                if (points.size() < 2) break;
                QPainterPath line;
                line.moveTo(points[0].x, points[0].y);
                for (std::size_t i = 1; i < points.size(); ++i) line.lineTo(points[i].x, points[i].y);
                // The area is a copy of the line, taken down to both bottom corners and closed.
                // The line itself stays open, so its stroke follows the curve and not the
                // baseline.
                QPainterPath area = line;
                area.lineTo(74, 18);
                area.lineTo(0, 18);
                area.closeSubpath();
                QColor fill = slate;
                fill.setAlphaF(slate.alphaF() * 0.18);
                painter.fillPath(area, fill);
                painter.setPen(QPen(slate, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
                painter.drawPath(line);
                // Without this the dot would also get the 1.6 outline and grow. Its centre lies at
                // x = 74 - 3.2 + 2.2 = 73, level with the last point.
                painter.setPen(Qt::NoPen);
                painter.setBrush(slate);
                painter.drawEllipse(QRectF(74 - 3.2, points.back().y - 2.2, 4.4, 4.4));
                break;
            }
            case Kind::waveform: {
                double x = 0;
                for (double height : kWaveform) {
                    QColor bar = slate;
                    // Taller bars are stronger: height 4 gives 4 / 24 + 0.4, about 0.57 of the
                    // slate's alpha, while 16 gives 1.07 and is capped at 1.
                    bar.setAlphaF(slate.alphaF() * std::min(1.0, height / 24 + 0.4));
                    painter.fillPath(ContinuousShape::roundedRect(QRectF(x, 9 - height / 2, 2.6, height), 1.3), bar);
                    x += 2.6 + 3.8;
                }
                break;
            }
            case Kind::ring: {
                painter.setPen(QPen(faint, 2, Qt::SolidLine, Qt::FlatCap));
                // Inset by 1, half the pen width, so the whole stroke fits in the 18 x 18 widget.
                painter.drawEllipse(QRectF(1, 1, 16, 16));
                painter.setPen(QPen(slate, 2, Qt::SolidLine, Qt::RoundCap));
                // The first sixth of the circle, from the top, clockwise.
                painter.drawArc(QRectF(1, 1, 16, 16), 90 * 16, -60 * 16);
                break;
            }
            case Kind::none: break;
        }
    }

private:
    // lit must hold at least bars.count entries, as each bar reads its own by index. Bars are
    // centred on y = 7: a lit one spans 0 to 14, a dim one 4 to 10.
    static void paintBars(QPainter& painter, const Bars& bars, const std::vector<bool>& lit, const QColor& on,
                          const QColor& off) {
        double x = 0;
        for (int i = 0; i < bars.count; ++i) {
            const bool isLit = lit[static_cast<std::size_t>(i)];
            const double height = isLit ? 14 : 6;
            painter.fillPath(ContinuousShape::roundedRect(QRectF(x, 7 - height / 2, bars.width, height), bars.radius),
                             isLit ? on : off);
            x += bars.width + bars.gap;
        }
    }

    AppInstrument instrument_;
};

// The fixed size policy keeps the layout from squeezing the label below its full text.
KitText* axisLabel(const QString& text) {
    auto* label = new KitText(text, FontSpec{10}, tokens::inkLabel.at(0.38));
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    return label;
}

}  // namespace

AppTileInstrument::AppTileInstrument(AppInstrument instrument, std::optional<QString> caption, QWidget* parent)
    : QWidget(parent), instrument_(std::move(instrument)) {
    hideFromAccessibility(this);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(3);
    using Kind = AppInstrument::Kind;
    // For none, chart_ stays null and axis_ empty, so code that uses them has to check first.
    if (instrument_.kind != Kind::none) {
        chart_ = new InstrumentChart(instrument_);
        if (instrument_.kind == Kind::since || instrument_.kind == Kind::awake) {
            auto* axis = new QHBoxLayout;
            axis->setContentsMargins(0, 0, 0, 0);
            axis->setSpacing(7);
            const bool since = instrument_.kind == Kind::since;
            axis_ << axisLabel(since ? tr("Two days ago") : tr("Midnight")) << axisLabel(tr("Now"));
            axis->addWidget(axis_[0], 0, Qt::AlignVCenter);
            axis->addWidget(chart_, 0, Qt::AlignVCenter);
            axis->addWidget(axis_[1], 0, Qt::AlignVCenter);
            axis->addStretch(1);
            column->addLayout(axis);
        } else {
            column->addWidget(chart_, 0, Qt::AlignLeft);
        }
    }
    if (caption) {
        caption_ = new KitText(*caption, FontSpec{11}, tokens::inkMuted);
        caption_->setCut(TextCut::tail);
        column->addWidget(caption_);
    }
}

}  // namespace vantry
