// Every text on every registered screen fits: at the main window's least
// width and at 1440 px, in both schemes, no line is cut where its page does
// not declare a cut, no paragraph is taller than its box and no text lies
// under a sibling.
#include "fit/ScreenFit.h"
#include "app/views/DesktopDashboardView.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry::fit {
namespace fitCheckTest {
namespace {

// GNOME's Large Text setting, the largest the desktop offers.
constexpr double kLargestTextScale = 1.25;

struct Pass {
    const char* name;
    ColorScheme scheme;
    int width;
    double textScale = kLargestTextScale;
};

void PrintTo(const Pass& pass, std::ostream* out) { *out << pass.name; }

class FitCheck : public ::testing::TestWithParam<Pass> {};

TEST_P(FitCheck, EveryScreenFitsItsTexts) {
    test::ensureApp();
    const Pass pass = GetParam();
    const QStringList faults = misfitsOfEveryScreen(pass.scheme, pass.width, pass.textScale);
    EXPECT_TRUE(faults.isEmpty()) << faults.size() << " misfits:\n" << faults.join('\n').toStdString();
}

// The desktop's default text size and the largest, at both widths.
INSTANTIATE_TEST_SUITE_P(Screens, FitCheck,
                         ::testing::Values(Pass{"LightAtLeastWidth", ColorScheme::light, DesktopDashboardView::kMinimumWidth, 1},
                                           Pass{"DarkAtLeastWidth", ColorScheme::dark, DesktopDashboardView::kMinimumWidth, 1},
                                           Pass{"LightAt1440", ColorScheme::light, 1440, 1},
                                           Pass{"DarkAt1440", ColorScheme::dark, 1440, 1},
                                           Pass{"LightAtLeastWidthLargestText", ColorScheme::light,
                                                DesktopDashboardView::kMinimumWidth},
                                           Pass{"DarkAtLeastWidthLargestText", ColorScheme::dark,
                                                DesktopDashboardView::kMinimumWidth},
                                           Pass{"LightAt1440LargestText", ColorScheme::light, 1440},
                                           Pass{"DarkAt1440LargestText", ColorScheme::dark, 1440}),
                         [](const ::testing::TestParamInfo<Pass>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace fitCheckTest
}  // namespace vantry::fit
