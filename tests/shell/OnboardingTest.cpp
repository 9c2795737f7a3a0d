// The first run and the permission banners: the onboarding pages, buttons
// and summary as tables over recorded facts; each page as drawn; the flow
// driven with the keyboard and its buttons; and the request banner's asks,
// relaunch and recheck against a recording permissions service.
#include "FakeShellServices.h"

#include "app/services/VantryModel.h"
#include "app/OnboardingModel.h"
#include "app/PermissionCatalog.h"
#include "app/services/PermissionsServicing.h"
#include "app/services/PermissionsState.h"
#include "app/views/DesktopOnboardingView.h"
#include "app/views/OnboardingMarkView.h"
#include "app/views/OnboardingPageView.h"
#include "app/views/PermissionBanner.h"
#include "app/views/PermissionRequestBanner.h"
#include "support/TestEnvironment.h"
#include "support/MotionChecks.h"
#include "ui/services/IconCaches.h"
#include "ui/views/ActionButton.h"
#include "ui/views/IconTile.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/KitText.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionScope.h"
#include "ui/views/PillButton.h"
#include "ui/ColorMath.h"
#include "ui/views/QuietTextButton.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <fstream>
#include <set>
#include <sstream>

namespace vantry {
namespace onboardingTest {
namespace {

using S = PermissionStatus;
using P = PermissionID;

OnboardingFacts factsWith(std::map<PermissionID, PermissionStatus> permissions) { return {std::move(permissions)}; }

// MARK: - The model

// The access page asks for a gate this computer lacks (every folder counts
// as readable), so the flow is the welcome and the ready page.
TEST(OnboardingModel, TheSequenceIsTheWelcomeAndTheReadyPageWithoutTheAccessPage) {
    const auto& pages = OnboardingPage::sequence();
    ASSERT_EQ(pages.size(), 2u);
    EXPECT_EQ(pages[0].id(), "message.welcome");
    EXPECT_EQ(pages[0].message.mark, OnboardingMark::appIcon());
    EXPECT_EQ(pages[1], OnboardingPage::readyPage());
    EXPECT_FALSE(PermissionDescriptor::forID(P::fullDiskAccess).presentHere());
    for (const auto& page : pages) EXPECT_NE(page.kind, OnboardingPage::Kind::permission) << page.id();
    EXPECT_TRUE(OnboardingSummary::make(pages, {}).rows.empty()) << "nothing to sum up";
    // No permission page can take the ready page's id.
    for (PermissionID id : allCases<PermissionID>()) EXPECT_NE(OnboardingPage::permissionPage(id).id(), pages[1].id());

    // The access page is left out with why, and summed up as such: neither on
    // nor skipped.
    const auto& left = OnboardingPage::leftOut();
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].permission, P::fullDiskAccess);
    EXPECT_EQ(left[0].reason, "This system keeps no folder from Vantry behind a switch: it reads every folder you can "
                              "open, so there is nothing to turn on.");
    EXPECT_EQ(OnboardingPage::leftOutOf(pages), left);
    const OnboardingSummary summed = OnboardingSummary::make(pages, {}, OnboardingPage::leftOutOf(pages));
    ASSERT_EQ(summed.rows.size(), 1u);
    EXPECT_EQ(summed.rows[0].id, "fullDiskAccess");
    EXPECT_FALSE(summed.rows[0].isOn);
    EXPECT_EQ(summed.rows[0].leftOutBecause, left[0].reason);
    EXPECT_FALSE(summed.skippedAny());
    // A flow that holds the access page leaves nothing out.
    const std::vector<OnboardingPage> withPage{pages[0], OnboardingPage::permissionPage(P::fullDiskAccess), pages[1]};
    EXPECT_TRUE(OnboardingPage::leftOutOf(withPage).empty());
    EXPECT_TRUE(OnboardingSummary::make(withPage, {}, OnboardingPage::leftOutOf(withPage)).skippedAny());
}

// The README says how many steps the welcome has: as many as it shows here.
TEST(OnboardingModel, TheReadmeCountsTheStepsTheWelcomeShows) {
    std::ifstream in(std::string(VANTRY_TEST_DATA_DIR) + "/../../README.md");
    std::ostringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty()) << "README.md not found";
    static const QRegularExpression said(QStringLiteral("a first start shows a (\\w+)-step\\s+welcome"));
    const QRegularExpressionMatch match = said.match(QString::fromStdString(text.str()));
    ASSERT_TRUE(match.hasMatch()) << "the README says how many steps the welcome has";
    const QStringList numbers{"one", "two", "three", "four", "five"};
    EXPECT_EQ(numbers.indexOf(match.captured(1)) + 1, static_cast<int>(OnboardingPage::sequence().size()))
        << "the README says a " << match.captured(1).toStdString() << "-step welcome";
}

