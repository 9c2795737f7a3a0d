#include "KitClock.h"
#include "KitTesting.h"

#include "ui/AnimatedMotion.h"
#include "ui/ColorMath.h"
#include "ui/DesignTokens.h"
#include "ui/services/HoldToCommit.h"
#include "ui/views/ControlPillButton.h"
#include "ui/views/KitColor.h"
#include "ui/views/KitFonts.h"
#include "ui/views/KitText.h"
#include "ui/views/MeteredCommitButton.h"
#include "ui/views/MorphActionButton.h"
#include "ui/views/PrimaryPillButton.h"
#include "ui/views/Spinner.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vantry {
namespace pillButtonsTest {
namespace {

using namespace std::chrono_literals;

void hover(QWidget* widget, bool inside) {
    QHoverEvent event(inside ? QEvent::HoverEnter : QEvent::HoverLeave, QPointF(5, 5), QPointF(5, 5), QPointF(-1, -1));
    QCoreApplication::sendEvent(widget, &event);
}

class Pills : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        row = new QHBoxLayout(window.get());
        row->setContentsMargins(20, 20, 20, 20);
    }
    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    test::KitClock clock;
    std::unique_ptr<QWidget> window;
    QHBoxLayout* row = nullptr;
};

// -- Primary pill ---------------------------------------------------------------

TEST_F(Pills, APrimaryPillIsItsPaddedLabelAtTheHeightOfItsSize) {
    const ViewEnvironment environment;
    for (auto size : {PrimaryPillStyle::Size::hero, PrimaryPillStyle::Size::bar, PrimaryPillStyle::Size::row}) {
        const PrimaryPillStyle::Metrics metrics = PrimaryPillStyle::metrics(size);
        PrimaryPillButton plain("Scan the whole disk", size, tokens::brand2, tokens::white, std::nullopt, false, {});
        PrimaryPillButton symbol("Scan the whole disk", size, tokens::brand2, tokens::white, "magnifyingglass", false,
                                 {});
        const qreal title = QFontMetricsF(KitText::fontFor(PrimaryPillStyle::font(size), environment))
                                .horizontalAdvance("Scan the whole disk");
        EXPECT_EQ(plain.sizeHint(), QSize(static_cast<int>(std::ceil(title + 2 * metrics.horizontalPadding)),
                                          static_cast<int>(metrics.height)));
        // The symbol is 11 px in every size: it adds the same width to each.
        const qreal symbolSide = KitText::fontFor({11, FontWeight::semibold}, environment).pixelSize() + 1;
        EXPECT_NEAR(symbol.sizeHint().width() - plain.sizeHint().width(), symbolSide + 8, 1.0);
        EXPECT_EQ(symbol.sizeHint().height(), metrics.height);
    }
}

TEST_F(Pills, AFillingPillSpansItsContainerAndAClickRunsItsAction) {
    int runs = 0;
    auto* wide = new PrimaryPillButton("Continue", PrimaryPillStyle::Size::hero, tokens::brand2, tokens::white,
                                       std::nullopt, true, [&] { ++runs; });
    row->addWidget(wide);
    window->resize(500, 100);
    show();
    EXPECT_EQ(wide->width(), 460);
    EXPECT_EQ(wide->height(), 40);
    QTest::mouseClick(wide, Qt::LeftButton, {}, QPoint(10, 20));
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(wide->text(), "Continue");
}

TEST_F(Pills, HoverShiftsTheTintAndAPressShrinksTheEnabledPill) {
    auto* pill = new PrimaryPillButton("Free up", PrimaryPillStyle::Size::bar, tokens::brand2, tokens::white,
                                       std::nullopt, false, {});
    row->addWidget(pill);
    show();
    const Rgba tint = KitEnvironment::of(pill).color(tokens::brand2);
    EXPECT_EQ(pill->surfaceTint(), toQColor(tint));
    hover(pill, true);
    EXPECT_TRUE(pill->isHovering());
    EXPECT_TRUE(QTest::qWaitFor([pill] { return pill->hoverAmount() == 1; }, 5000));
    const HSB rest = rgbToHSB(tint);
    const HSB hovered = rgbToHSB(toRgba(pill->surfaceTint()));
    EXPECT_NEAR(hovered.saturation, std::clamp(rest.saturation - 0.02, 0.0, 1.0), 0.01);
    EXPECT_NEAR(hovered.brightness, std::clamp(rest.brightness + 0.03, 0.0, 1.0), 0.01);

    QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([pill] { return pill->drawnScale() == PrimaryPillButton::kPressedScale; }, 5000));
    QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(QTest::qWaitFor([pill] { return pill->drawnScale() == 1; }, 5000));

    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(pill->drawnScale(), 1);  // under Reduce Motion nothing shrinks
        QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(10, 10));
        hover(pill, false);
        EXPECT_EQ(pill->hoverAmount(), 0);  // and the hover change is immediate
    }
}

