#include "overview/MetricInstrument.h"
#include "ui/DetailSheetGauge.h"

#include <gtest/gtest.h>

namespace vantry {
namespace {

using MI = MetricInstrument;

TEST(MetricInstrument, NormalizesAgainstTheCeilingOrTheLargestValue) {
    EXPECT_EQ(MI::normalized({2, 4, 8}, 0), (std::vector<double>{0.25, 0.5, 1}));
    EXPECT_EQ(MI::normalized({2, 4, 8}, 4), (std::vector<double>{0.5, 1, 1}));
    EXPECT_EQ(MI::normalized({-1, 0}, 0), (std::vector<double>{0, 0}));
    EXPECT_TRUE(MI::normalized({}, 5).empty());
}

TEST(MetricInstrument, HasReadingByKind) {
    struct Case {
        MI instrument;
        bool reading;
    };
    const Case cases[] = {
        {{MI::Level{{1}, 0}}, true},     {{MI::Level{{}, 0}}, false},      {{MI::Standing{1, 1}}, false},
        {{MI::Standing{3, 12}}, true},   {{MI::Standing{0, 12}}, false},   {{MI::Matrix{0, 0}}, false},
        {{MI::Range{0.5, 0}}, true},     {{MI::Duplex{{}, {1}, 0}}, true}, {{MI::Duplex{{}, {}, 0}}, false},
        {{MI::Unread{}}, false},         {{MI::Progress{0}}, true},        {{MI::Timeline{}}, false},
    };
    for (const Case& c : cases) EXPECT_EQ(c.instrument.hasReading(), c.reading) << c.instrument.value.index();
}

TEST(MetricInstrument, EqualityTellsAnAbsentUsualFromZero) {
    EXPECT_NE((MI{MI::Level{{1, 2}, 4, std::nullopt}}), (MI{MI::Level{{1, 2}, 4, 0.0}}));
    EXPECT_EQ((MI{MI::Level{{1, 2}, 4, 0.0}}), (MI{MI::Level{{1, 2}, 4, 0.0}}));
    EXPECT_EQ(MI{}.defaultHeight(), 0);
    EXPECT_EQ((MI{MI::Standing{1, 2}}).defaultHeight(), 12);
}

TEST(DetailSheetGauge, MapsToItsInstrumentAndHeight) {
    using G = DetailSheetGauge;
    using D = G::Drawing;
    EXPECT_EQ((G{G::Standing{2, 9}}).drawing(), (D{{MI::Standing{2, 9}}, 12}));
    EXPECT_EQ((G{G::Share{0.4}}).drawing(), (D{{MI::Progress{0.4}}, 5}));
    EXPECT_EQ((G{G::Level{0.7}}).drawing(), (D{{MI::Range{0.7, 5}}, 12}));
    EXPECT_EQ((G{G::Count{1}}).drawing(), (D{{MI::Matrix{1, 1}}, 6}));
    EXPECT_EQ((G{G::Count{12}}).drawing(), (D{{MI::Matrix{12, 12}}, 6}));
    EXPECT_FALSE((G{G::Count{0}}).drawing());
    EXPECT_FALSE((G{G::Count{13}}).drawing());
}

TEST(DetailSheetGauge, ChartSummaryJoinsThePartsPresent) {
    EXPECT_EQ(detailSheetChartSummary("Memory", std::nullopt, std::nullopt, std::nullopt), "Memory");
    EXPECT_EQ(detailSheetChartSummary("Memory", "6 GB", "16 GB", "Last hour"), "Memory, 6 GB, 16 GB, Last hour");
    EXPECT_EQ(detailSheetChartSummary("Memory", std::nullopt, "16 GB", std::nullopt), "Memory, 16 GB");
}

}  // namespace
}  // namespace vantry
