#include "support/TestEnvironment.h"
#include "ui/views/KitEnvironment.h"
#include "ui/views/TextScaledBox.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace vantry {
namespace textScaledBoxTest {
namespace {

// A size given at the default text size grows with the window's text size,
// follows it when it changes and when the widget moves to another window,
// and a second fix of one dimension keeps the other.
TEST(TextScaledBox, GrowsWithTheTextSizeOfItsWindow) {
    test::ensureApp();
    const struct {
        double scale;
        int width;
        int height;
    } cases[] = {{1.0, 84, 380}, {1.25, 105, 475}, {1.5, 126, 570}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scale);
        QWidget window;
        KitEnvironment::setOverrides(&window, EnvironmentOverrides{.textScale = c.scale});
        auto* label = new QWidget(&window);
        TextScaledBox::fixWidth(label, 84);
        TextScaledBox::fixHeight(label, 380);
        EXPECT_EQ(label->minimumWidth(), c.width);
        EXPECT_EQ(label->maximumWidth(), c.width);
        EXPECT_EQ(label->minimumHeight(), c.height);
        EXPECT_EQ(TextScaledBox::of(label, 7), qRound(7 * c.scale));
    }

    QWidget window;
    auto* label = new QWidget(&window);
    TextScaledBox::fixWidth(label, 84);
    EXPECT_EQ(label->width(), 84);
    // The desktop's text size changes while it is shown.
    KitEnvironment::setOverrides(&window, EnvironmentOverrides{.textScale = 1.25});
    EXPECT_EQ(label->minimumWidth(), 105);
    // Placed in another window, it takes that window's size.
    QWidget larger;
    KitEnvironment::setOverrides(&larger, EnvironmentOverrides{.textScale = 1.5});
    label->setParent(&larger);
    EXPECT_EQ(label->minimumWidth(), 126);
}

}  // namespace
}  // namespace textScaledBoxTest
}  // namespace vantry
