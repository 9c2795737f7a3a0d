// The health score's way into its breakdown: a press opens it beside the
// score, Escape or a click away closes it, and it follows the score.
#include "support/TestEnvironment.h"
#include "system/services/VitalsState.h"
#include "overview/views/HealthBreakdownPanel.h"
#include "overview/views/HealthBreakdownView.h"
#include "overview/views/HealthScoreButton.h"
#include "ui/views/KitText.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace vantry {
namespace healthScoreButtonTest {
namespace {

VitalsSnapshot sample(int pressure, double diskUsed) {
    VitalsSnapshot s;
    s.memPressurePct = pressure;
    s.coresLogical = 8;
    s.ramGB = 16;
    s.diskUsedPct = diskUsed;
    s.chip = "Test chip";
    return s;
}

void record(VitalsState& vitals, const VitalsSnapshot& s) {
    vitals.setNow(s);
    VitalsHistory history = vitals.history();
    history.record(s, HealthScore::compute(s).value);
    vitals.setHistory(history);
}

QString shownScore(const HealthBreakdownPanel& panel) {
    auto* figure = panel.view()->findChild<KitText*>(QStringLiteral("healthScore"));
    return figure ? figure->text() : QString();
}

// A window holding the score and one more control to click away onto.
struct Host {
    explicit Host(VitalsState& vitals) : app((test::ensureApp(), 0)) {
        auto* row = new QHBoxLayout(&window);
        other = new QPushButton(QStringLiteral("Elsewhere"), &window);
        row->addWidget(other);
        button = new HealthScoreButton(vitals, &window);
        row->addWidget(button);
        window.resize(420, 60);
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
    }
    int app;
    QWidget window;
    QPushButton* other;
    HealthScoreButton* button;
};

TEST(HealthScoreButtonTest, NoScoreStandsBeforeVitalsAreSampled) {
    VitalsState vitals;
    Host host(vitals);
    EXPECT_FALSE(host.button->score());
    EXPECT_FALSE(host.button->isVisible());
    host.button->openBreakdown();
    EXPECT_FALSE(host.button->breakdown());

    record(vitals, sample(60, 97));
    ASSERT_TRUE(host.button->score());
    EXPECT_TRUE(host.button->isVisible());
    EXPECT_EQ(host.button->score()->value, HealthScore::compute(sample(60, 97)).value);
    EXPECT_LT(host.button->score()->value, 100);
}

TEST(HealthScoreButtonTest, APressOpensTheBreakdownBesideTheScoreAndItClosesOnEscapeOrAClickAway) {
    struct Case {
        const char* closer;
        std::function<void(Host&, HealthBreakdownPanel&)> close;
    };
    const std::vector<Case> cases{
        {"Escape", [](Host&, HealthBreakdownPanel& panel) { QTest::keyClick(&panel, Qt::Key_Escape); }},
        {"a click away", [](Host& host, HealthBreakdownPanel&) { 
             // Through the window, as the display delivers it.
             QTest::mouseClick(host.window.windowHandle(), Qt::LeftButton, {},
                               host.other->mapTo(&host.window, host.other->rect().center()));
         }},
    };
    for (const auto& c : cases) {
        VitalsState vitals;
        record(vitals, sample(60, 97));
        Host host(vitals);
        QTest::mouseClick(host.button, Qt::LeftButton);
        QPointer<HealthBreakdownPanel> panel = host.button->breakdown();
        ASSERT_TRUE(panel) << c.closer;
        ASSERT_TRUE(QTest::qWaitForWindowExposed(panel)) << c.closer;
        // Beside the score: under it, on its right edge.
        const QRect score(host.button->mapToGlobal(QPoint(0, 0)), host.button->size());
        EXPECT_EQ(panel->geometry().top(), score.bottom() + 1 + HealthBreakdownPanel::kGap) << c.closer;
        EXPECT_EQ(panel->geometry().right(), score.right()) << c.closer;
        EXPECT_EQ(panel->width(), HealthBreakdownView::kWidth + 2) << c.closer;
        EXPECT_EQ(shownScore(*panel), QString::number(host.button->score()->value)) << c.closer;
        // A second press keeps the one panel.
        host.button->openBreakdown();
        EXPECT_EQ(host.button->breakdown(), panel.data()) << c.closer;

        c.close(host, *panel);
        EXPECT_TRUE(QTest::qWaitFor([&] { return !panel; }, 2'000)) << c.closer << " left the breakdown open";
        EXPECT_FALSE(host.button->breakdown()) << c.closer;
        EXPECT_TRUE(host.window.isVisible()) << c.closer << " closed the window the score is on";
    }
}

TEST(HealthScoreButtonTest, TheOpenBreakdownFollowsTheScoreAndGoesWithItsWindow) {
    VitalsState vitals;
    record(vitals, sample(60, 97));
    Host host(vitals);
    host.button->openBreakdown();
    QPointer<HealthBreakdownPanel> panel = host.button->breakdown();
    ASSERT_TRUE(panel);
    const QString before = shownScore(*panel);

    record(vitals, sample(0, 40));
    EXPECT_EQ(host.button->score()->value, 100);
    EXPECT_NE(shownScore(*panel), before);
    EXPECT_EQ(shownScore(*panel), QStringLiteral("100"));

    host.window.hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !panel; }, 2'000));
}

TEST(HealthScoreButtonTest, ThePanelStaysOnTheScreenNearTheScore) {
    const QRect screen(0, 0, 1000, 700);
    const QSize size(266, 300);
    struct Case {
        const char* where;
        QRect anchor;
        QRect expected;
    };
    const std::vector<Case> cases{
        {"room below", QRect(600, 20, 60, 22), QRect(QPoint(394, 48), size)},
        {"no room below: above", QRect(600, 600, 60, 22), QRect(QPoint(394, 294), size)},
        {"too near the left edge", QRect(10, 20, 60, 22), QRect(QPoint(0, 48), size)},
    };
    for (const auto& c : cases) EXPECT_EQ(HealthBreakdownPanel::placement(c.anchor, size, screen), c.expected) << c.where;
}

}  // namespace
}  // namespace healthScoreButtonTest
}  // namespace vantry
