// The Explore home fits a narrow window: its doors' sentences wrap rather
// than widen the page past the window, which cut every card at the right
// edge at the 920 px minimum (the door to what was not looked at held one
// line of 740 px).
#include "DiskHomeFixture.h"

#include "ui/KitTesting.h"
#include "ui/views/KitText.h"
#include "ui/views/TextFit.h"


namespace vantry {
namespace diskHomeNarrowTest {
namespace {

using namespace diskhometest;

TEST_F(DiskHomeFixture, TheHomeFitsTheWidthsANarrowWindowLeavesIt) {
    finishScan();
    cleanedWeeksAgo();
    auto page = std::make_unique<DiskSectionView>(scan);
    show(page);
    DiskHomeView* home = page->home();
    ASSERT_TRUE(home);
    // Both doors are there to be measured.
    ASSERT_TRUE(page->findChild<QWidget*>("everythingElse"));
    ASSERT_TRUE(page->findChild<QWidget*>("deletedDoor"));
    // The page's share of a window at its 920 px minimum, of one at 1080, and wide.
    for (const int width : {560, 700, 1100}) {
        SCOPED_TRACE(width);
        page->resize(width, 900);
        settle();
        EXPECT_LE(home->minimumSizeHint().width(), width) << "the home is wider than the page";
        TextFit::clearMisfits();
        test::snapshot(page.get(), QStringLiteral("disk-home-%1").arg(width));
        for (const TextMisfit& misfit : TextFit::misfits())
            EXPECT_FALSE(misfit.isFault()) << misfit.text.toStdString() << " drawn as \"" << misfit.shown.toStdString()
                                           << "\" in " << misfit.where.toStdString();
        const QRect shown(home->mapTo(page.get(), QPoint(0, 0)), home->size());
        for (const char* door : {"everythingElse", "deletedDoor"}) {
            const QWidget* widget = page->findChild<QWidget*>(door);
            const QRect box(widget->mapTo(page.get(), QPoint(0, 0)), widget->size());
            EXPECT_LE(box.right(), std::min(shown.right(), width - 1)) << door;
            // Wide, each sentence keeps to one line: it wraps only for want of room.
            if (width < 1100) continue;
            for (const KitText* text : widget->findChildren<KitText*>()) {
                if (!text->hasHeightForWidth()) continue;
                EXPECT_EQ(text->heightForWidth(text->width()), text->heightForWidth(4000))
                    << door << ": \"" << text->text().toStdString() << "\" wraps at " << text->width() << " px";
            }
        }
    }
}

}  // namespace
}  // namespace diskHomeNarrowTest
}  // namespace vantry
