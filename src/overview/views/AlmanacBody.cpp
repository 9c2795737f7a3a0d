/*
 * Draws the almanac card from its content: header, headline, optional caption, month grid and
 * optional action band. The constructor and setContent both go through rebuild, which throws the
 * made children away, creates them anew from content_ and ends in layOut. layOut then decides
 * between grid and band and stacks the pieces in one column. It uses the child pointers rebuild
 * sets, so rebuild has to come first.
 */
#include "overview/views/AlmanacBody.h"

#include <algorithm>

#include "overview/WidgetMonthGridLayout.h"
#include "overview/views/WidgetCornerMark.h"
#include "overview/views/WidgetFont.h"
#include "overview/views/WidgetFootBand.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetMonthGrid.h"
#include "overview/views/WidgetProposalAction.h"
#include "overview/views/WidgetStateLine.h"
#include "overview/views/WidgetText.h"

namespace vantry {

AlmanacBody::AlmanacBody(AlmanacContent content, std::function<void()> action, QWidget* parent)
    : WidgetBody(true, parent), content_(std::move(content)), action_(std::move(action)) {
    rebuild();
}

void AlmanacBody::setContent(AlmanacContent content) {
    // Equal content returns here, so the existing child widgets stay and nothing is laid out
    // again.
    if (content == content_) return;
    content_ = std::move(content);
    rebuild();
}

bool AlmanacBody::showsGrid() const {
    return look().wide() || !content_.foot;
}

double AlmanacBody::gridBand() const {
    // Wide gives 3 * 20 + 2 * 7 = 74, narrow 3 * 14 + 2 * 5 = 52.
    return look().wide() ? 3 * 20 + 2 * 7 : 3 * 14 + 2 * 5;
}

void AlmanacBody::rebuild() {
    dropMade();
    const AlmanacContent& c = content_;
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    mark_ = add(new WidgetCornerMark);
    headline_ = add(new WidgetHeadline(QString::fromStdString(c.headline)));
    // Null without a caption; layOut tests the pointer before giving it a place.
    caption_ = c.caption ? add(new WidgetText(QString::fromStdString(*c.caption), WidgetFont::note(),
                                              WidgetInk::ink(0.7), WidgetText::Lines::wrapped, true))
                         : nullptr;
    grid_ = add(new WidgetMonthGrid(c.days, 7));
    band_ = footBand(band_, c.foot, action_, this);
    setSpoken(QString::fromStdString(c.headline), QString::fromStdString(c.caption.value_or(std::string())));
    layOut();
}

void AlmanacBody::layOut() {
    const QRectF area = inside();
    const bool grid = showsGrid();
    grid_->setVisible(grid);
    grid_->setColumns(WidgetMonthGridLayout::almanacColumns(area.width(), look().wide()));

    // The first item is a placeholder of no height, replaced once layHeader has returned the real
    // one.
    std::vector<Item> items{room(0), Item::of(headline_, 10)};
    if (caption_) items.push_back(Item::of(caption_, 3));
    items.push_back(Item::space(10));
    if (grid) {
        Item band = Item::of(grid_);
        band.height = gridBand();
        // With an action under it the band is only as tall as the rows the
        // month draws (they sit at its bottom), so the action stays whole on
        // a card of one row.
        if (band_) band.height = std::min(gridBand(), static_cast<double>(grid_->sizeFor(area.width()).height()));
        items.push_back(band);
    }
    // The band keeps 14 from the grid above it, and no gap when it stands in the grid's place.
    if (band_) items.push_back(Item::edge(band_, grid ? 14 : 0));
    // The header's own height first, so the column knows it.
    const double header = layHeader(stateLine_, mark_, area.top(), kDefaultSpacing);
    items.front() = room(header);
    layColumn(items, area);
}

}  // namespace vantry
