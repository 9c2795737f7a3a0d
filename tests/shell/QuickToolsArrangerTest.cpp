#include "SettingsTabsFixture.h"

#include "FakeShellServices.h"

#include "app/views/MenuBarSettingsTab.h"
#include "app/views/QuickToolArranger.h"
#include "app/views/SettingsWindow.h"

#include <QAccessible>
#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

namespace vantry {
namespace quickToolsArrangerTest {
namespace {

using namespace settingstabstest;

// MARK: - The quick tools arranger

struct ArrangerTest : SettingsTabsTest {
    QuickToolArranger* arranger = nullptr;
    std::unique_ptr<SettingsWindow> window;

    void openArranger() {
        window = open(SettingsTab::menuBar);
        window->resize(720, 1400);
        arranger = body<MenuBarSettingsTab>(*window)->arranger();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        // The mouse reaches only what the scroll area shows.
        window->findChild<QScrollArea*>()->ensureWidgetVisible(arranger, 0, 0);
        ASSERT_TRUE(QTest::qWaitFor([&] { return arranger->tile(QuickToolID::eject)->width() > 20; }, 5'000));
    }

    // Presses a tile, moves to a point of another tile's face (fractions of
    // its size) and lets go there, as the mouse does.
    void drag(QuickToolID from, QuickToolID onto, double fx, double fy) {
        QuickToolTile* source = arranger->tile(from);
        QuickToolTile* target = arranger->tile(onto);
        const QPoint start = source->rect().center();
        const QPoint end = source->mapFrom(window.get(), target->mapTo(window.get(), QPoint(int(target->width() * fx),
                                                                                        int(target->height() * fy))));
        QTest::mousePress(source, Qt::LeftButton, {}, start);
        QTest::mouseMove(source, start + QPoint(6, 6));
        QTest::mouseMove(source, end);
        QTest::mouseRelease(source, Qt::LeftButton, {}, end);
    }

    std::vector<QuickToolID> order() const { return model.quickTools().values().order; }
};

TEST_F(ArrangerTest, DraggingMovesToolsWithinAndAcrossTheGroups) {
    openArranger();
    using T = QuickToolID;
    EXPECT_EQ(arranger->popoverGrid()->tiles().size(), 7u);
    EXPECT_TRUE(arranger->popoverGrid()->moreTile());
    EXPECT_EQ(arranger->moreGrid()->tiles().size(), 2u);
    EXPECT_TRUE(arranger->moreGroup()->isVisibleTo(window.get()));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(arranger->tile(T::dns))->text(QAccessible::Name),
              "DNS, drag to rearrange");
    EXPECT_EQ(arranger->tile(T::dns)->toolTip(), "Drag to rearrange");

    // Within the popover group: the right half of IP puts DNS after it.
    drag(T::dns, T::ip, 0.8, 0.5);
    EXPECT_EQ(order(), (std::vector{T::ip, T::dns, T::ports, T::strip, T::mic, T::files, T::present, T::awake, T::eject}));
    EXPECT_FALSE(arranger->dragging());
    EXPECT_EQ(arranger->dragOffset(), QPointF());

    // The worked example: the 7th onto the left half of the first behind More
    // changes nothing; onto its right half, the two swap across the groups.
    drag(T::present, T::awake, 0.2, 0.5);
    EXPECT_EQ(order()[6], T::present);
    drag(T::present, T::awake, 0.8, 0.5);
    EXPECT_EQ(order(), (std::vector{T::ip, T::dns, T::ports, T::strip, T::mic, T::files, T::awake, T::present, T::eject}));
    EXPECT_EQ(arranger->popoverGrid()->tiles().back()->tool(), T::awake);
    EXPECT_EQ(arranger->moreGrid()->tiles().front()->tool(), T::present);
    EXPECT_EQ(reloaded().quickTools.order, order());

    // A drag shorter than 10 pixels is a click: nothing moves.
    QuickToolTile* ip = arranger->tile(T::ip);
    QTest::mousePress(ip, Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseMove(ip, QPoint(11, 9));
    QTest::mouseRelease(ip, Qt::LeftButton, {}, QPoint(11, 9));
    EXPECT_EQ(order()[0], T::ip);

    // Reset puts the nine back in their own order.
    arranger->resetButton()->click();
    EXPECT_EQ(order(), defaultToolOrder());
    EXPECT_EQ(reloaded().quickTools.order, defaultToolOrder());
}

TEST_F(ArrangerTest, DropsOnNothingOrOnTheMoreTileChangeNothing) {
    openArranger();
    using T = QuickToolID;
    const auto before = order();
    QuickToolTile* dns = arranger->tile(T::dns);
    QuickToolTile* more = arranger->popoverGrid()->moreTile();
    const QPoint start = dns->rect().center();
    for (QPoint end : {dns->mapFrom(window.get(), more->mapTo(window.get(), more->rect().center())),
                       dns->mapFrom(window.get(), arranger->resetButton()->mapTo(window.get(), QPoint(2, 2))),
                       start + QPoint(12, 0)}) {
        QTest::mousePress(dns, Qt::LeftButton, {}, start);
        QTest::mouseMove(dns, start + QPoint(6, 6));
        QTest::mouseMove(dns, end);
        EXPECT_EQ(arranger->dragging(), T::dns);
        QTest::mouseRelease(dns, Qt::LeftButton, {}, end);
        EXPECT_EQ(order(), before);
        EXPECT_FALSE(arranger->dragging());
    }
    // With eight tools or fewer there is no More tile and no overflow group.
    model.setToolOrder({T::dns, T::ip, T::ports});
    EXPECT_EQ(arranger->popoverGrid()->tiles().size(), 3u);
    EXPECT_EQ(arranger->popoverGrid()->moreTile(), nullptr);
    EXPECT_FALSE(arranger->moreGroup()->isVisibleTo(window.get()));
}

TEST_F(ArrangerTest, AnAbsentToolHasNoTileAndKeepsItsPlaceInTheOrder) {
    openArranger();
    using T = QuickToolID;
    model.quickTools().setAbsentTools({T::mic});
    EXPECT_EQ(arranger->tile(T::mic), nullptr);
    // Eight left: all in the popover row, no More tile.
    EXPECT_EQ(arranger->popoverGrid()->tiles().size(), 8u);
    EXPECT_EQ(arranger->popoverGrid()->moreTile(), nullptr);
    EXPECT_FALSE(arranger->moreGroup()->isVisibleTo(window.get()));
    QApplication::processEvents();
    // Files now sits where the microphone's tile was: a drop there lands beside Files.
    drag(T::dns, T::files, 0.8, 0.5);
    EXPECT_EQ(order(), (std::vector{T::ip, T::ports, T::strip, T::mic, T::files, T::dns, T::present, T::awake, T::eject}));
    model.quickTools().setAbsentTools({});
    ASSERT_TRUE(arranger->tile(T::mic));
    EXPECT_EQ(arranger->moreGrid()->tiles().size(), 2u);
}

}  // namespace
}  // namespace quickToolsArrangerTest
}  // namespace vantry