TEST_F(Pills, ADisabledPillIsFlatMutedAndStill) {
    int runs = 0;
    auto* pill = new PrimaryPillButton("Remove", PrimaryPillStyle::Size::bar, tokens::redDeep, tokens::white,
                                       std::nullopt, false, [&] { ++runs; });
    auto* lit = new PrimaryPillButton("Remove", PrimaryPillStyle::Size::bar, tokens::redDeep, tokens::white,
                                      std::nullopt, false, {});
    row->addWidget(pill);
    row->addWidget(lit);
    pill->setEnabled(false);
    show();
    const ViewEnvironment environment = KitEnvironment::of(pill);
    EXPECT_EQ(pill->foreground(), toQColor(environment.color(tokens::inkMuted)));
    EXPECT_EQ(lit->foreground(), QColor(Qt::white));
    hover(pill, true);
    EXPECT_EQ(pill->surfaceTint(), toQColor(environment.color(tokens::redDeep)));
    QTest::mouseClick(pill, Qt::LeftButton);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(pill->drawnScale(), 1);

    // The capsule is the flat panel colour; the enabled one casts its glow
    // below itself, outside its own bounds.
    const QImage page = test::snapshot(window.get(), "primary-pills");
    const QPoint inside = pill->geometry().center();
    EXPECT_EQ(QColor(page.pixel(pill->geometry().left() + 8, inside.y())),
              toQColor(environment.color(tokens::surfacePanel2)));
    const QColor ground = QColor(page.pixel(lit->geometry().center().x(), 2));
    const QColor underLit = QColor(page.pixel(lit->geometry().center().x(), lit->geometry().bottom() + 4));
    const QColor underDisabled = QColor(page.pixel(inside.x(), pill->geometry().bottom() + 4));
    EXPECT_NE(underLit, ground);
    EXPECT_EQ(underDisabled, ground);
}

// -- Control pill -----------------------------------------------------------------

TEST_F(Pills, AControlPillDarkensWhilePressedAndTakesClicksBesideItsText) {
    int runs = 0;
    auto* pill = new ControlPillButton("Reveal", [&] { ++runs; });
    row->addWidget(pill);
    show();
    const QFont font = KitText::fontFor({11, FontWeight::regular}, KitEnvironment::of(pill));
    EXPECT_EQ(pill->height(), 22);
    EXPECT_EQ(pill->width(), static_cast<int>(std::ceil(QFontMetricsF(font).horizontalAdvance("Reveal") + 18)));
    EXPECT_EQ(pill->cursor().shape(), Qt::PointingHandCursor);
    EXPECT_EQ(pill->fillOpacity(), ControlPillStyle::kFill);
    QTest::mousePress(pill, Qt::LeftButton, {}, QPoint(3, 11));  // the transparent edge beside the text
    EXPECT_TRUE(QTest::qWaitFor([pill] { return pill->fillOpacity() == 0.14; }, 5000));
    QTest::mouseRelease(pill, Qt::LeftButton, {}, QPoint(3, 11));
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(QTest::qWaitFor([pill] { return pill->fillOpacity() == 0.06; }, 5000));

    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        QTest::mousePress(pill, Qt::LeftButton);
        EXPECT_EQ(pill->fillOpacity(), 0.14);  // at once
        QTest::mouseRelease(pill, Qt::LeftButton);
        EXPECT_EQ(pill->fillOpacity(), 0.06);
    }
    // No disabled look of its own.
    const QImage enabled = pill->grab().toImage();
    pill->setEnabled(false);
    EXPECT_EQ(pill->grab().toImage(), enabled);
}

// -- Morph action button -------------------------------------------------------------

