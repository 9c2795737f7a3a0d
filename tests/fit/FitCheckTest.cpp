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

// What still does not fit at the largest text size, each with what is left
// to mend; `width` 0 holds at both widths. An entry that fits now fails its
// pass, so the table only shrinks.
struct StillUnfit {
    const char* screen;
    const char* text;
    int width;
    const char* mend;
    // The screen lists this machine's own packages, read as it is built:
    // where none has an update by then the text is not there to cut.
    bool fromThisMachine = false;
};
constexpr int kLeast = DesktopDashboardView::kMinimumWidth;
const StillUnfit kStillUnfit[] = {
    {"updates", "Check updates", kLeast, "the toolbar at the least width cannot hold every control: an overflow menu"},
    {"app-profile", "2:9.0.1378-2+deb12u2+deb12u1 available", kLeast, "a stat cell's caption takes a second line", true},
    {"updates", "2:9.0.1378-2+deb12u2+deb12u1", kLeast, "a version in the row takes a second line", true},
    {"updates", "Versions come from each app's real source.", kLeast,
     "the section's header asks its height for its width when the list holds none of this machine's updates", true},
    {"uninstall-review", "3 files won't be removed. Review to free another 23.4 MB.", kLeast,
     "the hero's warning row asks its height for its width"},
    {"uninstall-review", "2 apps and 4 related files \u00B7 761.2 MB", kLeast, "the bar's summary wraps beside Cancel"},
};

bool waived(const StillUnfit& entry, const Pass& pass) {
    return pass.textScale == kLargestTextScale && (entry.width == 0 || entry.width == pass.width);
}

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
    for (const StillUnfit& entry : kStillUnfit) {
        if (!waived(entry, pass)) continue;
        const QString prefix = QString::fromUtf8(entry.screen) + ": ";
        const QString quoted = '"' + QString::fromUtf8(entry.text) + '"';
        const QString start = '"' + QString::fromUtf8(entry.text);
        const auto matches = [&](const QString& fault) {
            return fault.startsWith(prefix) && (fault.contains(quoted) || (entry.fromThisMachine && fault.contains(start)));
        };
        if (faults.removeIf(matches) == 0 && !entry.fromThisMachine)
            ADD_FAILURE() << entry.screen << " \"" << entry.text << "\" fits now: take it out of the table";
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
}  // namespace vantry::fit
