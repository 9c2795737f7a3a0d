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

namespace vantry {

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
        bleed_ = add(new WidgetArtwork(*c.bleedArtwork, 126));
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
    std::vector<Item> items{Item::of(stateLine_)};
    if (headline_) items.push_back(Item::of(headline_, 10));
    items.push_back(Item::space(8));
    if (figure_) items.push_back(Item::of(figure_));
    if (caption_) items.push_back(Item::of(caption_, figure_ ? 3 : 0, band_ ? 14 : 0));
    if (evidence_) items.push_back(Item::of(evidence_));
    if (band_) items.push_back(Item::edge(band_, evidence_ ? 14 : 0));
    layColumn(items, area);
    // Behind it all, off the top-right corner: 42 of its 126 past the content's trailing edge, 6 down.
    if (bleed_) put(bleed_, {area.right() + 42 - 126, area.top() + 6}, 126);
}

}  // namespace vantry
