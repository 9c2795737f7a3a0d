#include "support/TestEnvironment.h"
#include "ui/views/SeenRefresh.h"

#include <QApplication>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace vantry {
namespace seenRefreshTest {
namespace {

// A view inside a window, its refreshes counted.
struct Viewed {
    Viewed() {
        test::ensureApp();
        window = std::make_unique<QWidget>();
        window->resize(200, 100);
        view = new QWidget;
        view->setMinimumSize(50, 20);
        (new QVBoxLayout(window.get()))->addWidget(view);
        seen = new SeenRefresh(view, [this] { ++refreshes; });
    }
    std::unique_ptr<QWidget> window;
    QWidget* view;
    SeenRefresh* seen;
    int refreshes = 0;
};

// Requests while the window is off screen come to one refresh when it is
// seen again; on screen, or never shown yet (made and drawn without showing),
// each runs at once.
TEST(SeenRefreshTest, AWindowOffScreenRefreshesOnceWhenItIsSeenAgain) {
    const struct Case {
        const char* name;
        void (*away)(QWidget&);
        void (*back)(QWidget&);
    } cases[] = {
        {"minimised", [](QWidget& window) { window.showMinimized(); }, [](QWidget& window) { window.showNormal(); }},
        {"hidden to the status item", [](QWidget& window) { window.hide(); }, [](QWidget& window) { window.show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Viewed viewed;
        viewed.seen->request();
        EXPECT_EQ(viewed.refreshes, 1) << "a window not shown yet refreshes at once";
        viewed.window->show();
        QApplication::processEvents();
        viewed.seen->request();
        EXPECT_EQ(viewed.refreshes, 2);

        c.away(*viewed.window);
        QApplication::processEvents();
        ASSERT_TRUE(SeenRefresh::windowOffScreen(viewed.view));
        for (int request = 0; request < 3; ++request) viewed.seen->request();
        EXPECT_EQ(viewed.refreshes, 2) << "nothing is laid out off screen";
        EXPECT_TRUE(viewed.seen->pending());

        c.back(*viewed.window);
        QApplication::processEvents();
        EXPECT_FALSE(SeenRefresh::windowOffScreen(viewed.view));
        EXPECT_EQ(viewed.refreshes, 3) << "the requests come to one refresh once seen";
        EXPECT_FALSE(viewed.seen->pending());

        // Away and back with nothing asked: nothing more to do.
        c.away(*viewed.window);
        QApplication::processEvents();
        c.back(*viewed.window);
        QApplication::processEvents();
        EXPECT_EQ(viewed.refreshes, 3);
        viewed.seen->request();
        EXPECT_EQ(viewed.refreshes, 4);
    }
}

}  // namespace
}  // namespace seenRefreshTest
}  // namespace vantry
