// The board of a first start, drawn before the first vitals sample and again
// after it, with motion on: the battery and temperature cards wait on the
// board, then either fill in (a laptop) or leave it (a desktop with neither),
// and at no step of the cards' glide does a card lie outside the board.
#include "model/AppDefaults.h"
#include "overview/BentoBoard.h"
#include "overview/OverviewTestCalendar.h"
#include "overview/services/OverviewBoardState.h"
#include "overview/services/OverviewCardsState.h"
#include "overview/views/BentoCardCell.h"
#include "overview/views/BentoGridLayout.h"
#include "overview/views/BentoSection.h"
#include "support/TestEnvironment.h"
#include "system/RecordedSample.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace vantry {
namespace bentoFirstSampleBoardTest {
namespace {

using W = BentoWidget;

class FirstSampleBoard : public ::testing::Test {
protected:
    FirstSampleBoard() {
        test::ensureApp();
        AppDefaults::store().removeAll();
        page = std::make_unique<QWidget>();
        section = new BentoSection(cards, board, BentoSectionActions{}, page.get());
        KitEnvironment::setOverrides(page.get(), {.reduceMotion = false});
        // The page lays the board out at the height it asks for, as the Overview does.
        QObject::connect(section, &BentoSection::heightChanged, page.get(), [this] { fit(); });
        section->setLane(kLane);
        fit();
        page->resize(kLane, 2400);
        page->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(page.get()));
    }
    ~FirstSampleBoard() override {
        page.reset();
        AppDefaults::store().removeAll();
    }

    void fit() { section->setGeometry(0, 0, kLane, section->heightForWidth(kLane)); }

    // One drawing of the board, its session kept for the next, as the refresh does.
    void draw(const BentoInputs& in) {
        auto widgetSlots = BentoAssembly::widgetSlots(in, now, *calendar, {});
        BentoBoard made = BentoAssembly::board(BentoAssembly::cards(widgetSlots, std::nullopt), cards.arrangement(),
                                               cards.takeBentoSession());
        cards.setBentoSession(made.session);
        board.setBoard(std::move(widgetSlots), std::move(made));
        QApplication::processEvents();
    }

    BentoInputs early() const {
        BentoInputs in;
        in.readAt = in.benchReadAt = in.awakeReadAt = in.updatesReadAt = in.binReadAt = now;
        return in;
    }
    BentoInputs sampledWith(VitalsSnapshot snapshot) const {
        BentoInputs in = early();
        in.snapshot = std::move(snapshot);
        in.sampled = true;
        return in;
    }

    // Every card on the board lies inside the grid, and the grid inside the board.
    std::string outside() const {
        std::string found;
        const QWidget* grid = section->grid();
        if (!section->rect().contains(grid->geometry()))
            found += "the grid " + std::to_string(grid->height()) + " high in a board " +
                     std::to_string(section->height()) + " high; ";
        for (W widget : allCases<W>()) {
            const BentoCardCell* cell = section->cell(widget);
            if (!cell || !cell->isVisible() || grid->rect().contains(cell->geometry())) continue;
            found += std::string(rawValue(widget)) + " at y " + std::to_string(cell->geometry().y()) + ", " +
                     std::to_string(cell->height()) + " high, in a grid " + std::to_string(grid->height()) +
                     " high; ";
        }
        return found;
    }
    int rowsHeight() const {
        const BentoGridLayout& layout = *section->gridLayout();
        return static_cast<int>(std::ceil(BentoLattice::height(layout.rows(), layout.unitFor(section->grid()->width()))));
    }
    bool waitingOnBoard(W widget) const {
        const BentoCardCell* cell = section->cell(widget);
        return cell && cell->isVisible() && !cell->card().reading.scanReturned;
    }

    static constexpr int kLane = 765;
    test::LocaleScope locale{"en_US"};
    std::unique_ptr<icu::Calendar> calendar = test::calendarIn("Europe/Berlin");
    Date now = test::local(*calendar, 2026, 12, 18, 15);
    OverviewCardsState cards;
    OverviewBoardState board;
    std::unique_ptr<QWidget> page;
    BentoSection* section;
};

// A computer with neither: the two waiting cards leave with the first
// sample, the board packs up, and the cards below glide up into it. The
// board stays open over them until they land, then closes to its rows.
TEST_F(FirstSampleBoard, CardsGlidingUpIntoAShrunkBoardStayInsideIt) {
    draw(early());
    ASSERT_TRUE(waitingOnBoard(W::battery));
    ASSERT_TRUE(waitingOnBoard(W::temperature));
    EXPECT_EQ(outside(), "") << "before the sample";
    const int before = rowsHeight();

    draw(sampledWith(VitalsSnapshot{}));
    EXPECT_EQ(section->cell(W::battery), nullptr);
    EXPECT_EQ(section->cell(W::temperature), nullptr);
    ASSERT_LT(rowsHeight(), before) << "the board has fewer rows without the two cards";
    KitAnimation& glide = section->gridLayout()->glideAnimation();
    ASSERT_TRUE(section->gridLayout()->gliding());
    glide.pause();
    int lowest = 0;
    for (W widget : allCases<W>()) {
        if (const BentoCardCell* cell = section->cell(widget)) lowest = std::max(lowest, cell->geometry().bottom() + 1);
    }
    ASSERT_GT(lowest, rowsHeight()) << "a card starts its glide below the rows the board now has";
    const int duration = glide.duration();
    for (int step = 0; step < 10; ++step) {
        glide.setCurrentTime(duration * step / 10);
        EXPECT_EQ(outside(), "") << "at " << step * 10 << " % of the glide";
    }
    glide.setCurrentTime(duration);
    QApplication::processEvents();
    EXPECT_FALSE(section->gridLayout()->gliding());
    EXPECT_EQ(outside(), "") << "once landed";
    EXPECT_EQ(section->grid()->height(), rowsHeight()) << "the board closes to its rows once the cards landed";
    EXPECT_EQ(section->height(), section->heightForWidth(kLane));
}

// A laptop: the two cards wait on the board until the sample and fill in there.
TEST_F(FirstSampleBoard, ALaptopsBatteryAndTemperatureCardsFillInOnTheBoard) {
    draw(early());
    ASSERT_TRUE(waitingOnBoard(W::battery));
    ASSERT_TRUE(waitingOnBoard(W::temperature));
    draw(sampledWith(test::recordedSample("laptop", now)));
    for (W widget : {W::battery, W::temperature}) {
        const BentoCardCell* cell = section->cell(widget);
        ASSERT_NE(cell, nullptr) << rawValue(widget);
        EXPECT_TRUE(cell->isVisible()) << rawValue(widget);
        EXPECT_TRUE(cell->card().reading.scanReturned) << rawValue(widget);
        EXPECT_TRUE(cell->card().content.has_value()) << rawValue(widget);
    }
    if (section->gridLayout()->gliding()) {
        KitAnimation& glide = section->gridLayout()->glideAnimation();
        glide.setCurrentTime(glide.duration());
    }
    QApplication::processEvents();
    EXPECT_EQ(outside(), "");
}

}  // namespace
}  // namespace bentoFirstSampleBoardTest
}  // namespace vantry
