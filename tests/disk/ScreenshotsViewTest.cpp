#include "DiskTestSupport.h"

#include "disk/ScreenshotSections.h"
#include "disk/services/DiskScanState.h"
#include "disk/views/DiskFileBrowser.h"
#include "disk/views/DiskScreenshotsView.h"
#include "disk/views/DiskSectionView.h"
#include "files/DiskFormat.h"
#include "model/services/AppServices.h"
#include "support/FakeDiskService.h"
#include "support/TestEnvironment.h"
#include "ui/AnimationSpec.h"
#include "ui/ValueFormatting.h"
#include "ui/views/ContentUnavailableView.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/KitText.h"
#include "ui/views/PageChrome.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/WorkingScreen.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <chrono>

namespace vantry {
namespace screenshotsViewTest {
namespace {

using namespace std::chrono_literals;
using test::candidate;

const Date kNow = std::chrono::system_clock::now();

// A capture made `age` ago, opened `openedAfter` after it was made (never when absent).
ScreenCapture capture(const std::string& name, std::optional<std::chrono::seconds> age,
                      std::optional<std::chrono::seconds> openedAfter, std::int64_t bytes = 1'000) {
    ScreenCapture made;
    made.candidate = candidate("/h/Pictures/Screenshots/" + name, bytes, DiskCategoryID::screenshots);
    if (age) made.candidate.created = kNow - *age;
    if (openedAfter && age) made.candidate.lastOpened = LastOpened::at(kNow - *age + *openedAfter);
    else if (openedAfter) made.candidate.lastOpened = LastOpened::at(kNow);
    else made.candidate.lastOpened = LastOpened::never();
    return made;
}

std::vector<std::string> rowNames(const DiskFileSection& section) {
    std::vector<std::string> names;
    for (const auto& row : section.rows) names.push_back(row.name());
    return names;
}

TEST(ScreenshotSectionsTest, BandsByTheDayOfCaptureAndSharedNeverOpened) {
    const std::vector<ScreenCapture> captures{
        capture("edge.png", 31'536'000s, std::nullopt),
        capture("older.png", 31'536'001s, std::nullopt),
        capture("undated.png", std::nullopt, std::nullopt),
        capture("recent.png", 10s * 86'400, 3'600s),
    };
    const std::set<std::string> never{captures[0].candidate.path, captures[1].candidate.path,
                                      captures[2].candidate.path};
    const auto sections = screenshotSections(captures, never, kNow, "/h");
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections[0].id, "thisYear");
    EXPECT_EQ(sections[0].title, "This year");
    EXPECT_EQ(rowNames(sections[0]), (std::vector<std::string>{"edge.png", "recent.png"}));
    EXPECT_FALSE(sections[0].isAged);
    // One row reads "Never opened", the other nothing: no shared reason.
    EXPECT_FALSE(sections[0].sharedReason);
    EXPECT_EQ(sections[0].rows[0].reason(), "Never opened");
    EXPECT_EQ(sections[0].rows[0].subtitle(), "~/Pictures/Screenshots");
    EXPECT_EQ(sections[1].id, "overAYear");
    EXPECT_TRUE(sections[1].isAged);
    EXPECT_EQ(rowNames(sections[1]), (std::vector<std::string>{"older.png", "undated.png"}));
    EXPECT_EQ(sections[1].sharedReason, "Never opened");
    EXPECT_EQ(sections[1].stat, "2 items · " + diskByteFormatter().string(2'000));
    // A band of one never-opened capture keeps the reason on its row.
    const auto single = screenshotSections({captures[1]}, never, kNow, "/h");
    ASSERT_EQ(single.size(), 1u);
    EXPECT_FALSE(single[0].sharedReason);
    EXPECT_EQ(single[0].rows[0].reason(), "Never opened");
    EXPECT_TRUE(screenshotSections({}, never, kNow, "/h").empty());
    EXPECT_EQ(screenshotsSubtitle({"/h/Desktop", "/h/Pictures"}),
              "These are your files \u2014 nothing here is picked for you. In Desktop and Pictures.");
}

class ScreenshotsViewTest : public ::testing::Test {
protected:
    ScreenshotsViewTest() : disk(calls) {
        test::ensureApp();
        services.disk = &disk;
        host = std::make_unique<QWidget>();
    }

    std::unique_ptr<DiskScreenshotsView> page(bool reduceMotion = true) {
        auto made = std::make_unique<DiskScreenshotsView>(scan, [this] { return &disk; });
        KitEnvironment::setOverrides(made.get(),
                                     EnvironmentOverrides{.reduceMotion = reduceMotion, .services = &services});
        made->resize(1000, 700);
        return made;
    }

    ScreenCaptureSurvey survey() {
        ScreenCaptureSurvey made;
        made.roots = {"/h/Desktop", "/h/Pictures/Screenshots"};
        made.captures = {capture("a.png", 86'400s, std::nullopt), capture("b.png", 86'400s, 30s),
                         capture("c.png", 86'400s, 60s), capture("d.png", std::nullopt, 5s)};
        return made;
    }

    // The buttons the chrome shows, by their text.
    std::map<QString, QAbstractButton*> buttons(DiskScreenshotsView& view) {
        view.applyChrome(host.get());
        return shownButtons();
    }

    // The same without building the toolbar again.
    std::map<QString, QAbstractButton*> shownButtons() {
        std::map<QString, QAbstractButton*> found;
        if (QWidget* actions = PageChrome::of(host.get())->modifier().actions)
            for (auto* button : actions->findChildren<QAbstractButton*>())
                if (button->isVisibleTo(actions)) found[button->text()] = button;
        return found;
    }

    std::vector<std::string> calls;
    test::FakeDiskService disk;
    AppServices services;
    DiskScanState scan;
    std::unique_ptr<QWidget> host;
};

TEST_F(ScreenshotsViewTest, NeverOpenedIsTheDefaultAndAllShowsEveryCapture) {
    scan.setScreenshots(survey());
    auto view = page();
    EXPECT_EQ(view->face(), DiskScreenshotsView::Face::list);
    // Never opened: a.png, and b.png opened 30 seconds after it was taken.
    EXPECT_EQ(view->neverOpenedCount(), 2);
    EXPECT_EQ(view->allCount(), 4);
    EXPECT_EQ(view->shownCount(), 2);
    view->setNeverOpenedOnly(false);
    EXPECT_EQ(view->shownCount(), 4);
    ASSERT_EQ(view->sections().size(), 2u);
    EXPECT_EQ(view->sections()[1].rows[0].name(), "d.png");

    auto controls = buttons(*view);
    ASSERT_TRUE(controls.contains("Select All 2"));
    EXPECT_FALSE(controls.contains("Review"));
    EXPECT_EQ(PageChrome::of(host.get())->modifier().subtitle,
              "These are your files \u2014 nothing here is picked for you. In Desktop and Screenshots.");
    // Review comes as soon as any capture is selected, even one the filter hides.
    view->setNeverOpenedOnly(true);
    scan.setSelection(DiskSelection{{"/h/Pictures/Screenshots/d.png"}, {}});
    EXPECT_EQ(view->selectedCount(), 1);
    EXPECT_TRUE(buttons(*view).contains("Review"));
}

TEST_F(ScreenshotsViewTest, ReviewComesAndGoesOnTheSpringAndAtOnceUnderReduceMotion) {
    const DiskSelection one{{"/h/Pictures/Screenshots/a.png"}, {}};
    for (const bool reduceMotion : {false, true}) {
        SCOPED_TRACE(reduceMotion ? "Reduce Motion" : "with motion");
        scan.setSelection(DiskSelection{});
        scan.setScreenshots(survey());
        auto view = page(reduceMotion);
        view->applyChrome(host.get());
        QWidget* actions = PageChrome::of(host.get())->modifier().actions;
        ASSERT_NE(actions, nullptr);
        EXPECT_FALSE(shownButtons().contains("Review"));

        // The first selected capture brings it, in the toolbar as built.
        scan.setSelection(one);
        EXPECT_EQ(PageChrome::of(host.get())->modifier().actions, actions);
        ASSERT_TRUE(shownButtons().contains("Review"));
        QWidget* frame = shownButtons()["Review"]->parentWidget();
        auto* fade = MotionEffect::find(frame);
        if (reduceMotion) {
            EXPECT_TRUE(fade == nullptr || (!fade->isAnimating() && fade->look().opacity == 1));
        } else {
            ASSERT_NE(fade, nullptr);
            EXPECT_TRUE(fade->isAnimating());
            EXPECT_EQ(fade->lookAnimation().timing(), AnimationSpec::spring(0.25, 1.0));
            EXPECT_LT(fade->look().opacity, 0.5);
            fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
            EXPECT_DOUBLE_EQ(fade->look().opacity, 1);
        }
        // A second capture changes nothing about it.
        scan.setSelection(DiskSelection{{"/h/Pictures/Screenshots/a.png", "/h/Pictures/Screenshots/b.png"}, {}});
        EXPECT_TRUE(fade == nullptr || !fade->isAnimating());

        // Clearing fades it out, and a rebuild of the toolbar meanwhile keeps it fading.
        scan.setSelection(DiskSelection{});
        if (reduceMotion) {
            EXPECT_FALSE(shownButtons().contains("Review"));
            continue;
        }
        EXPECT_TRUE(shownButtons().contains("Review"));
        EXPECT_TRUE(fade->isAnimating());
        EXPECT_EQ(fade->lookAnimation().timing(), AnimationSpec::spring(0.25, 1.0));
        view->setNeverOpenedOnly(false);
        view->applyChrome(host.get());
        ASSERT_TRUE(shownButtons().contains("Review"));
        EXPECT_EQ(shownButtons()["Review"]->parentWidget(), frame);
        EXPECT_TRUE(fade->isAnimating());
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
        EXPECT_FALSE(shownButtons().contains("Review"));

        // Selected again while fading out, it turns back from where it was.
        scan.setSelection(one);
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
        scan.setSelection(DiskSelection{});
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration() / 4);
        const double partWay = fade->look().opacity;
        EXPECT_LT(partWay, 1);
        scan.setSelection(one);
        EXPECT_GT(fade->look().opacity, 0.0);
        EXPECT_DOUBLE_EQ(fade->look().opacity, partWay);
        fade->lookAnimation().setCurrentTime(fade->lookAnimation().duration());
        EXPECT_TRUE(shownButtons().contains("Review"));
        EXPECT_DOUBLE_EQ(fade->look().opacity, 1);
        view->setNeverOpenedOnly(true);
    }
}

TEST_F(ScreenshotsViewTest, EmptyListsSayWhy) {
    ScreenCaptureSurvey opened = survey();
    opened.captures = {capture("c.png", 86'400s, 60s)};
    scan.setScreenshots(opened);
    auto view = page();
    ASSERT_NE(view->emptyFace(), nullptr);
    EXPECT_EQ(view->emptyFace()->title()->text(), "Every screenshot here has been opened");
    EXPECT_FALSE(buttons(*view).contains("Select All 0"));
    view->setNeverOpenedOnly(false);
    EXPECT_EQ(view->emptyFace(), nullptr);
    scan.setScreenshots(ScreenCaptureSurvey{});
    ASSERT_NE(view->emptyFace(), nullptr);
    EXPECT_EQ(view->emptyFace()->title()->text(), "Nothing here");
}

TEST_F(ScreenshotsViewTest, TheSurveyFacesAndTheRoute) {
    auto view = page();
    EXPECT_EQ(view->face(), DiskScreenshotsView::Face::none);
    scan.setScreenshotSurveyRunning(true);
    scan.setScreenshotsFound(1234);
    EXPECT_EQ(view->face(), DiskScreenshotsView::Face::working);
    EXPECT_EQ(view->workingScreen()->content().title, "Looking for screenshots");
    EXPECT_EQ(view->workingScreen()->content().detail, formatNumber(1234, 0) + " found");
    scan.setScreenshotSurveyRunning(false);
    EXPECT_EQ(view->face(), DiskScreenshotsView::Face::none);

    DiskSectionView section(scan);
    KitEnvironment::setOverrides(&section, EnvironmentOverrides{.reduceMotion = true, .services = &services});
    ScreenCaptureSurvey withMovie = survey();
    withMovie.captures[0].isMovie = true;
    scan.setScreenshots(withMovie);
    section.push(DiskRoute::category(DiskCategoryID::screenshots));
    ASSERT_NE(qobject_cast<DiskScreenshotsView*>(section.topScreen()), nullptr);
    EXPECT_EQ(PageChrome::of(&section)->modifier().title, "Screenshots & recordings");
    QWidget* actions = PageChrome::of(&section)->modifier().actions;
    ASSERT_NE(actions, nullptr);
    auto review = [actions] {
        for (auto* button : actions->findChildren<QAbstractButton*>())
            if (button->text() == "Review") return button->isVisibleTo(actions);
        return false;
    };
    EXPECT_FALSE(review());
    scan.setSelection(DiskSelection{{"/h/Pictures/Screenshots/a.png"}, {}});
    EXPECT_TRUE(review());
}

}  // namespace
}  // namespace screenshotsViewTest
}  // namespace vantry
