#include "platform/WindowServer.h"
#include "processes/views/PausedOverlayController.h"
#include "processes/views/PausedOverlayView.h"
#include "support/TestEnvironment.h"
#include "support/ViewQueries.h"
#include "ui/KitTesting.h"
#include "ui/views/KitText.h"
#include "ui/views/VantryButton.h"

#include <QApplication>
#include <QHBoxLayout>

#include <gtest/gtest.h>

namespace vantry {
namespace pausedOverlayTest {
namespace {

// The desktop as a test sets it: which pid is in front under which name, its
// windows, and the main screen's usable area.
class FakeDesktop final : public PausedOverlaySources {
public:
    std::optional<FrontmostApp> front;
    std::map<std::int32_t, std::vector<QRect>> windows;
    std::optional<QRect> area = QRect(0, 0, 1440, 900);

    std::optional<FrontmostApp> frontmost() const override { return front; }
    std::vector<QRect> windowFrames(std::int32_t pid) const override {
        auto found = windows.find(pid);
        return found == windows.end() ? std::vector<QRect>{} : found->second;
    }
    std::optional<QRect> mainScreenArea() const override { return area; }
};

class PausedOverlay : public ::testing::Test {
protected:
    void SetUp() override { test::ensureApp(); }

    PausedOverlayView* viewOf(QWidget* panel) { return panel->findChild<PausedOverlayView*>(); }

