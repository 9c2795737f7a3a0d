#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

#include <functional>

namespace vantry {

class WidgetCornerMark;
class WidgetHeadline;
class WidgetMonthGrid;
class WidgetProposalAction;
class WidgetStateLine;
class WidgetText;

// How long the computer has run since its last restart: a header, the
// headline and caption, and at the foot the month's days as a grid (in a
// band three cells high) and an optional action band. A card one column
// wide with an action shows the action instead of the grid. Read as the
// headline, valued as the caption; the band is read inside it.
class AlmanacBody : public WidgetBody {
    Q_OBJECT
public:
    AlmanacBody(AlmanacContent content, std::function<void()> action, QWidget* parent = nullptr);

    void setContent(AlmanacContent content);

    // Whether the grid is drawn on the card now.
    bool showsGrid() const;
    // The band's height for the grid: three cells and two gaps.
    double gridBand() const;

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetHeadline* headline() const { return headline_; }
    WidgetText* caption() const { return caption_; }
    WidgetMonthGrid* grid() const { return grid_; }
    WidgetProposalAction* band() const { return band_; }

protected:
    void layOut() override;

private:
    void rebuild();

    AlmanacContent content_;
    std::function<void()> action_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetCornerMark* mark_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    WidgetText* caption_ = nullptr;
    WidgetMonthGrid* grid_ = nullptr;
    WidgetProposalAction* band_ = nullptr;
};

}  // namespace vantry
