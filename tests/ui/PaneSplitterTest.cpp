#include "KitTesting.h"

#include "model/AppDefaults.h"
#include "ui/ColumnWidth.h"
#include "ui/views/KitColor.h"
#include "ui/views/PaneSplitter.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace vantry {
namespace paneSplitterTest {
namespace {

std::optional<double> stored(const std::string& key) {
    const auto value = AppDefaults::store().object(key);
    return value ? value->doubleReading() : std::nullopt;
}

TEST(ColumnWidth, ResolvesStoredAndDraggedValues) {
    const ColumnWidth inspector{"diskInspectorWidth", 260, 300, 480};
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        double resolved;
    } cases[] = {{0, 300},   {-5, 300},   {nan, 300}, {1000, 480},
                 {100, 260}, {350, 350}, {std::numeric_limits<double>::infinity(), 480}};
    for (const auto& c : cases) EXPECT_EQ(inspector.resolved(c.value), c.resolved) << c.value;
    EXPECT_EQ(inspector.clamped(-20), 260);
    // Crossed limits: the maximum wins.
    EXPECT_EQ((ColumnWidth{"k", 500, 450, 400}).clamped(450), 400);

    AppDefaults::store().remove(inspector.key);
    EXPECT_EQ(inspector.storedWidth(), 300);
    AppDefaults::store().set(inspector.key, PropertyValue(1000.0));
    EXPECT_EQ(inspector.storedWidth(), 480);
    inspector.persist(0);
    EXPECT_EQ(stored(inspector.key), 300);
    inspector.persist(-1);
    EXPECT_EQ(stored(inspector.key), 300);
}

class Splitter : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        AppDefaults::store().remove(kKey);
    }

    std::unique_ptr<PaneSplitter> make(PaneSplitter::Sizes sizes) {
        auto splitter = std::make_unique<PaneSplitter>(ColumnWidth{kKey, 240, 312, 420}, Binding<double>::to(width),
                                                       sizes);
        splitter->resize(PaneSplitter::kStripWidth, 200);
        splitter->show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(splitter.get()));
        return splitter;
    }

    // The mouse at a strip-local x, as QTest drives it; the pane follows the
    // pointer's global position.
    static void press(QWidget* widget, int x) { QTest::mousePress(widget, Qt::LeftButton, {}, {x, 100}); }
    static void move(QWidget* widget, int x) { QTest::mouseMove(widget, {x, 100}); }
    static void release(QWidget* widget, int x) { QTest::mouseRelease(widget, Qt::LeftButton, {}, {x, 100}); }

    static constexpr const char* kKey = "paneSplitterTestWidth";
    double width = 300;
};

TEST_F(Splitter, DraggingFollowsThePointerWithinTheLimitsAndStoresOnRelease) {
    auto splitter = make(PaneSplitter::Sizes::leading);
    press(splitter.get(), 4);
    EXPECT_EQ(splitter->startWidth(), 300);
    move(splitter.get(), 54);
    EXPECT_EQ(width, 350);
    EXPECT_FALSE(stored(kKey));  // nothing stored while dragging
    move(splitter.get(), 204);
    EXPECT_EQ(width, 420);
    // Past the limit and back: the pane moves again only from the limit's point.
    move(splitter.get(), 150);
    EXPECT_EQ(width, 420);
    move(splitter.get(), 104);
    EXPECT_EQ(width, 400);
    move(splitter.get(), 204);
    release(splitter.get(), 204);
    EXPECT_EQ(width, 420);
    EXPECT_FALSE(splitter->startWidth());
    EXPECT_EQ(stored(kKey), 420);
}

TEST_F(Splitter, ATrailingPaneWidensTowardsTheLeadingEdge) {
    auto splitter = make(PaneSplitter::Sizes::trailing);
    press(splitter.get(), 4);
    move(splitter.get(), -46);
    EXPECT_EQ(width, 350);
    move(splitter.get(), 304);
    EXPECT_EQ(width, 240);
    release(splitter.get(), 304);
    EXPECT_EQ(stored(kKey), 240);
}

TEST_F(Splitter, AClickStoresTheWidthClamped) {
    width = 1000;  // a page that did not start from the resolved value
    auto splitter = make(PaneSplitter::Sizes::leading);
    EXPECT_EQ(width, 1000);
    press(splitter.get(), 4);
    release(splitter.get(), 4);
    EXPECT_EQ(width, 420);
    EXPECT_EQ(stored(kKey), 420);
}

TEST_F(Splitter, AssistiveTechnologyStepsBySixteenAndStores) {
    auto splitter = make(PaneSplitter::Sizes::leading);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(splitter.get());
    ASSERT_TRUE(accessible);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), "Column width");
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "300");
    QAccessibleActionInterface* actions = accessible->actionInterface();
    ASSERT_TRUE(actions);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(width, 316);
    EXPECT_EQ(stored(kKey), 316);
    width = 412.5;
    EXPECT_EQ(accessible->text(QAccessible::Value).toStdString(), "412.5");
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(width, 420);
    AppDefaults::store().remove(kKey);
    actions->doAction(QAccessibleActionInterface::increaseAction());
    EXPECT_EQ(width, 420);
    EXPECT_EQ(stored(kKey), 420);  // stored again at the maximum
    actions->doAction(QAccessibleActionInterface::decreaseAction());
    EXPECT_EQ(width, 404);
}

TEST_F(Splitter, TheLineShowsOnlyOverTheStripAndThroughADrag) {
    const test::ScopedAppOverrides motion(EnvironmentOverrides{.reduceMotion = false, .increaseContrast = false});
    auto splitter = make(PaneSplitter::Sizes::leading);
    EXPECT_EQ(splitter->lineOpacity(), 0);
    QEvent enter(QEvent::HoverEnter);
    QCoreApplication::sendEvent(splitter.get(), &enter);
    EXPECT_LT(splitter->lineOpacity(), 1);  // fades in
    QTRY_COMPARE(splitter->lineOpacity(), 1.0);
    const QImage lit = splitter->grab().toImage();
    const ViewEnvironment environment = KitEnvironment::of(splitter.get());
    EXPECT_EQ(QColor(lit.pixel(3, 50)), toQColor(environment.color(tokens::hairline)));

    press(splitter.get(), 4);
    QEvent leave(QEvent::HoverLeave);
    QCoreApplication::sendEvent(splitter.get(), &leave);
    EXPECT_EQ(splitter->lineOpacity(), 1);  // stays through the drag
    release(splitter.get(), 4);
    EXPECT_EQ(splitter->lineOpacity(), 0);  // at once, no fade at the drag's end

    const test::ScopedAppOverrides contrast(EnvironmentOverrides{.reduceMotion = true, .increaseContrast = true});
    QCoreApplication::sendEvent(splitter.get(), &enter);
    EXPECT_EQ(splitter->lineOpacity(), 1);
    const QImage contrasted = splitter->grab().toImage();
    EXPECT_EQ(QColor(contrasted.pixel(3, 50)), toQColor(environment.color(tokens::inkSecondary)));
}

}  // namespace
}  // namespace paneSplitterTest
}  // namespace vantry