    test::ScopedAppOverrides still{EnvironmentOverrides{.colorScheme = ColorScheme::dark, .reduceMotion = true}};
    std::shared_ptr<FakeDesktop> desktop = std::make_shared<FakeDesktop>();
    PausedOverlayController overlay{desktop};
};

TEST_F(PausedOverlay, ShowsOnlyWhileThePausedAppIsInFront) {
    overlay.showPaused({42});
    EXPECT_TRUE(overlay.panels().empty());  // nothing in front
    desktop->front = {{7, std::string("Editor"), std::nullopt}};
    overlay.frontmostChanged();
    EXPECT_TRUE(overlay.panels().empty());  // in front, not paused
    EXPECT_FALSE(overlay.shown());

    desktop->front = {{42, std::string("Mail"), std::nullopt}};
    desktop->windows[42] = {QRect(100, 80, 800, 600), QRect(950, 100, 300, 300)};
    desktop->windows[43] = {QRect(0, 0, 500, 500)};  // another pid's window is never covered
    overlay.frontmostChanged();
    ASSERT_TRUE(overlay.shown());
    EXPECT_EQ(overlay.shown()->plan, (PausedOverlayPlan{{QRect(100, 80, 800, 600), QRect(950, 100, 300, 300)}, true}));
    const auto panels = overlay.panels();
    ASSERT_EQ(panels.size(), 2u);
    EXPECT_EQ(panels[0]->geometry(), QRect(100, 80, 800, 600));
    EXPECT_TRUE(panels[0]->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    EXPECT_TRUE(panels[0]->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(viewOf(panels[0])->coversWindow());
    EXPECT_EQ(viewOf(panels[0])->explanation()->text(), "Mail is frozen to save power.");

    // The sync after the resume drops the pid: the panels go.
    overlay.showPaused({});
    EXPECT_TRUE(overlay.panels().empty());
    EXPECT_FALSE(overlay.shown());
}

TEST_F(PausedOverlay, AnAppWithoutWindowsGetsOneCardCentredOnTheMainScreen) {
    desktop->front = {{42, std::nullopt, std::nullopt}};
    overlay.showPaused({42});
    ASSERT_TRUE(overlay.shown());
    EXPECT_EQ(overlay.shown()->name, "This app");
    EXPECT_FALSE(overlay.shown()->plan.coversWindows);
    ASSERT_EQ(overlay.panels().size(), 1u);
    QWidget* card = overlay.panels().front();
    EXPECT_GE(card->width(), PausedOverlayView::kCardWidth);
    EXPECT_NEAR(QRectF(card->geometry()).center().x(), 720, 0.5);
    EXPECT_FALSE(viewOf(card)->coversWindow());
    EXPECT_EQ(viewOf(card)->explanation()->text(),
              "This app is frozen to save power. It won't respond until you resume it.");
}

TEST_F(PausedOverlay, TheCentredFrameRoundsHalvesAwayFromZeroAndFallsBackToTheOrigin) {
    const struct {
        QSize fitting;
        std::optional<QRect> area;
        QRect frame;
    } cases[] = {
        {{300, 200}, QRect(0, 0, 1000, 800), QRect(330, 300, 340, 200)},
        {{400, 0}, QRect(0, 25, 1001, 800), QRect(301, 425, 400, 1)},
        {{300, 200}, std::nullopt, QRect(0, 0, 340, 200)},
    };
    for (const auto& c : cases) EXPECT_EQ(PausedOverlayController::centredCardFrame(c.fitting, c.area), c.frame);
}

TEST_F(PausedOverlay, AnUnchangedPresentationKeepsItsPanelsAnyChangeRebuildsThemAll) {
    desktop->front = {{42, std::string("Mail"), std::nullopt}};
    desktop->windows[42] = {QRect(100, 80, 800, 600)};
    overlay.showPaused({42});
    QPointer<QWidget> first = overlay.panels().front();
    overlay.frontmostChanged();
    EXPECT_EQ(overlay.panels().front(), first.data());

    desktop->windows[42] = {QRect(120, 80, 800, 600)};
    overlay.frontmostChanged();
    ASSERT_EQ(overlay.panels().size(), 1u);
    EXPECT_NE(overlay.panels().front(), first.data());
    EXPECT_EQ(overlay.panels().front()->geometry(), QRect(120, 80, 800, 600));
    EXPECT_FALSE(first->isVisible());  // the old panel is out

    desktop->windows.clear();  // windows gone: the centred card replaces the covering panel
    overlay.frontmostChanged();
    EXPECT_FALSE(overlay.shown()->plan.coversWindows);
}

TEST_F(PausedOverlay, ResumeAsksTheAppAndLeavesThePanelsUntilTheSync) {
    std::vector<std::int32_t> asked;
    desktop->front = {{42, std::string("Mail & <b>Co</b>"), std::nullopt}};
    overlay.showPaused({42});
    VantryButton* resume = viewOf(overlay.panels().front())->resumeButton();
    EXPECT_EQ(resume->accessibleName(), "Resume Mail & <b>Co</b>");
    resume->click();  // no handler yet: nothing happens
    overlay.onResume = [&asked](std::int32_t pid) { asked.push_back(pid); };
    resume->click();
    EXPECT_EQ(asked, (std::vector<std::int32_t>{42}));
    EXPECT_EQ(overlay.panels().size(), 1u);
}

// A lone card laid in a row wider than itself (top-aligned, as a page lays
// it) is as tall as its sentence needs at the card's own width, at every
// text size: the row must not ask the card at the row's width.
TEST_F(PausedOverlay, TheLoneCardIsAsTallAsItsSentenceAtItsOwnWidth) {
    for (const double textScale : {1.0, 1.25}) {
        for (const int rowWidth : {PausedOverlayView::kCardWidth, 908, 1400}) {
            test::ScopedAppOverrides scaled{EnvironmentOverrides{.colorScheme = ColorScheme::dark, .textScale = textScale}};
            QWidget row;
            auto* line = new QHBoxLayout(&row);
            line->setContentsMargins(0, 0, 0, 0);
            auto* view = new PausedOverlayView("Preview & Co", std::nullopt, false, [] {});
            line->addWidget(view, 0, Qt::AlignTop);
            row.resize(rowWidth, line->totalHeightForWidth(rowWidth));
            row.show();
            QApplication::processEvents();
            KitText* sentence = view->explanation();
            EXPECT_EQ(view->card()->width(), PausedOverlayView::kCardWidth) << rowWidth;
            EXPECT_GE(sentence->height(), sentence->heightForWidth(sentence->width()))
                << "text scale " << textScale << ", a row " << rowWidth << " wide";
            EXPECT_GE(view->card()->height(), view->card()->heightForWidth(PausedOverlayView::kCardWidth)) << rowWidth;
        }
    }
}

TEST(WindowServer, NoDisplayNoFrontmostApp) {
    EXPECT_FALSE(activeWindowOwnerPid(std::string("unreachable-host:97")));
}

}  // namespace
}  // namespace pausedOverlayTest
}  // namespace vantry