TEST(OnboardingModel, ButtonsFollowThePageAndTheRecordedStatus) {
    const OnboardingPage welcome = OnboardingPage::sequence()[0];
    const OnboardingPage ready = OnboardingPage::readyPage();
    using I = OnboardingIntent;
    struct Case {
        OnboardingPage page;
        std::optional<PermissionStatus> status;  // of the page's permission; none: no entry
        OnboardingButton primary;
        std::optional<OnboardingButton> secondary;
    };
    const auto page = [](PermissionID id) { return OnboardingPage::permissionPage(id); };
    const std::vector<Case> cases{
        {welcome, std::nullopt, {"Continue", I::advance()}, OnboardingButton{"Skip", I::finish()}},
        {ready, std::nullopt, {"Get started", I::advance()}, std::nullopt},
        {page(P::fullDiskAccess), S::granted, {"Continue", I::advance()}, std::nullopt},
        {page(P::fullDiskAccess), S::denied, {"Open Settings", I::grant(P::fullDiskAccess)},
         OnboardingButton{"Not now", I::advance()}},
        {page(P::fullDiskAccess), std::nullopt, {"Open Settings", I::grant(P::fullDiskAccess)},
         OnboardingButton{"Not now", I::advance()}},
        {page(P::notifications), S::notDetermined, {"Allow", I::grant(P::notifications)},
         OnboardingButton{"Not now", I::advance()}},
        {page(P::inputMonitoring), std::nullopt, {"Allow", I::grant(P::inputMonitoring)},
         OnboardingButton{"Not now", I::advance()}},
        {page(P::notifications), S::denied, {"Open Settings", I::grant(P::notifications)},
         OnboardingButton{"Not now", I::advance()}},
        {page(P::privilegedHelper), std::nullopt, {"Turn On", I::grant(P::privilegedHelper)},
         OnboardingButton{"Not now", I::advance()}},
    };
    for (const auto& c : cases) {
        OnboardingFacts facts;
        if (c.status) facts.permissions[c.page.permission] = *c.status;
        EXPECT_EQ(c.page.primaryButton(facts), c.primary) << c.page.id();
        EXPECT_EQ(c.page.secondaryButton(facts), c.secondary) << c.page.id();
    }
}

TEST(OnboardingModel, DepictionsAndTheSummaryComeFromThePermissionPages) {
    EXPECT_EQ(onboardingDepiction(P::fullDiskAccess), std::nullopt) << "no such gate here to picture";
    const auto helper = onboardingDepiction(P::privilegedHelper);
    ASSERT_TRUE(helper);
    EXPECT_EQ(helper->sidebar.size(), 5u);
    EXPECT_EQ(helper->sidebar[static_cast<std::size_t>(helper->selected)], "General");
    EXPECT_EQ((std::pair{helper->rows, helper->vantryRow}), (std::pair{3, 1}));
    for (PermissionID id : {P::appManagement, P::automation, P::notifications, P::inputMonitoring}) {
        EXPECT_FALSE(onboardingDepiction(id)) << rawValue(id);
    }

    const std::vector<OnboardingPage> pages{OnboardingPage::sequence()[0], OnboardingPage::permissionPage(P::notifications),
                                            OnboardingPage::permissionPage(P::fullDiskAccess), OnboardingPage::readyPage()};
    const OnboardingSummary summary = OnboardingSummary::make(pages, factsWith({{P::fullDiskAccess, S::granted}}));
    ASSERT_EQ(summary.rows.size(), 2u);
    EXPECT_EQ(summary.rows[0], (OnboardingSummary::Row{"notifications", std::string(PermissionDescriptor::forID(P::notifications).title),
                                                       "bell", false}));
    EXPECT_EQ(summary.rows[1].id, "fullDiskAccess");
    EXPECT_TRUE(summary.rows[1].isOn);
    EXPECT_TRUE(OnboardingSummary::make({}, {}).rows.empty());
    EXPECT_TRUE(OnboardingSummary::make({OnboardingPage::readyPage()}, {}).rows.empty());
}

