/*
 * Checks the capacity bar, its legend and the composition bar by the geometry they report, the
 * pixels they paint and what they tell assistive technology. A widget to be measured on screen
 * goes into the fixture's box first, then showAt gives the window its width, and only then are
 * rectangles read or the widget grabbed. The chosen widths make weights and gaps divide into whole
 * pixels, so rectangles can be compared exactly and a probed pixel is known to lie inside one
 * segment.
 */
#include "KitWindowTest.h"

#include "ui/views/CapacityBar.h"
#include "ui/views/CapacityLegend.h"
#include "ui/views/GroupCard.h"
#include "ui/views/Hairline.h"
#include "ui/views/KitColor.h"
#include "ui/views/SegmentedBar.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QHelpEvent>
#include <QPainter>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace capacityViewsTest {
namespace {

using Style = CapacitySegment::Style;

// The weight goes in unaltered, so a test can hand a view zero or negative weights. The hollow
// flag is no parameter: a test that needs it sets it on the result.
CapacitySegment part(std::string id, double weight, const Color& fill, Style style = Style::solid,
                     std::string label = "", std::string value = "") {
    CapacitySegment made;
    made.id = std::move(id);
    made.label = std::move(label);
    made.weight = weight;
    made.value = std::move(value);
    made.fill = fill;
    made.style = style;
    return made;
}

using test::near;

class CapacityViews : public test::KitWindowTest {
protected:
    // The height comes from the window's size hint, so the widgets must be in the box before this
    // is called.
    void showAt(int width = 300) { show(QSize(width, window->sizeHint().height())); }
};

TEST_F(CapacityViews, BarLaysItsSegmentsOutAndPaintsTheirStyles) {
    const Color red(Rgba::hex(0xFF0000));
    const Color blue(Rgba::hex(0x0000FF));
    // Weights 3, 1 and -2 share 400 pixels without a gap. The negative one counts as nothing, so
    // the total is 4 and a unit is 100 pixels: 300, 100 and 0. The minimumSegment of 2 does not
    // widen the empty one.
    auto* bar = new CapacityBar(
        {part("apps", 3, red, Style::solid, "Apps", "30 GB"),
         part("caches", 1, blue, Style::settled, "Caches", "10 GB"), part("gone", -2, red, Style::solid, "Gone", "—")},
        {.height = 18, .gap = 0, .minimumSegment = 2, .inset = 0}, {}, std::nullopt);
    box->addWidget(bar);
    showAt(400);
    ASSERT_EQ(bar->width(), 400);
    EXPECT_EQ(bar->height(), 18);
    const auto rects = bar->segmentRects();
    ASSERT_EQ(rects.size(), 3u);
    EXPECT_EQ(rects[0], QRectF(0, 0, 300, 18));
    EXPECT_EQ(rects[1], QRectF(300, 0, 100, 18));
    EXPECT_EQ(rects[2].width(), 0);  // still takes its slot
    EXPECT_TRUE(bar->drawsTrack());

    const QImage image = bar->grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(150, 9), QColor(Qt::red)));
    // The settled body lies at 0.32 over the track's plate.
    const ViewEnvironment environment = KitEnvironment::of(bar);
    // The expected colour is composed from the bottom up: white, the track's panel colour, then
    // blue at 0.32. Blending blue straight over white would leave out the track's share.
    const Rgba plate = environment.color(tokens::surfacePanel).over(Rgba::hex(0xFFFFFF));
    EXPECT_TRUE(near(image.pixelColor(350, 9), toQColor(environment.resolve(blue.opacity(0.32)).over(plate))));
    EXPECT_TRUE(near(image.pixelColor(300, 9), QColor(Qt::blue), 40));  // its unbroken border
    EXPECT_NE(image.pixelColor(0, 0), QColor(Qt::red));                 // the ends are rounded by the clip

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(bar);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Capacity breakdown");
    // The segment with the negative weight has a label and a value, yet it is left out of the
    // spoken text, though it keeps its index in segmentRects.
    EXPECT_EQ(accessible->text(QAccessible::Value), "Apps 30 GB, Caches 10 GB");
    EXPECT_EQ(accessible->childCount(), 0);

    EXPECT_EQ(bar->segmentAt(QPointF(150, 9)), 0u);
    EXPECT_EQ(bar->segmentAt(QPointF(350, 9)), 1u);
    // Sent straight to the bar, the event is handled before sendEvent returns, so no hover delay
    // has to be waited for. The x of 350 falls in the second segment, which spans 300 to 400.
    QHelpEvent help(QEvent::ToolTip, QPoint(350, 9), bar->mapToGlobal(QPoint(350, 9)));
    QCoreApplication::sendEvent(bar, &help);
    EXPECT_EQ(QToolTip::text(), "Caches \u00B7 10 GB");
    QToolTip::hideText();
}

