#include "app/views/MainWindow.h"
#include "support/TestEnvironment.h"

#include <gtest/gtest.h>

namespace vantry {
namespace mainWindowTest {
namespace {

TEST(MainWindowTest, OpensAsTheStatusWindow) {
    test::ensureApp();
    MainWindow window;
    window.show();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantry — Status"));
    EXPECT_EQ(window.objectName(), QStringLiteral("dashboard"));
    EXPECT_EQ(window.size(), QSize(1080, 860));
}

}  // namespace
}  // namespace mainWindowTest
}  // namespace vantry