// MARK: - Pages as drawn

// A flow with a permission page between the welcome and the ready page, as a
// computer with such a gate has: the flow's own steps, asks and summary.
std::vector<OnboardingPage> withAccessPage() {
    return {OnboardingPage::sequence().front(), OnboardingPage::permissionPage(P::fullDiskAccess),
            OnboardingPage::readyPage()};
}

struct PagesTest : ::testing::Test {
    PagesTest() { test::ensureApp(); }
};

TEST_F(PagesTest, APermissionPageShowsWhereToTurnItOnUntilItIsOn) {
    struct Case {
        PermissionID id;
        std::optional<PermissionStatus> status;
        const char* shows;  // "depiction", "tile" or "on"
    };
    const std::vector<Case> cases{
        {P::fullDiskAccess, std::nullopt, "tile"},      {P::fullDiskAccess, S::denied, "tile"},
        {P::fullDiskAccess, S::granted, "on"},          {P::notifications, S::notDetermined, "tile"},
        {P::notifications, S::granted, "on"},           {P::privilegedHelper, S::denied, "depiction"},
        {P::automation, std::nullopt, "tile"},          {P::appManagement, S::granted, "on"},
    };
    for (const auto& c : cases) {
        OnboardingFacts facts;
        if (c.status) facts.permissions[c.id] = *c.status;
        OnboardingPageView view(OnboardingPage::permissionPage(c.id), facts);
        const std::string shows = c.shows;
        EXPECT_EQ(view.depiction() != nullptr, shows == "depiction") << rawValue(c.id);
        EXPECT_EQ(view.symbolTile() != nullptr, shows == "tile") << rawValue(c.id);
        EXPECT_EQ(view.alreadyOnCard() != nullptr, shows == "on") << rawValue(c.id);
        EXPECT_EQ(view.title()->text().toStdString(), OnboardingTexts::permissionTitle(c.id));
        const std::string body = shows == "on" ? OnboardingTexts::kAlreadyOn : OnboardingTexts::permissionBody(c.id);
        EXPECT_EQ(view.body()->text().toStdString(), body) << rawValue(c.id);
    }

    // Turned on while shown: the card replaces the drawing, the title stays.
    OnboardingPageView view(OnboardingPage::permissionPage(P::fullDiskAccess), {});
    EXPECT_EQ(view.title()->text(), "Let Vantry read the whole disk");
    view.setFacts(factsWith({{P::fullDiskAccess, S::granted}}));
    ASSERT_TRUE(view.alreadyOnCard());
    EXPECT_EQ(view.title()->text(), "Let Vantry read the whole disk");
    EXPECT_EQ(QAccessible::queryAccessibleInterface(view.alreadyOnCard())->text(QAccessible::Name),
              "Access to every folder is already on.");
    // Full Disk Access shows the startup disk's icon.
    auto* mark = view.alreadyOnCard()->findChild<OnboardingMarkView*>();
    ASSERT_TRUE(mark);
    EXPECT_EQ(mark->mark(), OnboardingMark::fileIcon("/"));
}

TEST_F(PagesTest, TheReadyPageSumsUpWhatWasSetUp) {
    OnboardingPageView off(OnboardingPage::readyPage(), factsWith({{P::fullDiskAccess, S::denied}}), nullptr,
                           withAccessPage());
    EXPECT_EQ(off.title()->text(), "Vantry is ready");
    EXPECT_EQ(off.body(), nullptr);
    EXPECT_EQ(off.summaryRows(), QStringList{"Access to every folder: Not set up"});
    EXPECT_EQ(off.summarySeparators(), 0);  // none above the first row
    ASSERT_TRUE(off.footnote());
    EXPECT_EQ(off.footnote()->text(), "Anything you skipped is in Settings, under Privacy.");

    OnboardingPageView on(OnboardingPage::readyPage(), factsWith({{P::fullDiskAccess, S::granted}}), nullptr,
                          withAccessPage());
    EXPECT_EQ(on.summaryRows(), QStringList{"Access to every folder: On"});
    EXPECT_EQ(on.footnote(), nullptr);
}

