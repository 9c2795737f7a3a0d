#include "overview/WidgetTone.h"

namespace vantry {

WidgetTone ownTone(BentoWidget widget) {
    switch (widget) {
        case BentoWidget::battery: return WidgetTone::green;
        case BentoWidget::downloads:
        case BentoWidget::wifi:
        case BentoWidget::network:
        case BentoWidget::bin: return WidgetTone::teal;
        case BentoWidget::space: return WidgetTone::violet;
        case BentoWidget::iCloud: return WidgetTone::blue;
        case BentoWidget::temperature: return WidgetTone::pink;
        default: return WidgetTone::standard;
    }
}

ColorName toneColor(WidgetTone tone, WidgetGround ground) {
    const bool paper = ground == WidgetGround::paper;
    switch (tone) {
        case WidgetTone::standard: return paper ? ColorName("widget-accent-paper") : ColorName("violet");
        case WidgetTone::green: return paper ? ColorName("widget-battery-paper") : ColorName("widget-battery-ink");
        case WidgetTone::violet: return "metric-storage";
        case WidgetTone::teal: return "metric-network";
        case WidgetTone::blue: return "widget-blue";
        case WidgetTone::pink: return "metric-temperature";
        case WidgetTone::magenta: return "widget-magenta";
        case WidgetTone::slate: return "metric-slate";
        case WidgetTone::amber: return paper ? ColorName("widget-amber-paper") : ColorName("widget-amber-ink");
        case WidgetTone::neutral: return paper ? ColorName("widget-ink") : ColorName("widget-ink-body");
    }
    return "widget-accent-paper";
}

ColorName tileColor(WidgetTone tone) {
    if (tone == WidgetTone::standard) return "widget-tile-violet";
    // The neutral tile stays dark under its white glyph in both schemes.
    if (tone == WidgetTone::neutral) return "widget-ink-deep";
    return toneColor(tone, WidgetGround::paper);
}

}  // namespace vantry
