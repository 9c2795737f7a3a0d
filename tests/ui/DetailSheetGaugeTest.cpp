#include "ui/DetailSheetGauge.h"

#include <gtest/gtest.h>

namespace vantry {
namespace detailSheetGaugeTest {
namespace {

using MI = MetricInstrument;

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
}  // namespace detailSheetGaugeTest
}  // namespace vantry
