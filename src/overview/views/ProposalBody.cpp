#include "overview/views/ProposalBody.h"

#include "overview/views/WidgetArtwork.h"
#include "overview/views/WidgetArtworkStack.h"
#include "overview/views/WidgetBigNumber.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetFootBand.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"
#include "ui/views/ViewText.h"
#include "ui/views/WidgetArtworkIcon.h"

#include <algorithm>
#include <array>

namespace vantry {

namespace {

constexpr double kBleedSide = 126;
constexpr double kBleedGap = 8;
constexpr double kLeastBleedSide = 56;

}  // namespace

ProposalBody::ProposalBody(ProposalContent content, std::function<void()> action, QWidget* parent)
    : WidgetBody(true, parent), content_(std::move(content)), action_(std::move(action)) {
    rebuild();
}

void ProposalBody::setContent(ProposalContent content) {
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

void ProposalBody::rebuild() {
    dropMade();
    const ProposalContent& c = content_;
    bleed_ = nullptr;
    if (c.bleedArtwork) {
        bleed_ = add(new WidgetArtwork(*c.bleedArtwork, kBleedSide));
        bleed_->setOpacity(0.97);
        bleed_->setAttribute(Qt::WA_TransparentForMouseEvents);
        bleed_->lower();
    }
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    headline_ = c.headline ? add(new WidgetHeadline(QString::fromStdString(*c.headline))) : nullptr;
    figure_ = c.hero ? add(new WidgetBigNumber(viewText(*c.hero), viewTextIfAny(c.heroUnit), std::nullopt, std::nullopt))
                     : nullptr;
    caption_ = c.caption ? add(new WidgetText(viewText(*c.caption), WidgetFont::note(), WidgetInk::ink(0.7),
                                              WidgetText::Lines::wrapped, true))
                         : nullptr;
    evidence_ = nullptr;
    if (!c.evidence.empty()) {
        // References without a picture of their own are left out; the stack stays.
        std::vector<QIcon> icons;
        for (const WidgetArtworkRef& ref : c.evidence) {
            if (auto icon = widgetArtworkIcon(ref)) icons.push_back(*icon);
        }
        evidence_ = add(new WidgetArtworkStack(std::move(icons), 0, 52, -11));
    }
    band_ = footBand(band_, c.foot, action_, this);
    setSpoken(QString::fromStdString(c.headline.value_or(c.subject.label)), QString());
    layOut();
}

void ProposalBody::layOut() {
    const QRectF area = inside();
    // Behind it all, off the top-right corner: 42 of its 126 past the content's trailing edge, 6 down.
    const QRectF bleed(area.right() + 42 - kBleedSide, area.top() + 6, kBleedSide, kBleedSide);
    const double beside = bleed_ ? area.right() - bleed.left() + kBleedGap : 0;
    // The texts in order, and whether each ends short of the picture.
    std::array<bool, 4> narrowed{true, true, true, true};
    const auto column = [&] {
        std::vector<Item> items;
        // A text beside the picture ends short of it, so the picture never covers a word.
        const auto text = [&](std::size_t which, QWidget* piece, double before = 0, double after = 0) {
            Item item = Item::of(piece, before, after);
            item.trailing = narrowed[which] ? beside : 0;
            items.push_back(item);
        };
        text(0, stateLine_);
        if (headline_) text(1, headline_, 10);
        items.push_back(Item::space(8));
        if (figure_) text(2, figure_);
        if (caption_) text(3, caption_, figure_ ? 3 : 0, band_ ? 14 : 0);
        if (evidence_) items.push_back(Item::of(evidence_));
        if (band_) items.push_back(Item::edge(band_, evidence_ ? 14 : 0));
        return items;
    };
    layColumn(column(), area);
    if (!bleed_) return;
    // A text that starts below the picture has the whole width; laid again,
    // it only grows shorter at the foot and stays below.
    const std::array<QWidget*, 4> texts{stateLine_, headline_, figure_, caption_};
    for (std::size_t i = 0; i < texts.size(); ++i)
        narrowed[i] = texts[i] && texts[i]->geometry().top() < bleed.bottom();
    layColumn(column(), area);
    // A text too wide to end short of it (a large figure on a small card):
    // the picture shrinks into the corner above it, and gives way when even
    // a small one would cover it.
    double side = kBleedSide;
    for (QWidget* text : texts)
        if (text && QRectF(text->geometry()).intersects(bleed)) side = std::min(side, text->geometry().top() - kBleedGap - bleed.top());
    bleed_->setVisible(side >= kLeastBleedSide);
    if (side < kLeastBleedSide) return;
    bleed_->setEdge(side);
    put(bleed_, {area.right() + 42 * side / kBleedSide - side, bleed.top()}, side);
}

}  // namespace vantry
