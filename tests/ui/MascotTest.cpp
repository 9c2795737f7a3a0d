#include "KitTesting.h"

#include "ui/views/PlungerSilhouette.h"
#include "ui/views/VantryMascot.h"

#include <QAccessible>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace mascotTest {
namespace {

class Mascot : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        new QVBoxLayout(window.get());
    }

    VantryMascot* add(MenuState state, double size, std::optional<Color> color = std::nullopt, bool animated = true) {
        auto* mascot = new VantryMascot(state, size, color, animated, true);
        window->layout()->addWidget(mascot);
        return mascot;
    }

    void show() {
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    }

    static QColor pixel(VantryMascot* mascot, double gridX, double gridY) {
        const QImage image = mascot->grab().toImage();
        const double unit = mascot->size() / 24 * image.devicePixelRatio();
        return QColor(image.pixel(int(gridX * unit), int(gridY * unit)));
    }

    std::unique_ptr<QWidget> window;
};

TEST(PlungerSilhouette, StandsInTheTopLeftSquareOfItsSpace) {
    const QRectF box = PlungerSilhouette::path(QRectF(0, 0, 48, 24)).boundingRect();
    EXPECT_NEAR(box.left(), 4.7, 1e-9);
    EXPECT_NEAR(box.right(), 19.3, 1e-9);
    EXPECT_NEAR(box.top(), 2.2, 1e-9);
    EXPECT_NEAR(box.bottom(), 21.7, 1e-9);
    const QRectF doubled = PlungerSilhouette::path(QRectF(10, 20, 96, 48)).boundingRect();
    EXPECT_NEAR(doubled.left(), 10 + 9.4, 1e-9);
    EXPECT_NEAR(doubled.bottom(), 20 + 43.4, 1e-9);
    EXPECT_TRUE(PlungerSilhouette::path(QRectF()).boundingRect().isEmpty());
    // An empty rectangle away from the origin shrinks the figure onto its corner.
    const QPainterPath point = PlungerSilhouette::path(QRectF(5, 7, 0, 30));
    ASSERT_GT(point.elementCount(), 0);
    for (int i = 0; i < point.elementCount(); ++i) {
        EXPECT_EQ(QPointF(point.elementAt(i)), QPointF(5, 7)) << i;
    }
}

TEST_F(Mascot, TheFaceShowsFrom22AndKeepsItsColours) {
    const test::ScopedAppOverrides light(EnvironmentOverrides{.colorScheme = ColorScheme::light, .reduceMotion = true});
    auto* small = add(MenuState::flowing, 21);
    auto* large = add(MenuState::flowing, 22);
    auto* red = add(MenuState::flowing, 48, Color(Rgba::hex(0xFF0000)));
    auto* paused = add(MenuState::paused, 48);
    show();
    EXPECT_FALSE(small->showsFace());
    EXPECT_TRUE(large->showsFace());
    // An eye of the face stays white on a figure of the given colour.
    EXPECT_EQ(pixel(red, 10.2, 15.6), QColor(Qt::white));
    EXPECT_EQ(pixel(red, 12, 8), QColor(0xFF0000));
    // Paused is white at 0.6 over the ground.
    const QColor ground = window->palette().color(QPalette::Window);
    const QColor handle = pixel(paused, 12, 8);
    EXPECT_NEAR(handle.red(), 0.6 * 255 + 0.4 * ground.red(), 2);
    EXPECT_NEAR(handle.blue(), 0.6 * 255 + 0.4 * ground.blue(), 2);
    test::snapshot(window.get(), "mascot-faces");

    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(paused);
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "Vantry: paused — Autopilot snoozed");
    EXPECT_EQ(accessible->childCount(), 0);
}

TEST_F(Mascot, BreathesAndBobsOnlyWhileSeenAndKeepsItsPaceAcrossBreathingStates) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    auto* mascot = add(MenuState::flowing, 48);
    auto* still = add(MenuState::clogged, 48, std::nullopt, false);
    EXPECT_FALSE(mascot->isLooping());  // not in a visible window yet
    show();
    EXPECT_TRUE(mascot->isLooping());
    EXPECT_DOUBLE_EQ(mascot->loopHalfCycle(), 4.6);
    EXPECT_FALSE(still->isLooping());
    EXPECT_EQ(still->figureScale(), 1);

    mascot->setState(MenuState::clogged);
    EXPECT_TRUE(mascot->isLooping());
    EXPECT_DOUBLE_EQ(mascot->loopHalfCycle(), 4.6);

    mascot->setState(MenuState::plunging);
    EXPECT_TRUE(mascot->isLooping());
    EXPECT_DOUBLE_EQ(mascot->loopHalfCycle(), 0.65);
    EXPECT_EQ(mascot->figureScale(), 1);

    mascot->setState(MenuState::paused);
    EXPECT_FALSE(mascot->isLooping());
    EXPECT_EQ(mascot->figureOffset(), 0);

    // A hidden window stops the bob, which settles below its place.
    mascot->setState(MenuState::plunging);
    window->hide();
    EXPECT_FALSE(mascot->isLooping());
    QTRY_COMPARE(mascot->figureOffset(), 2.5);

    // Reduce Motion: the figure stands at its place and nothing loops.
    show();
    EXPECT_TRUE(mascot->isLooping());
    const test::ScopedAppOverrides reduced(EnvironmentOverrides{.reduceMotion = true});
    EXPECT_FALSE(mascot->isLooping());
    EXPECT_EQ(mascot->figureOffset(), 0);
    mascot->setState(MenuState::flowing);
    EXPECT_EQ(mascot->figureScale(), 1);
}

TEST_F(Mascot, BreathingSwellsTheFigureAboutItsCentre) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false});
    auto* mascot = add(MenuState::backingUp, 48);
    show();
    ASSERT_TRUE(mascot->isLooping());
    EXPECT_DOUBLE_EQ(mascot->loopHalfCycle(), 2.4);
    QTRY_VERIFY(mascot->figureScale() > 1.01);
    EXPECT_LE(mascot->figureScale(), 1.05);
    EXPECT_EQ(mascot->figureOffset(), 0);
}

}  // namespace
}  // namespace mascotTest
}  // namespace vantry
