#include "app/views/MainWindow.h"
#include "model/AppDefaults.h"
#include "support/TestEnvironment.h"
#include "ui/views/WindowPlacement.h"

#include <QScreen>
#include <QWindow>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace vantry {
namespace mainWindowTest {
namespace {

TEST(MainWindowTest, OpensAsTheStatusWindow) {
    test::ensureApp();
    MainWindow window;
    window.show();
    // Until the dashboard names its page.
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Vantry"));
    EXPECT_EQ(window.objectName(), QStringLiteral("dashboard"));
}

// The test screen (800x600) is smaller than the default size and the least:
// the window takes what the screen's free area holds, and so does a
// geometry of the default size handed in after it shows.
TEST(MainWindowTest, FitsItsScreenAsItOpensAndWhenAGeometryIsHandedIn) {
    test::ensureApp();
    MainWindow window;
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    const QRect room = window.screen()->availableGeometry();
    const auto words = [](const QRect& r) {
        return std::to_string(r.width()) + "x" + std::to_string(r.height()) + " at " + std::to_string(r.x()) + "," +
               std::to_string(r.y());
    };
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "frame " << words(window.frameGeometry()) << " on "
                                                       << words(room);
    const QMargins frame = window.windowHandle()->frameMargins();
    EXPECT_EQ(window.size(), MainWindow::kDefaultSize.boundedTo(room.size().shrunkBy(frame)));
    window.setGeometry(QRect(QPoint(40, 30), MainWindow::kDefaultSize));
    EXPECT_TRUE(WindowPlacement::keepInside(&window));
    EXPECT_TRUE(room.contains(window.frameGeometry())) << "frame " << words(window.frameGeometry()) << " on "
                                                       << words(room);
}

// X11's -geometry is taken out of the arguments Qt sees and kept as the
// first window's wish; an unreadable one is taken out and ignored.
TEST(MainWindowTest, AGeometryHandedInIsTakenAsTheFirstWindowsWish) {
    struct Case {
        std::vector<std::string> arguments;
        std::optional<QSize> size;
        std::optional<QPoint> at;
        bool read;
    };
    const Case cases[] = {
        {{"vantry", "-geometry", "1080x860+0+0", "--flag"}, QSize(1080, 860), QPoint(0, 0), true},
        {{"vantry", "--geometry", "800x600"}, QSize(800, 600), std::nullopt, true},
        {{"vantry", "-geometry", "+40+30"}, std::nullopt, QPoint(40, 30), true},
        {{"vantry", "-geometry", "big"}, std::nullopt, std::nullopt, false},
        {{"vantry", "--flag"}, std::nullopt, std::nullopt, false},
    };
    for (const Case& c : cases) {
        std::vector<std::string> copies = c.arguments;
        std::vector<char*> argv;
        for (std::string& argument : copies) argv.push_back(argument.data());
        argv.push_back(nullptr);
        int argc = static_cast<int>(c.arguments.size());
        const auto geometry = MainWindow::takeGeometryArgument(argc, argv.data());
        const std::string named = c.arguments.back();
        EXPECT_EQ(geometry.has_value(), c.read) << named;
        if (geometry) {
            EXPECT_EQ(geometry->size, c.size) << named;
            EXPECT_EQ(geometry->at, c.at) << named;
        }
        for (int at = 0; at < argc; ++at) EXPECT_STRNE(argv[static_cast<std::size_t>(at)], "-geometry") << named;
        EXPECT_EQ(argv[static_cast<std::size_t>(argc)], nullptr) << named;
        const bool handed = std::find(c.arguments.begin(), c.arguments.end(), "-geometry") != c.arguments.end() ||
                            std::find(c.arguments.begin(), c.arguments.end(), "--geometry") != c.arguments.end();
        EXPECT_EQ(argc, static_cast<int>(c.arguments.size()) - (handed ? 2 : 0)) << named;
    }
}


// What the window was at the end of one start is what it opens at in the
// next: its size and place, and maximised when it was, with the size it had
// before it was maximised to come back to.
TEST(MainWindowTest, KeepsItsSizePlaceAndMaximisedStateForTheNextStart) {
    test::ensureApp();
    PreferenceDomain& defaults = AppDefaults::store();
    defaults.remove(MainWindow::kGeometryKey);
    const QSize asked(700, 500);
    const QPoint corner(20, 10);
    {
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.resize(asked);
        window.move(corner);
        window.hide();
    }
    {
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_EQ(window.size(), asked);
        EXPECT_EQ(window.frameGeometry().topLeft(), corner);
        EXPECT_FALSE(window.isMaximized());
        window.showMaximized();
        QCoreApplication::processEvents();
        window.hide();
    }
    const std::optional<PropertyValue> kept = defaults.object(MainWindow::kGeometryKey);
    ASSERT_TRUE(kept && kept->asDictionary());
    const PropertyValue::Dictionary& stored = *kept->asDictionary();
    EXPECT_EQ(stored.at("width"), PropertyValue(700));
    EXPECT_EQ(stored.at("height"), PropertyValue(500));
    EXPECT_EQ(stored.at("maximized"), PropertyValue(true));
    {
        MainWindow window;
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        EXPECT_TRUE(window.isMaximized());
        EXPECT_EQ(window.normalGeometry().size(), asked);
        window.showNormal();
        QCoreApplication::processEvents();
        EXPECT_EQ(window.size(), asked);
        window.hide();
    }
    defaults.remove(MainWindow::kGeometryKey);
}

}  // namespace
}  // namespace mainWindowTest
}  // namespace vantry
