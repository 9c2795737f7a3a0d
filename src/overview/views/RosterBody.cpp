#include "overview/views/RosterBody.h"

#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetDeviceRing.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetGlyphTile.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <algorithm>

namespace vantry {

namespace {

constexpr double kRingEdge = 62;
constexpr double kRowInset = 2;

bool sameDevices(const std::vector<RosterRing>& a, const std::vector<RosterRing>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].id != b[i].id || a[i].name != b[i].name || a[i].symbol != b[i].symbol ||
            a[i].percent != b[i].percent) {
            return false;
        }
    }
    return true;
}

}  // namespace

WidgetInk RosterBody::ringColour(WidgetTone cardTone, const RosterRing& ring) {
    return WidgetInk::ofTone(cardTone == WidgetTone::amber || ring.low ? WidgetTone::amber : WidgetTone::green);
}

RosterBody::RosterBody(RosterContent content, QWidget* parent) : WidgetBody(true, parent), content_(std::move(content)) {
    rebuild(false);
}

void RosterBody::setContent(RosterContent content) {
    if (content == content_) return;
    const bool keepRings = sameDevices(content.rings, content_.rings);
    content_ = std::move(content);
    rebuild(keepRings);
}

void RosterBody::rebuild(bool keepRings) {
    dropMade();
    stateLine_ = nullptr;
    tile_ = nullptr;
    mark_ = nullptr;
    pictures_ = nullptr;
    const RosterContent& c = content_;
    if (!keepRings) {
        for (WidgetDeviceRing* ring : rings_) ChildSwap::retire(ring);
        rings_.clear();
    }

    if (!c.rings.empty()) {
        stateLine_ = add(new WidgetStateLine(c.symbol, QString::fromStdString(c.label.value_or(std::string())), false));
        for (std::size_t i = 0; i < c.rings.size(); ++i) {
            const RosterRing& ring = c.rings[i];
            if (rings_.size() <= i) {
                auto* made = new WidgetDeviceRing(ring.fraction, ring.symbol, QString::fromStdString(ring.name),
                                                  QString::fromStdString(ring.percent),
                                                  ringColour(look().tone, ring), kRingEdge, this);
                made->show();
                rings_.push_back(made);
            }
            rings_[i]->setFraction(ring.fraction);
        }
    } else {
        tile_ = add(new WidgetGlyphTile(c.symbol));
        mark_ = add(new WidgetCornerMark);
        if (!c.subjects.empty()) {
            // References without a picture of their own are left out; the stack and its count stay.
            std::vector<QIcon> icons;
            for (const WidgetArtworkRef& ref : c.subjects) {
                if (auto icon = widgetArtworkIcon(ref)) icons.push_back(*icon);
            }
            pictures_ = add(new WidgetArtworkStack(std::move(icons), c.more, 52, -11));
        }
    }
    headline_ = add(new WidgetHeadline(QString::fromStdString(c.title)));
    caption_ = c.caption ? add(new WidgetText(QString::fromStdString(*c.caption), WidgetFont::caption(),
                                              WidgetInk::quiet(), WidgetText::Lines::wrapped, true))
                         : nullptr;
    setSpoken(QString::fromStdString(c.title), QString::fromStdString(c.caption.value_or(std::string())));
    layOut();
}

void RosterBody::layOut() {
    const QRectF area = inside();
    if (!rings_.empty()) {
        // The card's tone decides the rings' colour, and the look may have changed.
        for (std::size_t i = 0; i < rings_.size() && i < content_.rings.size(); ++i) {
            rings_[i]->setColour(ringColour(look().tone, content_.rings[i]));
        }
        const double row = area.width() - 2 * kRowInset;
        const double share = row / static_cast<double>(rings_.size());
        double rowHeight = 0;
        for (WidgetDeviceRing* ring : rings_) rowHeight = std::max(rowHeight, measure(ring, share).height());

        std::vector<Item> items{Item::of(stateLine_), Item::of(headline_, 10), Item::space(8), room(rowHeight)};
        if (caption_) items.push_back(Item::of(caption_, 10));
        const std::vector<double> tops = layColumn(items, area);
        // Each ring in the middle of its equal share of the row, all at its top.
        for (std::size_t i = 0; i < rings_.size(); ++i) {
            const QSizeF size = measure(rings_[i], share);
            const double left = area.left() + kRowInset + share * static_cast<double>(i);
            put(rings_[i], {left + (share - size.width()) / 2, tops[3]}, share);
        }
        return;
    }
    const double header = layHeader(tile_, mark_, area.top(), kDefaultSpacing);
    std::vector<Item> items{room(header), Item::space(8)};
    if (pictures_) items.push_back(Item::of(pictures_));
    items.push_back(Item::of(headline_, 10));
    if (caption_) items.push_back(Item::of(caption_, 10));
    layColumn(items, area);
}

}  // namespace vantry
