/*
 * Shows ranked rows under a state line and headline, with a strip of coloured hours at the edge.
 * The rows are held apart from the other pieces: those are made again on each rebuild, while the
 * row widgets stay as long as the row data is equal. A rebuild therefore fills in missing rows,
 * refreshes the share of each and lays everything out.
 */
#include "overview/views/RankingBody.h"

#include "overview/ColorFromHex.h"
#include "overview/views/WidgetHeadline.h"
#include "overview/views/WidgetRows.h"
#include "overview/views/WidgetScale.h"
#include "overview/views/WidgetStateLine.h"
#include "ui/views/ChildSwap.h"
#include "ui/views/WidgetArtworkIcon.h"

namespace vantry {

namespace {

WidgetInk hourColour(const RankingHour& hour) {
    switch (hour.kind) {
        case RankingHour::Kind::held: return WidgetInk::fixed(colorFromHex(hour.hex));
        case RankingHour::Kind::awake: return WidgetInk::accent();
        case RankingHour::Kind::asleep: return WidgetInk::ink(0.21);
        case RankingHour::Kind::unknown: return WidgetInk::ink(0.08);
    }
    // Reached by a value outside the enumerators, which is drawn like an unknown hour.
    return WidgetInk::ink(0.08);
}

bool sameRows(const std::vector<WidgetEvidenceRow>& a, const std::vector<WidgetEvidenceRow>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (!(a[i] == b[i])) return false;
    }
    return true;
}

}  // namespace

// Shares may be fewer than rows: with two shares, the third row gets 0.
double RankingBody::shareAt(const RankingContent& content, std::size_t row) {
    return row < content.shares.size() ? content.shares[row] : 0;
}

RankingBody::RankingBody(RankingContent content, QWidget* parent)
    : WidgetBody(true, parent), content_(std::move(content)) {
    rebuild();
}

void RankingBody::setContent(RankingContent content) {
    if (content == content_) return;
    // Compared before the move below replaces the old rows. Shares are not part of the comparison,
    // so a change in them alone keeps the widgets. When the rows differ, even just in order, all
    // are retired, since a row's name, value, icon and colour are set only when it is made.
    const bool keepRows = sameRows(content.rows, content_.rows);
    content_ = std::move(content);
    if (!keepRows) {
        for (WidgetRankRow* row : rows_) ChildSwap::retire(row);
        rows_.clear();
    }
    rebuild();
}

void RankingBody::rebuild() {
    dropMade();
    const RankingContent& c = content_;
    stateLine_ = add(new WidgetStateLine(c.subject.symbol, QString::fromStdString(c.subject.label), c.subject.mark));
    headline_ = add(new WidgetHeadline(QString::fromStdString(c.headline)));
    QStringList spoken;
    for (std::size_t i = 0; i < c.rows.size(); ++i) {
        const WidgetEvidenceRow& row = c.rows[i];
        const QString value = QString::fromStdString(row.value.value_or(std::string()));
        if (rows_.size() <= i) {
            const WidgetInk colour = row.tint ? WidgetInk::fixed(colorFromHex(row.tint->hex)) : WidgetInk::accent();
            auto* made = new WidgetRankRow(widgetArtworkIcon(row.artwork), QString::fromStdString(row.name), value,
                                           shareAt(c, i), colour, this);
            // A child added to a parent that is already visible stays hidden until shown.
            made->show();
            rows_.push_back(made);
        }
        // A kept row still carries the share of earlier content, so it is set here for old and new
        // rows alike.
        rows_[i]->setShare(shareAt(c, i));
        spoken << QString::fromStdString(row.name) + QLatin1Char(' ') + value;
    }
    std::vector<WidgetInk> hours;
    for (const RankingHour& hour : c.strip) hours.push_back(hourColour(hour));
    strip_ = add(new WidgetEdgeStrip(std::move(hours)));
    setSpoken(QString::fromStdString(c.headline), spoken.join(QStringLiteral(", ")));
    layOut();
}

void RankingBody::layOut() {
    std::vector<Item> items{Item::of(stateLine_), Item::of(headline_, 10), Item::space(10)};
    // The first row needs no gap of its own because the space item precedes it; later rows stand
    // 11 apart.
    for (std::size_t i = 0; i < rows_.size(); ++i) items.push_back(Item::of(rows_[i], i == 0 ? 0 : 11));
    items.push_back(Item::edge(strip_, 16));
    layColumn(items, inside());
}

}  // namespace vantry
