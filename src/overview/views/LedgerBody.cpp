/*
 * Lays out a card with a header, a big figure, a bar and an optional line under it, and keeps it
 * in step with its LedgerContent. setContent first tries refill, which updates the existing parts
 * in place; when the header or the kind of line differs, rebuild makes them anew. Both paths use
 * fillInstruments for the figure and the bar, then layOut to measure and place. The bar is a
 * WidgetSegments when there are parts and a WidgetGauge when there are none. The segments and
 * setHoveredPart both write hovered_, and the foot fades by it.
 */
#include "overview/views/LedgerBody.h"

#include "overview/views/WidgetArtwork.h"
#include "overview/views/WidgetBars.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetSegments.h"
#include "overview/views/WidgetText.h"
#include "overview/views/WidgetTextLayout.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/ViewText.h"
#include "ui/views/SymbolImage.h"

#include <QPainter>

#include <algorithm>

namespace vantry {

namespace {

// The ledger's foot: a symbol in the accent (then label and value in the
// accent too), else a dot in a tone, a label on one line and a value pushed
// to the trailing edge; faded while a segment is hovered.
class FootLine : public WidgetPart {
public:
    // The layouts are built from the member foot_, not from the parameter, which has been moved
    // from by then. This relies on foot_ being declared before label_ and value_, as members are
    // initialised in declaration order.
    FootLine(LedgerContent::Foot foot, std::function<bool()> faded)
        : WidgetPart(true),
          foot_(std::move(foot)),
          faded_(std::move(faded)),
          label_(labelLayout(foot_)),
          value_(valueLayout(foot_)) {}

    void setFoot(const LedgerContent::Foot& foot) {
        if (foot == foot_) return;
        foot_ = foot;
        label_ = labelLayout(foot_);
        value_ = valueLayout(foot_);
        update();
    }

    double opacity() const { return faded_() ? 0.22 : 1.0; }

    // With a value the line claims the full width, because the value sits at the trailing edge;
    // without one it ends where the label does. The height includes the 12 of space above.
    QSizeF sizeFor(qreal width) const override {
        const Placed at = placed(width);
        return {foot_.value ? width : at.label.right(), kTop + at.height};
    }

    static constexpr double kTop = 12;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        begin(painter);
        painter.setOpacity(painter.opacity() * opacity());
        const Placed at = placed(width());
        const bool symbol = foot_.symbol.has_value();
        const QColor accent = color(WidgetInk::accent());
        if (symbol) {
            SymbolImage::paint(painter, at.lead, *foot_.symbol, accent);
        } else if (foot_.dotTone) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(color(WidgetInk::ofTone(*foot_.dotTone)));
            painter.drawEllipse(at.lead);
        }
        painter.setPen(symbol ? accent : color(WidgetInk::ink(0.7)));
        label_.paint(painter, at.label.topLeft(), at.labelRoom);
        if (foot_.value) {
            painter.setPen(symbol ? accent : color(WidgetInk::quiet()));
            value_.paint(painter, at.value.topLeft(), width());
        }
    }

private:
    static WidgetTextLayout labelLayout(const LedgerContent::Foot& foot) {
        return {viewText(foot.label), WidgetFont::caption(), WidgetTextLayout::Lines::one};
    }
    static WidgetTextLayout valueLayout(const LedgerContent::Foot& foot) {
        return {viewText(foot.value.value_or(std::string())), WidgetFont::monoCaption(), WidgetTextLayout::Lines::natural};
    }

    struct Placed {
        QRectF lead, label, value;
        qreal labelRoom = 0;
        qreal height = 0;
    };

    // Used for both measuring and painting, so the two agree. At a width of 300 with a dot and a
    // value 40 wide, the label starts at 8 + 8 = 16 and gets 300 − 16 − (8 + 4 + 40) = 232; the
    // room never drops below zero. Lead, label and value are centred on the tallest of them.
    Placed placed(qreal width) const {
        Placed at;
        qreal x = 0;
        if (foot_.symbol) {
            at.lead = QRectF(0, 0, 12, 12);
        } else if (foot_.dotTone) {
            at.lead = QRectF(0, 0, 8, 8);
        }
        if (!at.lead.isEmpty()) x = at.lead.width() + 8;
        const QSizeF value = foot_.value ? value_.size(width) : QSizeF();
        at.labelRoom = std::max<qreal>(width - x - (foot_.value ? 8 + 4 + value.width() : 0), 0);
        const QSizeF label = label_.size(at.labelRoom);
        at.height = std::max({at.lead.height(), label.height(), value.height()});
        at.lead.moveTop(kTop + (at.height - at.lead.height()) / 2);
        at.label = QRectF(x, kTop + (at.height - label.height()) / 2, label.width(), label.height());
        if (foot_.value)
            at.value = QRectF(width - value.width(), kTop + (at.height - value.height()) / 2, value.width(),
                              value.height());
        return at;
    }

