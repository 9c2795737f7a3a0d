#pragma once

#include "overview/WidgetPayloads.h"
#include "overview/views/WidgetBody.h"

namespace vantry {

class WidgetEdgeStrip;
class WidgetHeadline;
class WidgetRankRow;
class WidgetStateLine;

// A ranked list: the state line and headline at the top, one rank row per
// item (its icon, name, share bar in its identity colour or the accent, and
// value) at the bottom, and along the card's bottom edge a strip of one band
// per hour coloured by who held it. Read as the headline, valued as each
// row's name and value joined by ", "; the rows are read inside it.
class RankingBody : public WidgetBody {
    Q_OBJECT
public:
    explicit RankingBody(RankingContent content, QWidget* parent = nullptr);

    void setContent(RankingContent content);

    WidgetStateLine* stateLine() const { return stateLine_; }
    WidgetHeadline* headline() const { return headline_; }
    const std::vector<WidgetRankRow*>& rows() const { return rows_; }
    WidgetEdgeStrip* strip() const { return strip_; }

    // The share a row shows: its entry of `shares`, else 0.
    static double shareAt(const RankingContent& content, std::size_t row);

protected:
    void layOut() override;

private:
    void rebuild();

    RankingContent content_;
    WidgetStateLine* stateLine_ = nullptr;
    WidgetHeadline* headline_ = nullptr;
    std::vector<WidgetRankRow*> rows_;  // kept while the same rows stay, so their bars move
    WidgetEdgeStrip* strip_ = nullptr;
};

}  // namespace vantry
