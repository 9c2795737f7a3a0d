#include "BentoSectionFixture.h"

#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoSection.h"
#include "overview/views/TraceBody.h"
#include "overview/views/WidgetStateLine.h"

#include <QPaintEvent>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

namespace vantry {
namespace bentoSectionRefreshTest {
namespace {

using namespace bentosectiontest;

class BoardPaints : public QObject {
public:
    explicit BoardPaints(QWidget* board) : board_(board) { qApp->installEventFilter(this); }
    ~BoardPaints() override { qApp->removeEventFilter(this); }

    struct Paint {
        QPointer<QWidget> widget;
        QRect onBoard;
    };
    const std::vector<Paint>& paints() const { return paints_; }

    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        if (event->type() == QEvent::Paint && widget && (widget == board_ || board_->isAncestorOf(widget))) {
            const QRect rect = static_cast<QPaintEvent*>(event)->rect();
            paints_.push_back({widget, QRect(widget->mapTo(board_, rect.topLeft()), rect.size())});
        }
        return false;
    }

private:
    QWidget* board_;
    std::vector<Paint> paints_;
};

// The body each card shows now.
std::map<W, QPointer<QWidget>> bodies(const BentoSection& section) {
    std::map<W, QPointer<QWidget>> shown;
    for (W widget : section.shown()) shown[widget] = section.cell(widget)->front()->frame()->content();
    return shown;
}

TEST_F(BentoSectionTest, AQuietTickRebuildsAndRepaintsNothing) {
    settle();
    const auto before = bodies(*section);
    BoardPaints paints(section.get());
    // The board hands every card again: the same readings, and the same board once more.
    section->refresh();
    rebuild();
    settle();
    EXPECT_TRUE(paints.paints().empty()) << paints.paints().size() << " paints, the first of "
                                         << (paints.paints().empty() ? "" : paints.paints()[0].widget->metaObject()->className());
    EXPECT_EQ(bodies(*section), before);
}

TEST_F(BentoSectionTest, ANewFigureIsDrawnInItsOwnCardAndNowhereElse) {
    settle();
    const auto before = bodies(*section);
    auto found = std::find_if(madeCards.begin(), madeCards.end(), [](const BentoCard& card) {
        return card.widget == W::network && card.content && card.content->as<TraceContent>();
    });
    ASSERT_NE(found, madeCards.end());
    ASSERT_NE(section->cell(W::network), nullptr);
    TraceContent next = *found->content->as<TraceContent>();
    next.headline = "987 kB/s down";
    next.samples.push_back(0.9);
    found->content = WidgetContent(next);

    auto* shown = qobject_cast<TraceBody*>(section->cell(W::network)->front()->frame()->content());
    ASSERT_NE(shown, nullptr);
    QPointer<WidgetStateLine> stateLine = shown->stateLine();
    BoardPaints paints(section.get());
    rebuild();
    settle();
    BentoCardCell* network = section->cell(W::network);
    auto* body = qobject_cast<TraceBody*>(network->front()->frame()->content());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->headline()->text(), QStringLiteral("987 kB/s down"));
    EXPECT_EQ(bodies(*section), before) << "every card keeps its body, the changed one too";

    const QRect card(network->mapTo(section.get(), QPoint(0, 0)), network->size());
    bool headlinePainted = false;
    for (const auto& paint : paints.paints()) {
        ASSERT_FALSE(paint.widget.isNull());
        const bool inCard = paint.widget == network || network->isAncestorOf(paint.widget);
        const bool under = paint.widget->isAncestorOf(network);
        EXPECT_TRUE(inCard || under) << paint.widget->metaObject()->className() << " outside the card was painted";
        EXPECT_TRUE(card.contains(paint.onBoard)) << paint.widget->metaObject()->className() << " painted past the card";
        headlinePainted = headlinePainted || paint.widget == body->headline();
    }
    EXPECT_TRUE(headlinePainted);
    EXPECT_EQ(body->stateLine(), stateLine.data()) << "the pieces that did not change stay";
    EXPECT_TRUE(std::none_of(paints.paints().begin(), paints.paints().end(),
                             [&](const auto& paint) { return paint.widget == body->stateLine(); }))
        << "nor are they painted again";
}

// The board of a minimised window is laid out once the window is back,
// with the latest figures.
TEST_F(BentoSectionTest, AMinimisedWindowTakesTheLatestBoardOnceItIsBack) {
    settle();
    auto found = std::find_if(madeCards.begin(), madeCards.end(), [](const BentoCard& card) {
        return card.widget == W::network && card.content && card.content->as<TraceContent>();
    });
    ASSERT_NE(found, madeCards.end());
    auto headline = [this] {
        auto* body = qobject_cast<TraceBody*>(section->cell(W::network)->front()->frame()->content());
        return body ? body->headline()->text() : QString();
    };
    const QString before = headline();
    section->showMinimized();
    QApplication::processEvents();
    for (const char* figure : {"12 kB/s down", "987 kB/s down"}) {
        TraceContent next = *found->content->as<TraceContent>();
        next.headline = figure;
        found->content = WidgetContent(next);
        rebuild();
    }
    EXPECT_EQ(headline(), before) << "nothing laid out unseen";
    section->showNormal();
    settle();
    EXPECT_EQ(headline(), QStringLiteral("987 kB/s down"));
}

// A new reading of one card is that card's change alone: the state names
// it and keeps every card where it stood, and the board lays out nothing
// (its height is not asked for again). A card taken off is the board's.
TEST_F(BentoSectionTest, ANewReadingLaysOutNothingAndACardTakenOffDoes) {
    settle();
    auto found = std::find_if(madeCards.begin(), madeCards.end(), [](const BentoCard& card) {
        return card.widget == W::network && card.content && card.content->as<TraceContent>();
    });
    ASSERT_NE(found, madeCards.end());
    TraceContent next = *found->content->as<TraceContent>();
    next.headline = "12 kB/s down";
    found->content = WidgetContent(next);
    const BentoCard* standing = &board.board().cards.front();
    QSignalSpy changes(&board, &OverviewBoardState::boardChanged);
    QSignalSpy heights(section.get(), &BentoSection::heightChanged);

    rebuild();
    ASSERT_EQ(changes.count(), 1);
    EXPECT_TRUE(board.lastChange().cardsOnly);
    EXPECT_EQ(board.lastChange().cards, std::vector<W>{W::network});
    EXPECT_EQ(&board.board().cards.front(), standing) << "the cards stay where they stood";
    EXPECT_EQ(heights.count(), 0) << "a reading asked for the board's height";
    auto* body = qobject_cast<TraceBody*>(section->cell(W::network)->front()->frame()->content());
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->headline()->text(), QStringLiteral("12 kB/s down"));

    rebuild();
    EXPECT_EQ(changes.count(), 1) << "the same board again is no change";

    const std::vector<W> before = section->shown();
    section->setOnPage(W::network, false);
    ASSERT_EQ(changes.count(), 2);
    EXPECT_FALSE(board.lastChange().cardsOnly);
    EXPECT_GE(heights.count(), 1);
    EXPECT_EQ(section->cell(W::network), nullptr);
    EXPECT_EQ(section->shown().size() + 1, before.size());
}

}  // namespace
}  // namespace bentoSectionRefreshTest
}  // namespace vantry
