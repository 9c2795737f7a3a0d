#include "overview/views/WidgetUnavailable.h"

#include "overview/BentoReadings.h"
#include "overview/views/WidgetBone.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"

namespace vantry {

namespace {

const QFont& lineFont() {
    static const QFont& font = WidgetFont::custom({20, FontWeight::semibold}, -0.24);
    return font;
}

// The retry note reads at 0.55 on ink and 0.62 on paper, like quiet text.
const QString& retryText() {
    static const QString text = QString::fromStdString(BentoReadings::retryNote());
    return text;
}

}  // namespace

WidgetUnavailable::WidgetUnavailable(BentoWidget widget, QWidget* parent) : WidgetBody(false, parent), widget_(widget) {
    const QString line = QString::fromStdString(BentoReadings::unavailableLine(widget));
    stateLine_ = add(new WidgetStateLine(std::string(symbol(widget)), QString::fromUtf8(title(widget)), false));
    line_ = add(new WidgetText(line, lineFont(), WidgetInk::ink(0.55), WidgetTextLayout::Lines::wrapped, false));
    bone_ = add(new WidgetBone(std::nullopt, 48, 13));
    note_ = add(new WidgetText(retryText(), WidgetFont::caption(), WidgetInk::quiet(), WidgetTextLayout::Lines::wrapped,
                               false));
    setSpoken(line, retryText());
    layOut();
}

void WidgetUnavailable::layOut() {
    const QRectF area = inside();
    const double width = area.width();
    // On a card too short for all of it the skeleton bar, which only
    // decorates, gives way, so both lines stay whole.
    const double needed = stateLine_->sizeFor(width).height() + 8 + line_->sizeFor(width).height() + 12 +
                          bone_->sizeFor(width).height() + 10 + note_->sizeFor(width).height();
    const bool roomForBone = needed <= area.height();
    bone_->setVisible(roomForBone);
    if (roomForBone) {
        layColumn({Item::of(stateLine_), Item::space(8), Item::of(line_, 0, 12), Item::of(bone_), Item::of(note_, 10)},
                  area);
    } else {
        layColumn({Item::of(stateLine_), Item::space(8), Item::of(line_), Item::of(note_, 10)}, area);
    }
}

}  // namespace vantry
