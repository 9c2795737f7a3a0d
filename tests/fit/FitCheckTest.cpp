// Every text on every registered screen fits: at the main window's least
// width and at 1440 px, in both schemes, no line is cut where its page does
// not declare a cut, no paragraph is taller than its box and no text lies
// under a sibling.
#include "fit/ScreenFit.h"
#include "gallery/ScreenCatalog.h"
#include "shell/views/DesktopDashboardView.h"
#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"

#include <QApplication>
#include <QLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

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
    const EnvironmentOverrides before = KitEnvironment::shared().appOverrides();
    KitEnvironment::shared().setAppOverrides(EnvironmentOverrides{.textScale = pass.textScale});
    QStringList faults;
    for (const Screen& screen : ScreenCatalog::screens()) {
        std::unique_ptr<QWidget> page(ScreenCatalog::build(screen, pass.scheme));
        // The screen as wide as the pass, as tall as it wants at that width
        // (a window scrolls a page taller than itself).
        // A page of a fixed width keeps it.
        const int width = std::clamp(pass.width, page->minimumWidth(), page->maximumWidth());
        int height = std::max(page->height(), page->minimumSizeHint().height());
        if (page->hasHeightForWidth()) height = std::max(height, page->heightForWidth(width));
        if (QLayout* layout = page->layout(); layout && layout->hasHeightForWidth())
            height = std::max(height, layout->totalHeightForWidth(width));
        page->resize(width, height);
        page->show();
        for (int round = 0; round < 4; ++round) QApplication::processEvents();
        for (const QString& fault : misfitsOf(page.get())) faults << screen.name + ": " + fault;
    }
    KitEnvironment::shared().setAppOverrides(before);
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
