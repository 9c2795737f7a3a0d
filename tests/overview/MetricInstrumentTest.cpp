#include "ui/MetricInstrument.h"
#include "ui/views/MetricInstrumentView.h"
#include "ui/KitWindowTest.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace metricInstrumentTest {
namespace {

using MI = MetricInstrument;

TEST(MetricInstrument, NormalizedAgainstTheCeilingOrTheLargestValue) {
    const struct {
        std::vector<double> values;
        double ceiling;
        std::vector<double> normalized;
    } cases[] = {
        {{2, 4, 8}, 0, {0.25, 0.5, 1}}, {{2, 4, 8}, 4, {0.5, 1, 1}}, {{-1, 0}, 0, {0, 0}}, {{}, 5, {}},
        {{-2, 3}, 6, {0, 0.5}},
    };
    for (const auto& c : cases) EXPECT_EQ(MI::normalized(c.values, c.ceiling), c.normalized);
}

TEST(MetricInstrument, HasAReadingAndEquality) {
    const struct {
        MI instrument;
        bool reading;
    } cases[] = {
        {{MI::Level{{0.4}, 1, std::nullopt, std::nullopt}}, true},
        {{MI::Level{}}, false},
        {{MI::Rate{{}, 1}}, false},
        {{MI::Duplex{{}, {2}, 1}}, true},
        {{MI::Composition{{1}}}, true},
        {{MI::Range{0, 0}}, true},
        {{MI::Rings{}}, false},
        {{MI::Rings{{MetricRing{"mac", 0.5, false, false}}}}, true},
        {{MI::Gauge{0.2, 4}}, true},
        {{MI::Timeline{{MetricSlot::on}}}, true},
        {{MI::Progress{0}}, true},
        {{MI::Matrix{0, 0}}, false},
        {{MI::Matrix{3, 1}}, true},
        {{MI::Standing{1, 1}}, false},
        {{MI::Standing{0, 5}}, false},
        {{MI::Standing{2, 5}}, true},
        {{MI::Unread{}}, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(cases[i].instrument.hasReading(), cases[i].reading) << i;

    const MI withoutUsual{MI::Level{{1, 2}, 4, std::nullopt, std::nullopt}};
    const MI usualZero{MI::Level{{1, 2}, 4, 0.0, std::nullopt}};
    EXPECT_NE(withoutUsual, usualZero);
    EXPECT_EQ(withoutUsual, (MI{MI::Level{{1, 2}, 4, std::nullopt, std::nullopt}}));
    EXPECT_NE((MI{MI::Progress{0.5}}), (MI{MI::Gauge{0.5, 0}}));
}

TEST(MetricInstrumentView, DefaultHeightsByKind) {
    const std::vector<std::pair<MI, double>> heights{
        {{MI::Level{}}, 26},   {{MI::Rate{}}, 26},   {{MI::Duplex{}}, 26},   {{MI::Composition{}}, 16},
        {{MI::Range{}}, 30},   {{MI::Rings{}}, 28},  {{MI::Gauge{}}, 22},    {{MI::Timeline{}}, 20},
        {{MI::Progress{}}, 8}, {{MI::Matrix{}}, 14}, {{MI::Standing{}}, 12}, {{MI::Unread{}}, 0},
    };
    for (const auto& [instrument, height] : heights) EXPECT_EQ(MetricInstrumentView::defaultHeight(instrument), height);
}

class InstrumentDrawing : public test::KitWindowTest {
protected:
    QImage draw(const MI& instrument, int width, std::optional<double> height = std::nullopt) {
        auto* view = new MetricInstrumentView(instrument, Color(Rgba::hex(0xFF0000)), false, height);
        box->addWidget(view);
        show(QSize(width, view->height()));
        box->activate();
        EXPECT_EQ(view->width(), width);
        return view->grab().toImage();
    }

    static bool isHue(const QImage& image, int x, int y) {
        const QColor c = image.pixelColor(x, y);
        return c.red() > 200 && c.green() < 90 && c.blue() < 90;
    }
};

TEST_F(InstrumentDrawing, ProgressShowsAtLeastACircleOverItsTrack) {
    const QImage empty = draw(MI{MI::Progress{0}}, 100);
    EXPECT_EQ(empty.height(), 8);
    EXPECT_TRUE(isHue(empty, 6, 4));
    EXPECT_FALSE(isHue(empty, 50, 4));
    EXPECT_NE(empty.pixelColor(50, 4), QColor(Qt::white));  // the track

    auto* view = window->findChild<MetricInstrumentView*>();
    view->setInstrument(MI{MI::Progress{1.4}});
    const QImage full = view->grab().toImage();
    EXPECT_TRUE(isHue(full, 95, 4));
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(view);
    ASSERT_TRUE(accessible);
    EXPECT_TRUE(accessible->state().invisible);
}

TEST_F(InstrumentDrawing, RangeLightsTheFirstBars) {
    // 4 steps over 100: bars 22 wide, 4 apart; 0.26 lights 2.
    const QImage image = draw(MI{MI::Range{0.26, 4}}, 100);
    EXPECT_EQ(image.height(), 30);
    EXPECT_TRUE(isHue(image, 11, 28));
    EXPECT_TRUE(isHue(image, 37, 28));
    EXPECT_FALSE(isHue(image, 63, 28));
    EXPECT_FALSE(isHue(image, 11, 5));                      // the lowest bar is 0.27 of the height
    EXPECT_NE(image.pixelColor(89, 3), QColor(Qt::white));  // the last bar reaches the top
}

TEST_F(InstrumentDrawing, MatrixMarksTheDotsAtTheRightEnd) {
    // 5 dots over 100 at 14 high: radius 7, step 21.5.
    const QImage image = draw(MI{MI::Matrix{5, 2}}, 100);
    EXPECT_FALSE(isHue(image, 7, 7));
    EXPECT_FALSE(isHue(image, 50, 7));
    EXPECT_TRUE(isHue(image, 71, 7));
    EXPECT_TRUE(isHue(image, 93, 7));
}

TEST_F(InstrumentDrawing, StandingRaisesTheBarOfThePlace) {
    // Twelve places show ten bars of 6.4 over 100; the third is tall.
    const QImage image = draw(MI{MI::Standing{3, 12}}, 100);
    EXPECT_TRUE(isHue(image, 23, 1));
    EXPECT_EQ(image.pixelColor(3, 1), QColor(Qt::white));
    EXPECT_FALSE(isHue(image, 3, 6));
    EXPECT_NE(image.pixelColor(3, 6), QColor(Qt::white));
    const QImage none = draw(MI{MI::Standing{1, 1}}, 100);
    for (int x = 0; x < 100; x += 7) EXPECT_EQ(none.pixelColor(x, 6), QColor(Qt::white));
}

}  // namespace
}  // namespace metricInstrumentTest
}  // namespace vantry
