// A loop keeps Reduce Motion as read where it stands, and reads it again
// whenever that can change: an override set around it, the loop's widget
// moved under another, or one of its ancestors moved.
#include "support/TestEnvironment.h"
#include "ui/views/KitAnimation.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/LoopEffect.h"

#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace vantry {
namespace loopPlacementTest {
namespace {

struct Placement {
    QWidget* window;
    QWidget* still;  // carries the Reduce Motion override
    QWidget* group;  // the loop's widget's parent
    QWidget* content;
};

TEST(LoopPlacement, AMoveOrAnOverrideAroundTheLoopDecidesWhetherItRuns) {
    test::ensureApp();
    struct Case {
        const char* name;
        std::function<void(const Placement&)> stillIt;
        std::function<void(const Placement&)> freeIt;
    };
    const Case cases[] = {
        {"an override set on an ancestor",
         [](const Placement& at) { KitEnvironment::setOverrides(at.group, {.reduceMotion = true}); },
         [](const Placement& at) { KitEnvironment::setOverrides(at.group, {}); }},
        {"its widget moved under the override",
         [](const Placement& at) {
             at.content->setParent(at.still);
             at.content->show();
         },
         [](const Placement& at) {
             at.content->setParent(at.group);
             at.content->show();
         }},
        {"an ancestor moved under the override",
         [](const Placement& at) {
             at.group->setParent(at.still);
             at.group->show();
         },
         [](const Placement& at) {
             at.group->setParent(at.window);
             at.group->show();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        auto* still = new QWidget;
        still->setFixedSize(60, 60);
        KitEnvironment::setOverrides(still, {.reduceMotion = true});
        auto* group = new QWidget;
        group->setFixedSize(60, 60);
        layout->addWidget(still);
        layout->addWidget(group);
        auto* content = new QWidget(group);
        content->setFixedSize(20, 20);
        auto* pulse = new LivePulse(content, 0.5, 1.2, LoopEffect::Target::ownerPaints);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        const Placement at{window.get(), still, group, content};
        ASSERT_TRUE(pulse->isLooping());

        c.stillIt(at);
        EXPECT_FALSE(pulse->isLooping());
        EXPECT_FALSE(pulse->isSettling());
        EXPECT_EQ(pulse->look().opacity, 1.0) << "not in the pulse's still look";

        c.freeIt(at);
        EXPECT_TRUE(pulse->isLooping());
        pulse->loopAnimation().setCurrentTime(0);
        EXPECT_EQ(pulse->look().opacity, 0.5) << "still standing in the still look";
    }
}

}  // namespace
}  // namespace loopPlacementTest
}  // namespace vantry
