#include "ui/views/KitScrollBar.h"

#include "ui/DesignTokens.h"
#include "ui/views/ContinuousShape.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitEnvironment.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>
#include <QStyleOptionSlider>

#include <algorithm>

namespace vantry {

namespace {

constexpr int kExtent = 10;
constexpr int kThumbMinimum = 28;
constexpr qreal kInset = 2;

class KitScrollBarStyle final : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        if (metric == PM_ScrollBarExtent) return kExtent;
        if (metric == PM_ScrollBarSliderMin) return kThumbMinimum;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }

    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* answer) const override {
        // A click on the track moves the thumb there, as on the desktop it stands for.
        if (hint == SH_ScrollBar_LeftClickAbsolutePosition) return true;
        if (hint == SH_ScrollBar_ContextMenu) return false;
        return QProxyStyle::styleHint(hint, option, widget, answer);
    }

    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* option, SubControl part,
                         const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) return QProxyStyle::subControlRect(control, option, part, widget);
        const bool horizontal = bar->orientation == Qt::Horizontal;
        const QRect track = bar->rect;
        const int length = horizontal ? track.width() : track.height();
        int thumb = length;
        if (bar->maximum != bar->minimum) {
            const qint64 range = qint64(bar->maximum) - bar->minimum;
            thumb = static_cast<int>(qint64(bar->pageStep) * length / (range + bar->pageStep));
            thumb = std::clamp(thumb, std::min(kThumbMinimum, length), length);
        }
        const int start = sliderPositionFromValue(bar->minimum, bar->maximum, bar->sliderPosition, length - thumb,
                                                  bar->upsideDown);
        auto span = [&](int from, int size) {
            return horizontal ? QRect(track.left() + from, track.top(), size, track.height())
                              : QRect(track.left(), track.top() + from, track.width(), size);
        };
        switch (part) {
            case SC_ScrollBarSlider: return span(start, thumb);
            case SC_ScrollBarSubPage: return span(0, start);
            case SC_ScrollBarAddPage: return span(start + thumb, length - start - thumb);
            case SC_ScrollBarGroove: return track;
            default: return {};  // no arrow buttons
        }
    }

    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option, QPainter* painter,
                            const QWidget* widget) const override {
        const auto* bar = qstyleoption_cast<const QStyleOptionSlider*>(option);
        if (control != CC_ScrollBar || !bar) return QProxyStyle::drawComplexControl(control, option, painter, widget);
        if (bar->maximum == bar->minimum) return;  // nothing to scroll: nothing drawn
        const ViewEnvironment environment = widget ? KitEnvironment::of(widget) : KitEnvironment::shared().base();
        const bool dragged = bar->activeSubControls & SC_ScrollBarSlider && bar->state & State_Sunken;
        const bool pointed = bar->activeSubControls & SC_ScrollBarSlider && bar->state & State_MouseOver;
        const double opacity = dragged ? 0.5 : pointed ? 0.42 : 0.28;
        const QRectF thumb = QRectF(subControlRect(control, option, SC_ScrollBarSlider, widget))
                                 .adjusted(kInset, kInset, -kInset, -kInset);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->fillPath(ContinuousShape::capsule(thumb), toQColor(environment.color(tokens::inkPrimary.at(opacity))));
        painter->restore();
    }
};

}  // namespace

QStyle* kitScrollBarStyle() {
    static QPointer<QStyle> style;
    if (!style) {
        style = new KitScrollBarStyle;
        style->setParent(qApp);
    }
    return style;
}

void useKitScrollBars(QAbstractScrollArea* area) {
    for (QScrollBar* bar : {area->verticalScrollBar(), area->horizontalScrollBar()}) {
        bar->setStyle(kitScrollBarStyle());
        bar->setAttribute(Qt::WA_Hover);
        bar->setAutoFillBackground(false);
    }
}

}  // namespace vantry