// Without the access page the ready page still sums up that step, saying
// why it is not asked here: never a bare header.
TEST_F(PagesTest, TheReadyPageSaysWhyAStepWasLeftOut) {
    OnboardingPageView ready(OnboardingPage::readyPage(), {});
    EXPECT_EQ(ready.title()->text(), "Vantry is ready");
    EXPECT_EQ(ready.summaryRows(), QStringList{"Access to every folder: Not needed here"});
    EXPECT_EQ(ready.footnote(), nullptr) << "nothing was skipped";
    bool saysWhy = false;
    for (const KitText* text : ready.findChildren<KitText*>())
        saysWhy = saysWhy || text->text() == QString::fromStdString(OnboardingPage::leftOut().front().reason);
    EXPECT_TRUE(saysWhy);
}

TEST_F(PagesTest, AFileIconIsFetchedOncePerPathAndAnAppWithoutAnIconGetsTheDashedTile) {
    int asked = 0;
    const auto workspace = [&asked](const std::string&) {
        ++asked;
        return QIcon(QPixmap(8, 4));
    };
    const std::string path = test::TestEnvironment::sandbox() + "/onboarding-mark-probe";
    // The process's icon cache forgets what an earlier run of this test fetched for the path.
    sharedIconCache().insert(std::nullopt, path);
    const QIcon first = OnboardingMarkView::fileIcon(path, workspace);
    const QIcon second = OnboardingMarkView::fileIcon(path, workspace);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(first.cacheKey(), second.cacheKey());
    EXPECT_TRUE(sharedIconCache().value(path).has_value());  // under the plain path

    QGuiApplication::setWindowIcon(QIcon());
    OnboardingMarkView app(OnboardingMark::appIcon(), 84);
    EXPECT_TRUE(app.image().isNull());
    auto* tile = app.findChild<IconTile*>();
    ASSERT_TRUE(tile);
    EXPECT_EQ(tile->symbol(), "app.dashed");
    EXPECT_EQ(app.size(), QSize(84, 84));
}

// MARK: - The flow

// The permissions service as the flow and the banner reach it.
class RecordingPermissions final : public PermissionsServicing {
public:
    explicit RecordingPermissions(std::vector<std::string>& log) : calls(log) {}
    std::vector<std::string>& calls;
    bool asks = true;
    void ask(PermissionID id) override { calls.push_back("ask " + std::string(rawValue(id))); }
    void recheck(PermissionID id) override { calls.push_back("recheck " + std::string(rawValue(id))); }
    void openSettings(PermissionID) override {}
    bool canOpenSettings(PermissionID) const override { return asks; }
    bool canAsk(PermissionID) const override { return asks; }
    void settleAwaitingGrants() override {}
    void relaunch() override { calls.push_back("relaunch"); }
};

struct FlowTest : ::testing::Test {
    FlowTest() {
        test::ensureApp();
        fake.services.permissions = &permissions;
    }

    std::unique_ptr<DesktopOnboardingView> open(bool withServices = true) {
        auto flow = std::make_unique<DesktopOnboardingView>(model, nullptr, withAccessPage());
        if (withServices) KitEnvironment::setOverrides(flow.get(), EnvironmentOverrides{.services = &fake.services});
        flow->show();
        // Return reaches the default button only in the active window.
        flow->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(flow.get()));
        flow->setFocus();
        return flow;
    }

    VantryModel model;
    test::FakeShellServices fake;
    RecordingPermissions permissions{fake.calls};
};

TEST_F(FlowTest, ArrowsStepThroughThePagesWithoutActing) {
    auto flow = open();
    EXPECT_EQ(flow->size(), QSize(560, 600));
    EXPECT_EQ(flow->index(), 0);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(flow->dots())->text(QAccessible::Name), "Step 1 of 3");
    QTest::keyClick(flow.get(), Qt::Key_Left);  // nothing before the welcome
    EXPECT_EQ(flow->index(), 0);
    QTest::keyClick(flow.get(), Qt::Key_Right);
    EXPECT_EQ(flow->page().id(), "permission.fullDiskAccess");
    QTest::keyClick(flow.get(), Qt::Key_Right);
    EXPECT_EQ(flow->index(), 2);
    QTest::keyClick(flow.get(), Qt::Key_Right);  // the right arrow never ends onboarding
    EXPECT_EQ(flow->index(), 2);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(flow->dots())->text(QAccessible::Name), "Step 3 of 3");
    QTest::keyClick(flow.get(), Qt::Key_Left);
    EXPECT_EQ(flow->index(), 1);
    EXPECT_TRUE(fake.calls.empty());
}