TEST_F(Pills, AMorphButtonBecomesItsOwnSpinnerWhileRunning) {
    int runs = 0;
    auto* button =
        new MorphActionButton("Rescan", std::nullopt, "arrow.clockwise", tokens::brand2, false, [&] { ++runs; });
    row->addWidget(button);
    show();
    EXPECT_EQ(button->text(), "Rescan");
    EXPECT_FALSE(button->spinner()->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);
    const int restWidth = button->width();

    {
        test::ScopedAppOverrides reduce({.reduceMotion = true});
        button->setRunning(true);
        EXPECT_EQ(button->morph(), 1);  // swapped at once
    }
    EXPECT_TRUE(button->spinner()->isVisible());
    EXPECT_TRUE(button->spinner()->isTurning());
    // Without a running label the rest label stays, spoken too.
    EXPECT_EQ(button->shownLabel(), "Rescan");
    EXPECT_EQ(button->accessibleName(), "Rescan");
    EXPECT_FALSE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(runs, 1);  // no press while running
    EXPECT_NEAR(button->sizeHint().width(), restWidth, 2);

    button->setRunning(false);
    EXPECT_TRUE(QTest::qWaitFor([button] { return button->morph() == 0; }, 5000));
    EXPECT_FALSE(button->spinner()->isVisible());
    EXPECT_TRUE(button->isEnabled());
}

TEST_F(Pills, AMorphButtonsRunningLabelAndItsTwoLooks) {
    auto* quiet = new MorphActionButton("Clean", QString("Cleaning…"), "sparkles", tokens::brand2, false, {});
    auto* loud = new MorphActionButton("Clean", QString("Cleaning…"), "sparkles", tokens::brand2, true, {});
    row->addWidget(quiet);
    row->addWidget(loud);
    show();
    const ViewEnvironment environment = KitEnvironment::of(quiet);
    const Rgba tint = environment.color(tokens::brand2);
    EXPECT_EQ(quiet->capsuleColor(), toQColor(tint.opacity(0.12)));
    EXPECT_EQ(quiet->contentColor(), toQColor(tint));
    EXPECT_EQ(loud->capsuleColor(), toQColor(tint));
    EXPECT_EQ(loud->contentColor(), QColor(Qt::white));

    quiet->setRunning(true);
    EXPECT_EQ(quiet->shownLabel(), "Cleaning…");
    EXPECT_EQ(quiet->accessibleName(), "Cleaning…");
    EXPECT_TRUE(QTest::qWaitFor([quiet] { return quiet->morph() == 1; }, 5000));
    const qreal wider =
        QFontMetricsF(KitText::fontFor(styleFont(TextStyle::subheadline, FontWeight::semibold), environment))
            .horizontalAdvance("Cleaning…");
    EXPECT_NEAR(quiet->sizeHint().width(), std::ceil(16 + Spinner::side(Spinner::Size::mini) + 4 + wider), 1);
    test::snapshot(window.get(), "morph-buttons");
}

// -- Metered commit ----------------------------------------------------------------------

TEST_F(Pills, AMeteredCommitRunsOnlyAfterTheFullHold) {
    int runs = 0;
    auto* commit =
        new MeteredCommitButton("Clean", std::nullopt, tokens::brand2, tokens::white, true, true, [&] { ++runs; });
    row->addWidget(commit);
    show();
    EXPECT_EQ(commit->height(), 34);  // the bar size
    EXPECT_EQ(commit->displayedLabel(), "Hold to Clean");
    EXPECT_FALSE(commit->hold().holding());
    EXPECT_FALSE(commit->isTaught());

    const QPoint centre = commit->rect().center();
    QTest::mousePress(commit, Qt::LeftButton, {}, centre);
    clock.advance(1300ms);
    QTest::mouseRelease(commit, Qt::LeftButton, {}, centre);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(commit->hold().progress(), 0);

    QTest::mousePress(commit, Qt::LeftButton, {}, centre);
    clock.advance(700ms);
    EXPECT_FALSE(commit->hold().press(true, true, [&] { runs += 10; }));  // a second press starts nothing
    clock.advance(700ms);
    EXPECT_EQ(runs, 1);
    clock.advance(3s);
    QTest::mouseRelease(commit, Qt::LeftButton, {}, centre);
    EXPECT_EQ(runs, 1);

    auto* off = new MeteredCommitButton("Uninstall", "trash", tokens::redDeep, tokens::white, false, false,
                                        [&] { runs += 100; });
    row->addWidget(off);
    EXPECT_EQ(off->displayedLabel(), "Uninstall");
    QTest::mousePress(off, Qt::LeftButton, {}, off->rect().center());
    clock.advance(2s);
    EXPECT_EQ(runs, 1);
}

}  // namespace
}  // namespace pillButtonsTest
}  // namespace vantry