TEST_F(CapacityViews, ProposedSegmentsHaveADashedBorderAndAFullStripAtTheirEnd) {
    const Color green(Rgba::hex(0x00A000));
    auto* bar = new CapacityBar({part("free", 1, tokens::clear), part("plan", 1, green, Style::proposed)},
                                {.height = 20, .gap = 3, .minimumSegment = 2, .inset = 0}, {}, std::nullopt);
    box->addWidget(bar);
    // The gap of 3 comes off 203 first, which leaves 100 for each of the two equal weights and
    // starts the second at 100 + 3 = 103.
    showAt(203);
    EXPECT_FALSE(bar->drawsTrack());  // a gap and no say: no track
    const QRectF plan = bar->segmentRects()[1];
    EXPECT_EQ(plan, QRectF(103, 0, 100, 20));
    const QImage image = bar->grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(153, 10), over(green.opacity(0.18))));
    EXPECT_TRUE(near(image.pixelColor(202, 10), QColor(0x00, 0xA0, 0x00), 40));  // the trailing strip
    // Along the top border dashes alternate with gaps.
    int inked = 0;
    int clear = 0;
    for (int x = 115; x < 190; ++x) {
        // The green channel tells a dash from a gap: it is 160 at full strength, but about 238
        // where only 0.18 of the colour lies over white. Columns 115 to 189 stay away from the
        // strip and the segment's ends.
        const QColor pixel = image.pixelColor(x, 0);
        (pixel.green() < 200 ? inked : clear)++;
    }
    EXPECT_GT(inked, 20);
    EXPECT_GT(clear, 10);
}

TEST_F(CapacityViews, BarSpeaksItsOwnTextWhenGivenAndDrawsNothingForNoSegments) {
    // An empty QString is still a given text, so it replaces the summary. With std::nullopt the
    // bar builds the text from its segments' labels and values instead.
    auto* spoken = new CapacityBar({part("a", 1, tokens::brand2, Style::solid, "A", "1")},
                                   {.height = 6, .gap = 0, .minimumSegment = 3, .inset = 0}, {}, QString());
    // Left unsaid, a gap means no track, as in the proposed segments' test. The explicit true
    // overrides that, and the track is then painted even with no segment on it.
    auto* empty = new CapacityBar({}, {.height = 10, .gap = 2, .minimumSegment = 3, .inset = 0},
                                  {true, Color(Rgba::hex(0x00FF00)), std::nullopt}, std::nullopt);
    box->addWidget(spoken);
    box->addWidget(empty);
    showAt();
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(spoken);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Value), "");  // an empty text is spoken as it is
    EXPECT_TRUE(empty->drawsTrack());
    EXPECT_TRUE(near(empty->grab().toImage().pixelColor(150, 5), QColor(0, 255, 0)));
    EXPECT_EQ(QAccessible::queryAccessibleInterface(empty)->text(QAccessible::Value), "");
}

TEST_F(CapacityViews, LegendListsEverySegmentInlineInARowOrAColumn) {
    const std::vector<CapacitySegment> segments{part("apps", 3, tokens::brand2, Style::solid, "Apps", "30 GB"),
                                                part("none", 0, tokens::amber, Style::solid, "Nothing", "0 GB")};
    auto* row = new CapacityLegend(segments, CapacityLegend::Presentation::inlined, Qt::Horizontal, {}, {}, {});
    auto* stack = new CapacityLegend(segments, CapacityLegend::Presentation::inlined, Qt::Vertical, {}, {}, {});
    box->addWidget(row);
    box->addWidget(stack);
    showAt(320);
    const auto rowEntries = row->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(rowEntries.size(), 2u);  // zero weight is listed too
    EXPECT_EQ(rowEntries[0]->x(), 0);
    // QRect::right() is the last column inside the rectangle, so one more gives the first column
    // beyond it; 24 is the space between entries. The column below does the same with bottom() and
    // a space of 4.
    EXPECT_EQ(rowEntries[1]->x(), rowEntries[0]->geometry().right() + 1 + 24);
    const auto stackEntries = stack->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    ASSERT_EQ(stackEntries.size(), 2u);
    EXPECT_EQ(stackEntries[0]->width(), 320);  // the value is pushed to the trailing edge
    EXPECT_EQ(stackEntries[1]->y(), stackEntries[0]->geometry().bottom() + 1 + 4);
    EXPECT_TRUE(row->actingRows().empty());
    EXPECT_TRUE(row->findChildren<GroupCard*>().isEmpty());
    // The first swatch is the segment's fill.
    const QImage image = rowEntries[0]->grab().toImage();
    EXPECT_TRUE(near(image.pixelColor(4, rowEntries[0]->height() / 2), over(tokens::brand2)));
}