// The step dots move their colours to the new step with a 0.25 s spring,
// and under Reduce Motion change at once.
TEST_F(FlowTest, TheDotsMoveToTheNewStepOrChangeAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        auto flow = open();
        test::setReduceMotion(*flow, reduceMotion);
        OnboardingStepDots* dots = flow->dots();
        const auto dot = [dots](int step) {
            const QImage picture = dots->grab().toImage();
            const double left = (dots->width() - dots->sizeHint().width()) / 2.0;
            return picture.pixelColor(static_cast<int>(left + step * 14.0 + 3.5), dots->height() / 2);
        };
        const QColor current = dot(0);
        const QColor other = dot(1);
        ASSERT_NE(current, other);
        QTest::keyClick(flow.get(), Qt::Key_Right);
        ASSERT_EQ(dots->index(), 1);
        if (!reduceMotion) {
            ASSERT_TRUE(dots->stepMotion().isAnimating());
            EXPECT_EQ(dot(1), other) << "the colours have not moved yet";
            KitAnimation& run = dots->stepMotion().animation();
            run.setCurrentTime(run.totalDuration());
        } else {
            EXPECT_FALSE(dots->stepMotion().isAnimating());
        }
        EXPECT_EQ(dot(1), current) << reduceMotion;
        EXPECT_EQ(dot(0), other) << reduceMotion;
    }
}

