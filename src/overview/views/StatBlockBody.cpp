#include "overview/views/StatBlockBody.h"

#include "overview/views/WidgetArc.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetFoot.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetStatRow.h"
#include "overview/views/WidgetText.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ViewText.h"
#include "ui/views/ModeStrip.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/WidgetArtworkIcon.h"

namespace vantry {

namespace {

const std::vector<FanMode> kFanModes{FanMode::automatic, FanMode::cool, FanMode::max};

}  // namespace

StatBlockBody::StatBlockBody(StatBlockContent content, std::function<void(FanMode)> setFanMode, QWidget* parent)
    : WidgetBody(true, parent), content_(std::move(content)), setFanMode_(std::move(setFanMode)) {
    rebuild();
}

void StatBlockBody::setContent(StatBlockContent content) {
    if (refill(content)) return;
    content_ = std::move(content);
    rebuild();
}

bool StatBlockBody::refill(const StatBlockContent& content) {
    if (content == content_) return true;
    const StatBlockContent& was = content_;
    const auto statLines = [](const StatBlockContent& c) { return std::min<std::size_t>(c.stats.size(), 2); };
    // A row of several figures is made for its figures; one figure is a foot line that takes a new one.
    const bool sameStats = statLines(content) == statLines(was) && (statLines(content) < 2 || content.stats == was.stats);
    const bool sameHeader = content.artwork == was.artwork && content.symbol == was.symbol &&
                            content.title == was.title && content.arc.has_value() == was.arc.has_value() &&
                            (content.arc || content.showsMark == was.showsMark);
    if (!sameHeader || !sameStats || content.note.has_value() != was.note.has_value() ||
        content.fan.has_value() != was.fan.has_value()) {
        return false;
    }
    const bool figureChanged = content.hero != was.hero || content.heroUnit != was.heroUnit;
    content_ = content;
    const StatBlockContent& c = content_;
    if (figureChanged) figure_->setFigure(viewText(c.hero), viewTextIfAny(c.heroUnit), std::nullopt, std::nullopt);
    if (arc_ && c.arc) arc_->setFraction(*c.arc);
    if (note_ && c.note) note_->setText(viewText(*c.note));
    if (foot_) foot_->setTexts(viewText(c.stats[0].label), viewText(c.stats[0].value));
    if (strip_ && c.fan) {
        strip_->setSelected(ModeStrip::indexOf(kFanModes, c.fan->selection));
        strip_->setBusy(c.fan->kind != WidgetFanControl::Kind::live);
    }
    const QString unit = c.heroUnit ? viewText(*c.heroUnit) : QString();
    setSpoken(viewText(c.title), viewText(c.hero) + QLatin1Char(' ') + unit);
    layOut();
    return true;
}

void StatBlockBody::rebuild() {
    dropMade();
    stateLine_ = nullptr;
    artwork_ = nullptr;
    title_ = nullptr;
    mark_ = nullptr;
    note_ = nullptr;
    foot_ = nullptr;
    stats_ = nullptr;
    const StatBlockContent& c = content_;

    if (c.artwork.empty()) {
        stateLine_ = add(new WidgetStateLine(c.symbol.value_or("circle"), viewText(c.title), false));
    } else {
        // Only the references with a picture of their own are stacked.
        std::vector<QIcon> icons;
        for (const WidgetArtworkRef& ref : c.artwork) {
            if (auto icon = widgetArtworkIcon(ref)) icons.push_back(*icon);
        }
        artwork_ = add(new WidgetArtworkStack(std::move(icons), 0, 44, -14));
        title_ = add(new WidgetText(viewText(c.title), WidgetFont::title(), WidgetInk::ink(), WidgetText::Lines::one, false));
    }
    if (c.arc) {
        if (!arc_) {
            arc_ = new WidgetArc(*c.arc, WidgetInk::accent(), 54, 6, this);
            arc_->show();
        }
        arc_->setFraction(*c.arc);
    } else {
        ChildSwap::retire(arc_);
        if (c.showsMark) mark_ = add(new WidgetCornerMark);
    }
    figure_ = add(new WidgetBigNumber(viewText(c.hero), viewTextIfAny(c.heroUnit), std::nullopt, std::nullopt));
    if (c.note) note_ = add(new WidgetText(viewText(*c.note), WidgetFont::note(), WidgetInk::ink(0.7),
                                            WidgetText::Lines::wrapped, true));
    if (c.stats.size() == 1) {
        foot_ = add(new WidgetFoot(viewText(c.stats[0].label), viewText(c.stats[0].value)));
    } else if (c.stats.size() >= 2) {
        std::vector<WidgetStatRow::Stat> stats;
        for (const auto& stat : c.stats) stats.push_back({stat.id, viewText(stat.label), viewText(stat.value)});
        stats_ = add(new WidgetStatRow(std::move(stats)));
    }

    if (c.fan) {
        const bool busy = c.fan->kind != WidgetFanControl::Kind::live;
        if (!strip_) {
            strip_ = ModeStrip::of<FanMode>("Fan mode", kFanModes, c.fan->selection, busy,
                                            [this](const FanMode& mode) {
                                                if (setFanMode_) setFanMode_(mode);
                                            },
                                            this);
            strip_->show();
        }
        strip_->setSelected(ModeStrip::indexOf(kFanModes, c.fan->selection));
        strip_->setBusy(busy);
    } else {
        ChildSwap::retire(strip_);
    }

    const QString unit = c.heroUnit ? viewText(*c.heroUnit) : QString();
    setSpoken(viewText(c.title), viewText(c.hero) + QLatin1Char(' ') + unit);
    layOut();
}

void StatBlockBody::layOut() {
    const QRectF area = inside();
    QWidget* trailing = arc_ ? static_cast<QWidget*>(arc_) : static_cast<QWidget*>(mark_);

    // The header's height: its lead (a state line, or the pictures beside the title) and its trailing piece.
    const double trailingWidth = trailing ? measure(trailing, area.width()).width() + 12 : 0;
    const double leadRoom = area.width() - 12 - trailingWidth;
    double leadHeight = 0;
    if (stateLine_) {
        leadHeight = measure(stateLine_, leadRoom).height();
    } else {
        const QSizeF pictures = measure(artwork_, leadRoom);
        const QSizeF title = measure(title_, std::max(leadRoom - pictures.width() - 4, 0.0));
        leadHeight = std::max(pictures.height(), title.height());
    }
    const double headerHeight = std::max(leadHeight, trailing ? measure(trailing, 0).height() : 0.0);

    const bool tight = content_.note.has_value() || !content_.artwork.empty();
    std::vector<Item> items{room(headerHeight), Item::space(8), Item::of(figure_, 0, tight ? 3 : 12)};
    if (note_) items.push_back(Item::of(note_, 0, 12));
    if (foot_) {
        items.push_back(Item::space(0));
        items.push_back(Item::of(foot_));
    } else if (stats_) {
        items.push_back(Item::of(stats_));
    } else {
        items.push_back(Item::space(0));
    }
    if (strip_) items.push_back(Item::of(strip_, 4));
    const std::vector<double> tops = layColumn(items, area);

    // The header in its room.
    const double top = tops.front();
    if (stateLine_) {
        put(stateLine_, {area.left(), top}, leadRoom);
    } else {
        const QSizeF pictures = measure(artwork_, leadRoom);
        const double titleRoom = std::max(leadRoom - pictures.width() - 4, 0.0);
        const QSizeF title = measure(title_, titleRoom);
        put(artwork_, {area.left(), top + (leadHeight - pictures.height()) / 2}, leadRoom);
        put(title_, {area.left() + pictures.width() + 4, top + (leadHeight - title.height()) / 2}, titleRoom);
    }
    if (trailing) put(trailing, {area.right() - measure(trailing, 0).width(), top}, 0);
    // The strip fades with the card while the board is arranged.
    if (strip_) MotionEffect::on(strip_)->setLook({look().arrangingOpacity(), QPointF(), 1});
}

}  // namespace vantry