TEST_F(CapacityViews, LegendCardRowsActOnlyWithAnActionAndTheirId) {
    std::vector<std::string> opened;
    const auto record = [&opened](const CapacitySegment& segment) { opened.push_back(segment.id); };
    CapacitySegment hollow = part("free", 1, Color(Rgba::hex(0xFF0000)), Style::solid, "Free", "100 GB");
    hollow.hollow = true;
    const std::vector<CapacitySegment> segments{part("apps", 3, tokens::brand2, Style::solid, "Apps", "30 GB"), hollow,
                                                part("docs", 1, tokens::teal, Style::solid, "Documents", "5 GB")};
    // A row acts only when there is an action and its id is in the set. The hollow "free" is in no
    // set, so at most two of the three rows act. The hairlines stand between rows, hence two in
    // every case, whatever acts.
    const struct {
        const char* name;
        CapacityLegend::Action action;
        std::set<std::string> ids;
        std::size_t acting;
    } cases[] = {
        {"id and action", record, {"apps", "docs"}, 2},
        {"ids without an action", {}, {"apps", "docs"}, 0},
        {"an action without ids", record, {}, 0},
    };
    for (const auto& c : cases) {
        CapacityLegend legend(segments, CapacityLegend::Presentation::card, Qt::Horizontal, c.action, c.ids,
                              QString("Opens the folder"));
        EXPECT_EQ(legend.actingRows().size(), c.acting) << c.name;
        EXPECT_EQ(legend.findChildren<Hairline*>().size(), 2) << c.name;
        EXPECT_EQ(legend.findChildren<GroupCard*>().size(), 1) << c.name;
    }

    auto* legend = new CapacityLegend(segments, CapacityLegend::Presentation::card, Qt::Vertical, record,
                                      {"apps", "docs"}, QString("Opens the folder"));
    box->addWidget(legend);
    showAt(320);
    ASSERT_EQ(legend->actingRows().size(), 2u);
    QAbstractButton* apps = legend->actingRows()[0];
    QTest::mouseClick(apps, Qt::LeftButton, {}, QPoint(apps->width() / 2, apps->height() / 2));  // the space counts
    QTest::mouseClick(legend->actingRows()[1], Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<std::string>{"apps", "docs"}));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(apps);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Apps, 30 GB");
    EXPECT_EQ(accessible->text(QAccessible::Description), "Opens the folder");

    // The hollow swatch is "surface-panel" whatever the fill.
    QImage swatch(12, 12, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it gets a known ground first. The hollow segment's
    // own fill is red, which would fail the check below if paintSwatch used it.
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    CapacityLegend::paintSwatch(painter, QRectF(0, 0, 12, 12), 3, hollow, KitEnvironment::of(window.get()));
    painter.end();
    EXPECT_TRUE(near(swatch.pixelColor(6, 6), over(tokens::surfacePanel)));

    CapacityLegend none({}, CapacityLegend::Presentation::card, Qt::Horizontal, record, {}, {});
    EXPECT_TRUE(none.findChildren<Hairline*>().isEmpty());
    EXPECT_EQ(none.findChildren<GroupCard*>().size(), 1);
}

TEST_F(CapacityViews, CompositionBarSharesItsWidthAndGradesALonePart) {
    // The gap of 1 comes off the width of 101, and weights 1 and 3 split the remaining 100 into 25
    // and 75, so the second part starts at 26.
    auto* pair =
        new SegmentedBar({{"a", 1, Color(Rgba::hex(0xFF0000))}, {"b", 3, Color(Rgba::hex(0x0000FF))}}, 101, 10, 5, 1);
    auto* lone = new SegmentedBar({{"only", 2, Color(Rgba::hex(0xFF0000))}}, std::nullopt, 10, 5, 2);
    box->addWidget(pair, 0, Qt::AlignLeft);
    box->addWidget(lone);
    showAt(200);
    EXPECT_EQ(pair->width(), 101);  // its own width, whatever it is offered
    const auto rects = pair->partRects();
    EXPECT_EQ(rects[0], QRectF(0, 0, 25, 10));
    EXPECT_EQ(rects[1], QRectF(26, 0, 75, 10));
    EXPECT_EQ(lone->width(), 200);
    const QImage image = lone->grab().toImage();
    // Pure red has no green in it, so the green channel measures how far the fill is softened
    // towards a lighter colour near each end.
    const QColor start = image.pixelColor(8, 5);
    const QColor end = image.pixelColor(192, 5);
    EXPECT_GT(start.green(), end.green() + 40);  // softened at the start
    EXPECT_GT(end.red(), 240);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(lone);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
}

}  // namespace
}  // namespace capacityViewsTest
}  // namespace vantry