TEST_F(FlowTest, ThePageTakesTheArrowsWhileAButtonHasTheFocus) {
    auto flow = open();
    // Whichever of the page's buttons takes the focus.
    auto focusable = [&flow]() -> QAbstractButton* {
        for (auto* button : flow->findChildren<QAbstractButton*>())
            if (button->isVisible() && (button->focusPolicy() & Qt::TabFocus)) return button;
        return nullptr;
    };
    ASSERT_TRUE(focusable());
    struct Step {
        Qt::Key key;
        int index;
    };
    // Before each step a button of the page shown takes the focus.
    for (const Step step : {Step{Qt::Key_Right, 1}, Step{Qt::Key_Right, 2}, Step{Qt::Key_Right, 2},
                            Step{Qt::Key_Left, 1}, Step{Qt::Key_Left, 0}, Step{Qt::Key_Left, 0}}) {
        // The ready page's one button may not take the focus; the flow keeps it then.
        if (QAbstractButton* button = focusable()) {
            button->setFocus();
            ASSERT_TRUE(button->hasFocus());
        }
        QTest::keyClick(QApplication::focusWidget(), step.key);
        EXPECT_EQ(flow->index(), step.index) << (step.key == Qt::Key_Left ? "left" : "right");
    }
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(FlowTest, TheButtonsAdvanceAskAndFinish) {
    auto flow = open();
    ASSERT_TRUE(flow->secondaryButton());
    EXPECT_EQ(flow->secondaryButton()->text(), "Skip");
    EXPECT_EQ(flow->primaryButton()->text(), "Continue");
    EXPECT_TRUE(flow->primaryButton()->isDefault());
    // Return presses the primary button.
    QTest::keyClick(flow.get(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return flow->index() == 1; }, 5'000));
    EXPECT_EQ(flow->primaryButton()->text(), "Open Settings");
    EXPECT_EQ(flow->secondaryButton()->text(), "Not now");

    // Asking moves on at once; the answer shows later in the facts.
    flow->primaryButton()->click();
    EXPECT_EQ(fake.count("ask fullDiskAccess"), 1u);
    EXPECT_EQ(flow->index(), 2);
    EXPECT_EQ(flow->pageView()->summaryRows(), QStringList{"Access to every folder: Not set up"});
    EXPECT_EQ(flow->secondaryButton(), nullptr);
    model.permissions().record(P::fullDiskAccess, S::granted);
    EXPECT_EQ(flow->pageView()->summaryRows(), QStringList{"Access to every folder: On"});
    EXPECT_EQ(flow->pageView()->footnote(), nullptr);

    // Back on the access page it is already on: only Continue.
    QTest::keyClick(flow.get(), Qt::Key_Left);
    EXPECT_EQ(flow->primaryButton()->text(), "Continue");
    EXPECT_EQ(flow->secondaryButton(), nullptr);
    EXPECT_TRUE(flow->pageView()->alreadyOnCard());
    QTest::keyClick(flow.get(), Qt::Key_Right);
    EXPECT_EQ(fake.count("completeOnboarding"), 0u);
    flow->primaryButton()->click();  // Get started
    EXPECT_EQ(fake.count("completeOnboarding"), 1u);
}

TEST_F(FlowTest, NotNowMovesOnWithoutAskingAndSkipEndsAtOnce) {
    model.permissions().record(P::fullDiskAccess, S::denied);
    auto flow = open();
    flow->primaryButton()->click();
    flow->secondaryButton()->click();  // Not now
    EXPECT_EQ(flow->index(), 2);
    EXPECT_EQ(fake.count("ask fullDiskAccess"), 0u);
    ASSERT_TRUE(flow->pageView()->footnote());

    auto again = open();
    again->secondaryButton()->click();  // Skip
    EXPECT_EQ(fake.count("completeOnboarding"), 1u);
    EXPECT_EQ(again->index(), 0);
}

TEST_F(FlowTest, WithoutServicesAGrantStillMovesOnAndNothingEnds) {
    auto flow = open(false);
    flow->primaryButton()->click();
    flow->primaryButton()->click();  // Open Settings
    EXPECT_EQ(flow->index(), 2);
    flow->primaryButton()->click();  // Get started, with no shell to tell
    EXPECT_EQ(flow->index(), 2);
    EXPECT_TRUE(fake.calls.empty());
}

TEST_F(FlowTest, AGrantRecordedWhileItsPageShowsChangesTheButtonsWithoutAPress) {
    auto flow = open();
    QTest::keyClick(flow.get(), Qt::Key_Right);
    EXPECT_EQ(flow->primaryButton()->text(), "Open Settings");
    model.permissions().record(P::fullDiskAccess, S::granted);
    EXPECT_EQ(flow->primaryButton()->text(), "Continue");
    EXPECT_EQ(flow->secondaryButton(), nullptr);
    EXPECT_EQ(flow->index(), 1);
}

TEST_F(FlowTest, AFactChangeWhileTheWelcomeShowsKeepsItsTextsInPlace) {
    auto flow = open();
    auto shown = [&] {
        QStringList texts;
        for (auto* text : flow->pageView()->findChildren<KitText*>())
            if (text->isVisible() && text->height() > 0) texts << text->text();
        return texts;
    };
    const QStringList before = shown();
    const QRect placed = flow->pageView()->geometry();
    ASSERT_FALSE(before.isEmpty());
    model.permissions().record(P::fullDiskAccess, S::granted);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    // Rebuilt once: each text once, and the page measured with them in it.
    EXPECT_EQ(shown(), before);
    EXPECT_EQ(flow->pageView()->geometry(), placed);
    EXPECT_EQ(flow->pageView()->findChildren<KitText*>().size(), static_cast<qsizetype>(before.size()));
}

// MARK: - The request banner

struct BannerTest : FlowTest {};

TEST_F(BannerTest, APermissionWaitingForARelaunchOffersOnlyTheRelaunch) {
    model.permissions().record(P::fullDiskAccess, S::denied);
    PermissionRequestBanner banner(model, P::fullDiskAccess, {}, PermissionRequestBanner::Tone::warning,
                                   PermissionRequestBanner::Layout::stacked);
    KitEnvironment::setOverrides(&banner, {.services = &fake.services});
    banner.show();
    EXPECT_EQ(banner.title(), "Vantry needs Access to every folder");
    EXPECT_TRUE(banner.recheckButton());
    model.permissions().insertPendingRelaunch(P::fullDiskAccess);
    EXPECT_EQ(banner.title(), "Relaunch Vantry to finish");
    EXPECT_EQ(banner.primaryButton()->text(), "Relaunch Vantry");
    EXPECT_EQ(banner.recheckButton(), nullptr);
    EXPECT_EQ(banner.banner()->titleText()->text(), "Relaunch Vantry to finish");
    banner.primaryButton()->click();
    EXPECT_EQ(fake.count("relaunch"), 1u);
    EXPECT_EQ(fake.count("ask fullDiskAccess"), 0u);
    // A host's own title stays whatever the state.
    PermissionRequestBanner hosted(model, P::fullDiskAccess, {QString("Scan everything"), QString("Why."), {}},
                                   PermissionRequestBanner::Tone::neutral, PermissionRequestBanner::Layout::inline_);
    EXPECT_EQ(hosted.title(), "Scan everything");
    EXPECT_EQ(hosted.message(), "Why.");
}

TEST_F(BannerTest, AWarningBannersFilledButtonReadsUnderItsWhiteCaptionInBothSchemes) {
    PermissionRequestBanner banner(model, P::fullDiskAccess, {}, PermissionRequestBanner::Tone::warning,
                                   PermissionRequestBanner::Layout::stacked);
    ASSERT_EQ(banner.primaryButton()->weight(), PillButton::Weight::filled);
    for (ColorScheme scheme : {ColorScheme::light, ColorScheme::dark}) {
        const Rgba fill = banner.primaryButton()->accent().resolved(scheme);
        const Rgba caption = banner.primaryButton()->captionColor().resolved(scheme);
        EXPECT_GE(contrastRatio(caption, fill), 4.5) << (scheme == ColorScheme::dark ? "dark" : "light");
    }
}

// The footnote fades in over the 0.35 s ease, and under Reduce Motion is
// there at once.
TEST_F(BannerTest, AFootnoteFadesInOrShowsAtOnceUnderReduceMotion) {
    for (const bool reduceMotion : {false, true}) {
        PermissionBanner::Content content;
        content.title = QStringLiteral("Turn on the helper");
        content.message = QStringLiteral("It reads login items.");
        content.primaryLabel = QStringLiteral("Turn On");
        PermissionBanner banner(PermissionBanner::Tone::neutral, PermissionBanner::Layout::stacked, content);
        test::setReduceMotion(banner, reduceMotion);
        banner.show();
        EXPECT_FALSE(banner.footnoteText()->isVisible());
        content.footnote = QStringLiteral("Still switched off.");
        banner.setContent(content);
        EXPECT_TRUE(banner.footnoteText()->isVisible());
        if (reduceMotion) {
            EXPECT_TRUE(test::stillAsItIs(banner.footnoteText()));
            continue;
        }
        MotionEffect* motion = MotionEffect::find(banner.footnoteText());
        ASSERT_TRUE(motion);
        EXPECT_TRUE(motion->isAnimating());
        EXPECT_EQ(motion->look().opacity, 0.0) << "it fades in from nothing";
        EXPECT_EQ(motion->lookAnimation().totalDuration(), 350);
    }
}

TEST_F(BannerTest, AutomationRefusedForANamedAppSaysWhichAndRecheckReportsTheRecordedStatus) {
    auto& state = model.permissions();
    state.recordObservedDenial(P::automation, std::string("Mail"));
    PermissionRequestBanner banner(model, P::automation, {}, PermissionRequestBanner::Tone::invitation,
                                   PermissionRequestBanner::Layout::inline_);
    KitEnvironment::setOverrides(&banner, {.services = &fake.services});
    banner.show();
    const QString why = QString::fromUtf8(PermissionDescriptor::forID(P::automation).why.data());
    EXPECT_EQ(banner.message(), "The system blocked Vantry from controlling Mail. " + why);
    QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(banner.banner());
    EXPECT_EQ(spoken->text(QAccessible::Name), banner.title() + ". " + banner.message());

    // Still off: "Still off" and the footnote; once recorded on: "Unlocked".
    ActionButton* recheck = banner.recheckButton();
    ASSERT_TRUE(recheck);
    recheck->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recheck->phase() == ActionPhase::failed; }, 5'000));
    EXPECT_EQ(fake.count("recheck automation"), 1u);
    EXPECT_TRUE(banner.stillDenied());
    EXPECT_TRUE(banner.footnote()->isVisible());
    EXPECT_EQ(banner.footnote()->text().toStdString(), PermissionDescriptor::forID(P::automation).stillOffHint());
    EXPECT_EQ(fake.count("relaunch"), 0u);  // still off is never a relaunch offer
    state.record(P::automation, S::granted);
    ASSERT_TRUE(QTest::qWaitFor([&] { return recheck->phase() == ActionPhase::idle; }, 10'000));
    recheck->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recheck->phase() == ActionPhase::succeeded; }, 5'000));
    EXPECT_FALSE(banner.stillDenied());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !banner.footnote()->isVisible(); }, 5'000));
}

}  // namespace
}  // namespace onboardingTest
}  // namespace vantry