    LedgerContent::Foot foot_;
    std::function<bool()> faded_;
    WidgetTextLayout label_;
    WidgetTextLayout value_;
};

bool sameParts(const LedgerContent& a, const LedgerContent& b) {
    if (a.parts.size() != b.parts.size()) return false;
    for (std::size_t i = 0; i < a.parts.size(); ++i) {
        if (a.parts[i].id != b.parts[i].id) return false;
    }
    return true;
}

}  // namespace

LedgerBody::LedgerBody(LedgerContent content, std::optional<std::string> hovered, SetHovered setHovered,
                       QWidget* parent)
    : WidgetBody(true, parent),
      content_(std::move(content)),
      hovered_(std::move(hovered)),
      setHovered_(std::move(setHovered)) {
    rebuild(true);
}

void LedgerBody::setContent(LedgerContent content) {
    if (refill(content)) return;
    // Compared while content_ still holds the old content; after the move below there would be
    // nothing left to compare with.
    const bool partsChanged = barChanged(content);
    content_ = std::move(content);
    rebuild(partsChanged);
}

bool LedgerBody::barChanged(const LedgerContent& content) const {
    return !(content.parts == content_.parts && content.remainder == content_.remainder) ||
           !sameParts(content, content_);
}

bool LedgerBody::refill(const LedgerContent& content) {
    if (content == content_) return true;
    // The header and the kind of line under the bar stay; the figures, the bar and the texts below it may change.
    const LedgerContent& was = content_;
    // A learning note takes the place of the foot, so when both contents have a note, a foot that
    // comes or goes makes no difference. Without notes, the foot must be present in both or absent
    // in both, because refill neither adds nor removes a line.
    const bool sameLines = content.learning.has_value() == was.learning.has_value() &&
                           (content.learning || content.foot.has_value() == was.foot.has_value());
    if (!(content.artwork == was.artwork) || content.title != was.title || content.subtitle != was.subtitle ||
        !sameLines) {
        return false;
    }
    const bool partsChanged = barChanged(content);
    const bool figureChanged = content.value != was.value || content.unit != was.unit ||
                               content.numeric != was.numeric || content.whole != was.whole;
    // The name was refers to content_ itself, so the comparisons above have to be finished before
    // this assignment.
    content_ = content;
    fillInstruments(partsChanged, figureChanged);
    if (learning_) learning_->setText(viewText(*content_.learning));
    // The cast holds because rebuild puts nothing but a FootLine in foot_. The optional can be
    // read unchecked: sameLines made sure that the new content has a foot if the old one showed
    // it, and the same goes for the note above.
    if (foot_) static_cast<FootLine*>(foot_)->setFoot(*content_.foot);
    setSpoken(viewText(content_.title), viewText(content_.value) + QLatin1Char(' ') + viewText(content_.unit));
    layOut();
    return true;
}

double LedgerBody::footOpacity() const {
    return hovered_ ? 0.22 : 1.0;
}

void LedgerBody::setHoveredPart(const std::optional<std::string>& id) {
    if (id == hovered_) return;
    hovered_ = id;
    if (segments_) segments_->setHovered(id);
    if (foot_) foot_->update();
}

// Parts made through add are made afresh here, while figure_, segments_ and gauge_ are created
// directly with this body as parent and carried over by fillInstruments. So partsChanged can be
// false here, and the bar then survives a new header.
void LedgerBody::rebuild(bool partsChanged) {
    dropMade();
    const LedgerContent& c = content_;
    artwork_ = add(new WidgetArtwork(c.artwork, 58));
    title_ = add(new WidgetText(viewText(c.title), WidgetFont::title(), WidgetInk::ink(), WidgetText::Lines::wrapped, false));
    subtitle_ = c.subtitle ? add(new WidgetText(viewText(*c.subtitle), WidgetFont::custom({13}), WidgetInk::ink(0.7),
                                                WidgetText::Lines::one, false))
                           : nullptr;
    mark_ = add(new WidgetCornerMark);
    fillInstruments(partsChanged, true);

    // Cleared because neither line may be made again below, and refill and layOut take a set
    // pointer to mean that the line exists.
    foot_ = nullptr;
    learning_ = nullptr;
    if (c.learning) {
        learning_ = add(new WidgetText(viewText(*c.learning), WidgetFont::caption(), WidgetInk::quiet(),
                                       WidgetText::Lines::wrapped, true));
    } else if (c.foot) {
        foot_ = add(new FootLine(*c.foot, [this] { return hovered_.has_value(); }));
    }
    setSpoken(viewText(c.title), viewText(c.value) + QLatin1Char(' ') + viewText(c.unit));
    layOut();
}

