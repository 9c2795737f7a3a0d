#include "KitTesting.h"

#include "gallery/ScreenCatalog.h"
#include "support/OnRealDisplay.h"
#include "ui/DesignTokens.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionTransition.h"
#include "ui/views/PrimaryPillButton.h"

#include <QApplication>
#include <QCursor>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace vantry {
namespace effectsOnDisplayTest {
namespace {

const Screen& screenNamed(const QString& name) {
    const auto& screens = ScreenCatalog::screens();
    const auto found = std::find_if(screens.begin(), screens.end(), [&](const Screen& s) { return s.name == name; });
    EXPECT_NE(found, screens.end()) << name.toStdString();
    return *found;
}

// How many pixels of `area` in `shot` are within a small distance of `colour`.
int pixelsNear(const QImage& shot, const QRect& area, const QColor& colour) {
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = shot.pixelColor(x, y);
            const int distance = std::abs(pixel.red() - colour.red()) + std::abs(pixel.green() - colour.green()) +
                                 std::abs(pixel.blue() - colour.blue());
            if (distance < 60) ++count;
        }
    }
    return count;
}

struct PillOnPage {
    const char* screen;
    const char* title;  // how the pill's title begins
};

// A page comes in with the kit's appear motion, as pages do, and settles;
// its primary pills then show their labels on the display with the pointer
// nowhere near them. A pill whose shadow was a graphics effect inside the
// page's effect painted an empty capsule until hovered.
TEST(EffectsOnDisplay, DISABLED_PrimaryPillsShowTheirLabelsAtRestInAPageThatFadedIn) {
    test::ensureApp();
    test::failOnPaintWarnings();
    const PillOnPage cases[] = {{"disk-home-rescue", "Review"}, {"disk-freed", "Done"}};
    for (const PillOnPage& entry : cases) {
        SCOPED_TRACE(entry.screen);
        const Screen& screen = screenNamed(QString::fromLatin1(entry.screen));
        QCursor::setPos(QGuiApplication::primaryScreen()->geometry().bottomRight());
        QWidget window;
        auto* column = new QVBoxLayout(&window);
        column->setContentsMargins(0, 0, 0, 0);
        QWidget* page = ScreenCatalog::build(screen, ColorScheme::light);
        column->addWidget(page);
        window.resize(screen.size.isEmpty() ? page->size() : screen.size);
        page->hide();
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        MotionTransition::insert(page, Transition::appearRise(), tokens::settleSpring);
        MotionEffect* motion = MotionEffect::find(page);
        ASSERT_NE(motion, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !motion->isAnimating(); }, 5000));
        ASSERT_TRUE(QTest::qWaitFor([&] { return page->graphicsEffect() == nullptr; }, 2000));
        QTest::qWait(200);

        PrimaryPillButton* pill = nullptr;
        QStringList seen;
        for (auto* candidate : page->findChildren<PrimaryPillButton*>()) {
            seen << candidate->text() + (candidate->isVisible() ? "" : " (hidden)");
            if (candidate->isVisible() && candidate->text().startsWith(QLatin1String(entry.title))) pill = candidate;
        }
        ASSERT_NE(pill, nullptr) << entry.title << " among " << seen.join(", ").toStdString();
        EXPECT_FALSE(pill->isHovering());
        EXPECT_EQ(pill->graphicsEffect(), nullptr);
        ASSERT_NE(pill->shadowLayer(), nullptr);
        EXPECT_TRUE(pill->shadowLayer()->isVisible());

        const QImage shot = window.screen()->grabWindow(window.winId()).toImage();
        const QRect area(pill->mapTo(&window, QPoint()), pill->size());
        // The label's ink and the capsule's tint are both on the display.
        EXPECT_GT(pixelsNear(shot, area, pill->foreground()), area.height()) << "no label on the display";
        EXPECT_GT(pixelsNear(shot, area, pill->surfaceTint()), area.width()) << "no capsule on the display";
    }
}

TEST(EffectsOnDisplay, PrimaryPillsShowTheirLabelsAtRestInAPageThatFadedIn) {
    test::runOnRealDisplay("EffectsOnDisplay.DISABLED_PrimaryPillsShowTheirLabelsAtRestInAPageThatFadedIn");
}

}  // namespace
}  // namespace effectsOnDisplayTest
}  // namespace vantry
