#include "KitTesting.h"

#include "ui/DesignTokens.h"
#include "ui/views/GraphicsEffects.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/MotionEffect.h"
#include "ui/views/MotionTransition.h"

#include <QApplication>
#include <QGraphicsOpacityEffect>
#include <QPointer>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vantry {
namespace graphicsEffectsTest {
namespace {

// A window, a page in it and a row in the page, with the refusals counted
// here instead of failing the test.
class GraphicsEffectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        test::ensureApp();
        GraphicsEffects::setRefusalHook([this](const std::string& message) { refusals.push_back(message); });
        build();
    }
    void TearDown() override {
        GraphicsEffects::setRefusalHook([](const std::string& message) { ADD_FAILURE() << message; });
    }

    void build() {
        window = std::make_unique<QWidget>();
        page = new QWidget(window.get());
        row = new QWidget(page);
        window->resize(300, 200);
        page->setGeometry(0, 0, 300, 200);
        row->setGeometry(10, 10, 200, 40);
        window->show();
    }

    // A motion on `widget` that is under way.
    MotionEffect* moving(QWidget* widget) {
        MotionTransition::insert(widget, Transition::fade(), tokens::settleSpring);
        MotionEffect* motion = MotionEffect::find(widget);
        EXPECT_TRUE(motion && motion->isAnimating());
        return motion;
    }

    std::vector<std::string> refusals;
    std::unique_ptr<QWidget> window;
    QWidget* page = nullptr;
    QWidget* row = nullptr;
};

TEST_F(GraphicsEffectsTest, ALastingEffectIsRefusedAboveOrBelowAnotherAndKeptForItsCaller) {
    struct Case {
        const char* name;
        bool pageFirst;  // the page's effect goes on before the row's
    } cases[] = {{"inside the page's", true}, {"around the row's", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        refusals.clear();
        auto* first = new QGraphicsOpacityEffect;
        auto* second = new QGraphicsOpacityEffect;
        QWidget* firstHost = c.pageFirst ? page : row;
        QWidget* secondHost = c.pageFirst ? row : page;
        EXPECT_TRUE(GraphicsEffects::attach(firstHost, first));
        EXPECT_FALSE(GraphicsEffects::attach(secondHost, second));
        EXPECT_EQ(secondHost->graphicsEffect(), nullptr);
        ASSERT_EQ(refusals.size(), 1u);
        EXPECT_NE(refusals.front().find("cannot draw one inside another"), std::string::npos);
        // The caller's handle stays good, owned by its widget.
        EXPECT_EQ(GraphicsEffects::owned<QGraphicsOpacityEffect>(secondHost), second);
        second->setOpacity(0.5);
        GraphicsEffects::remove(firstHost);
        delete second;
    }
}

TEST_F(GraphicsEffectsTest, WhatDoesNotCountAsNesting) {
    struct Case {
        const char* name;
        std::function<void(QWidget* page, QWidget* row)> arrange;
    } cases[] = {
        {"a disabled effect above",
         [](QWidget* page, QWidget*) {
             auto* off = new QGraphicsOpacityEffect;
             GraphicsEffects::attach(page, off);
             off->setEnabled(false);
         }},
        {"an effect in another window",
         [](QWidget* page, QWidget* row) {
             row->setParent(page, Qt::Tool);
             GraphicsEffects::attach(page, new QGraphicsOpacityEffect);
         }},
        {"a sibling's effect",
         [](QWidget* page, QWidget*) { GraphicsEffects::attach(new QWidget(page), new QGraphicsOpacityEffect); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        build();
        c.arrange(page, row);
        EXPECT_TRUE(GraphicsEffects::attach(row, new QGraphicsOpacityEffect));
        EXPECT_TRUE(refusals.empty());
    }
}

TEST_F(GraphicsEffectsTest, AMotionGivesWayToALastingLookAndIsLeftOutBesideOne) {
    // A lasting look arriving inside a moving page: the page's motion stops
    // drawing, the look goes on, nothing is refused.
    MotionEffect* pageMotion = moving(page);
    ASSERT_TRUE(pageMotion->isDrawn());
    EXPECT_TRUE(GraphicsEffects::attach(row, new QGraphicsOpacityEffect));
    EXPECT_FALSE(pageMotion->isDrawn());
    EXPECT_TRUE(refusals.empty());
    // The motion still reaches its end, and its effect comes off after.
    pageMotion->lookAnimation().setCurrentTime(pageMotion->lookAnimation().duration());
    EXPECT_EQ(pageMotion->look(), MotionEffect::Look{});
    QApplication::processEvents();
    EXPECT_EQ(page->graphicsEffect(), nullptr);

    // A motion beside a lasting look (above it or on the widget itself) is
    // left out quietly: the state changes, nothing is drawn.
    for (QWidget* widget : {page, row}) {
        MotionEffect* motion = moving(widget);
        EXPECT_FALSE(motion->isDrawn());
        EXPECT_LT(motion->look().opacity, 1);
    }
    EXPECT_TRUE(refusals.empty());
}

TEST_F(GraphicsEffectsTest, AMotionsEffectComesOffAfterItsFinishedSignalNotDuringIt) {
    MotionEffect* motion = moving(row);
    QPointer<QGraphicsEffect> drawing = row->graphicsEffect();
    ASSERT_TRUE(drawing);
    bool onDuringFinished = false;
    QObject::connect(&motion->lookAnimation(), &QAbstractAnimation::finished, row,
                     [&] { onDuringFinished = row->graphicsEffect() == drawing; });
    motion->lookAnimation().setCurrentTime(motion->lookAnimation().duration());
    EXPECT_TRUE(onDuringFinished);
    EXPECT_TRUE(drawing);
    QApplication::processEvents();
    EXPECT_FALSE(drawing);
    EXPECT_EQ(row->graphicsEffect(), nullptr);
    // The motion and its animation belong to the widget and live on.
    EXPECT_EQ(MotionEffect::find(row), motion);
    EXPECT_EQ(motion->lookAnimation().state(), QAbstractAnimation::Stopped);
    // A new motion before the queued removal ran keeps its effect.
    MotionEffect* again = moving(row);
    again->lookAnimation().setCurrentTime(again->lookAnimation().duration());
    moving(row);
    QApplication::processEvents();
    EXPECT_NE(row->graphicsEffect(), nullptr);
    EXPECT_TRUE(again->isDrawn());
}

}  // namespace
}  // namespace graphicsEffectsTest
}  // namespace vantry