void LedgerBody::fillInstruments(bool partsChanged, bool figureChanged) {
    const LedgerContent& c = content_;
    if (!figure_) {
        figure_ = new WidgetBigNumber(viewText(c.value), viewText(c.unit), c.numeric, viewTextIfAny(c.whole), this);
        figure_->show();
    } else if (figureChanged) {
        figure_->setFigure(viewText(c.value), viewText(c.unit), c.numeric, viewTextIfAny(c.whole));
    }

    // The gauge shows what the remainder leaves: 0.35 gives a fraction of 0.65. The other kind of
    // bar is retired first, as layOut goes by segments_ when it is set.
    if (c.parts.empty()) {
        ChildSwap::retire(segments_);
        if (!gauge_) {
            gauge_ = new WidgetGauge(1 - c.remainder, this);
            gauge_->show();
        }
        gauge_->setFraction(1 - c.remainder);
    } else {
        ChildSwap::retire(gauge_);
        // Unchanged parts keep their widget. Going from no parts to some counts as a change in
        // barChanged, so the segments are made whenever the gauge gives way to them.
        if (partsChanged) {
            ChildSwap::retire(segments_);
            std::vector<WidgetSegments::Part> parts;
            for (const auto& part : c.parts) parts.push_back({part.id, viewText(part.label), viewText(part.value), part.share, part.tone});
            segments_ = new WidgetSegments(std::move(parts), c.remainder, this);
            // The new bar takes over the current hover before the signal is connected, so this
            // does not call setHovered_ back.
            segments_->setHovered(hovered_);
            segments_->show();
            connect(segments_, &WidgetSegments::hoveredChanged, this, [this] {
                hovered_ = segments_->hovered();
                if (foot_) foot_->update();
                if (setHovered_) setHovered_(hovered_);
            });
        }
    }
}

void LedgerBody::layOut() {
    const QRectF area = inside();
    // The header: picture and titles, centred on each other; the corner mark at the top of the other end.
    const double titlesRoom = std::max(area.width() - 58 - 9 - 12 - WidgetCornerMark::kEdge - 12, 0.0);
    const QSizeF title = measure(title_, titlesRoom);
    const QSizeF subtitle = subtitle_ ? measure(subtitle_, titlesRoom) : QSizeF();
    const double titles = title.height() + subtitle.height();
    const double header = std::max({58.0, titles, WidgetCornerMark::kEdge});

    // A short card (a small screen, large text) keeps its learning note or
    // foot whole: the gauge gives up height first.
    if (gauge_) {
        // These sums mirror the items listed below and must change with them: 8 under the header,
        // 12 under the figure, 10 above the note, while the foot carries its own space. In an area
        // 200 high, a header of 58, a figure of 40 and a foot of 30 make 148, which leaves the
        // gauge 52.
        double others = header + 8 + measure(figure_, area.width()).height() + 12;
        if (learning_) others += 10 + measure(learning_, area.width()).height();
        if (foot_) others += measure(foot_, area.width()).height();
        gauge_->setRoom(area.height() - others);
    }
    std::vector<Item> items{room(header), Item::space(8), Item::of(figure_, 0, 12)};
    items.push_back(Item::of(segments_ ? static_cast<QWidget*>(segments_) : static_cast<QWidget*>(gauge_)));
    if (learning_) items.push_back(Item::of(learning_, 10));
    if (foot_) items.push_back(Item::of(foot_));
    // The column reserves one block for the header and returns where it starts; the header's own
    // pieces are then placed by hand from that top.
    const double top = layColumn(items, area).front();

    // Picture and titles are centred in the taller of the two. Titles 40 high start 9 below the
    // top beside the picture of 58; titles 70 high start at the top and push the picture down by
    // 6. The corner mark stays at the top either way.
    const double rowHeight = std::max(58.0, titles);
    put(artwork_, {area.left(), top + (rowHeight - 58) / 2}, 58);
    const double titlesTop = top + (rowHeight - titles) / 2;
    const double titlesLeft = area.left() + measure(artwork_, 58).width() + 9;
    put(title_, {titlesLeft, titlesTop}, titlesRoom);
    if (subtitle_) put(subtitle_, {titlesLeft, titlesTop + title.height()}, titlesRoom);
    put(mark_, {area.right() - WidgetCornerMark::kEdge, top}, WidgetCornerMark::kEdge);
}

}  // namespace vantry
